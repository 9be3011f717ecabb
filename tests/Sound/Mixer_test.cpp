// The mixer: how far each source steps per output frame, when a late source
// starts, how its properties become speaker gains, and how sums are limited.
#include <cmath>

#include "Sound/SoundTestUtil.h"

namespace Mixer_test {

TEST_F(ALTest, StepsAndPositionsFollowTheRateRatio)
{
    // Steps are 14-bit fixed point, rounded down: 44100 x 16384 / 48000 = 15052.8 becomes 15052.
    EXPECT_EQ(Mixer_Step(44100, 1.0f, 48000), 15052);
    UseFormat(AL_FORMAT_MONO16);
    ALuint s = Source(Ramp(30000, 44100));
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(1600);
    // Each ramp sample holds its own index, so the output shows which frame was read: 12 x 15052 /
    // 16384 = 11.02, frame 11.
    EXPECT_EQ(out[12], 11); // no interpolation: the frame at the integer position
    // 1600 x 15052 = 24083200, which is 1469 whole frames of 16384 and a remainder of 15104. The
    // remainder is kept so that the next block continues without a jump.
    EXPECT_EQ(Rec(s)->playPosition, 1469);
    EXPECT_EQ(Rec(s)->playFraction, 15104u);
}

TEST_F(ALTest, ASourcePlayedInsideABlockStartsLate)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint s = Source(Constant(9000, 48000));
    // The clocks are set before the play call, which puts the start 10000 microseconds after the
    // last mix: 480 frames at 48000 Hz. The other 1120 frames of the block are read from the
    // source.
    AL_GetClocks().lastMixTime = 1000000;
    AL_GetClocks().audioFrameTime = 1010000;
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(1600);
    EXPECT_EQ(out[479], 0);
    EXPECT_EQ(out[480], 9000);
    EXPECT_EQ(Rec(s)->playPosition, 1120);
}

TEST_F(ALTest, HighPitchStepsExactlyTheFramesItRead)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint s = Source(Ramp(30011, 48000));
    alSourcei(s, AL_LOOPING, 1);
    alSourcef(s, AL_PITCH, 256.0f);
    alSourcePlay(s);
    std::vector<int16_t> first = Mix(1600);
    // 1599 x 256 = 409344, and taking off 13 whole loops of 30011 frames leaves 19201.
    EXPECT_EQ(first[1599], (1599 * 256) % 30011);
    // 1600 x 256 frames in 14-bit fixed point no longer fits 32 bits.
    EXPECT_EQ(Rec(s)->playPosition, (1600 * 256) % 30011);
    std::vector<int16_t> second = Mix(1600);
    EXPECT_EQ(second[0], (1600 * 256) % 30011);
}

TEST_F(ALTest, MonoSourcesPanByPositionOnStereo)
{
    // The default output is interleaved stereo. A source at the listener is shared at equal power,
    // 16384 x 0.7071 = 11585 on each side, while one fully to a side leaves the other silent.
    struct Case {
        float x, y, z;
        int16_t left, right;
    } cases[] = {{0, 0, 0, 11585, 11585}, {1, 0, 0, 0, 16384}, {-1, 0, 0, 16384, 0}};
    for (const Case& c : cases) {
        ALuint s = Source(Constant(16384, 4000));
        alSource3f(s, AL_POSITION, c.x, c.y, c.z);
        alSourcePlay(s);
        std::vector<int16_t> out = Mix(100);
        EXPECT_EQ(out[0], c.left) << c.x;
        EXPECT_EQ(out[1], c.right) << c.x;
        // Sources of earlier cases would otherwise be summed into the next one.
        alSourceStop(s);
    }
}

TEST_F(ALTest, SumsAreLimitedToTheSampleRange)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint a = Source(Constant(24576, 100));
    ALuint b = Source(Constant(24576, 100));
    alSourcePlay(a);
    alSourcePlay(b);
    // 24576 + 24576 = 49152 is held at 32767 and does not wrap to a negative sample. The lowest
    // value, -32768, passes unchanged.
    EXPECT_EQ(Mix(10)[0], 32767);
    alSourceStop(a);
    alSourceStop(b);
    ALuint low = Source(Constant(-32768, 100));
    alSourcePlay(low);
    EXPECT_EQ(Mix(10)[0], -32768);
}

TEST_F(ALTest, DistanceModelsAttenuate)
{
    UseFormat(AL_FORMAT_MONO16);
    // At distance 200 with reference 100 the first three models each halve 16384: 100/200, 1 -
    // 100/200 and (200/100)^-1. The clamped one counts the distance as 150, so 100/150 gives
    // 10922; AL_NONE leaves the level alone.
    struct Case {
        ALenum model;
        float maxDistance;
        int16_t expected;
    } cases[] = {{AL_INVERSE_DISTANCE, 1000, 8192},
                 {AL_LINEAR_DISTANCE, 300, 8192},
                 {AL_EXPONENT_DISTANCE, 1000, 8192},
                 {AL_INVERSE_DISTANCE_CLAMPED, 150, 10922},
                 {AL_NONE, 1000, 16384}};
    for (const Case& c : cases) {
        alDistanceModel(c.model);
        ALuint s = Source(Constant(16384, 4000), false);
        alSource3f(s, AL_POSITION, 200, 0, 0);
        alSourcef(s, AL_REFERENCE_DISTANCE, 100);
        alSourcef(s, AL_MAX_DISTANCE, c.maxDistance);
        alSourcePlay(s);
        EXPECT_NEAR(Mix(10)[0], c.expected, 1) << std::hex << c.model;
        alSourceStop(s);
    }
}

TEST_F(ALTest, ADisjointListenerMaskIsSilentYetStopsOnTime)
{
    ALuint s = Source(Constant(16384, 24000)); // half a second
    alSourcePlay(s);
    // Mask 2 shares no bit with the listener's, so the source is not heard, but its position must
    // still advance or it would never reach AL_STOPPED.
    alSourceListenerMask(s, 2);
    device->BeginClock(0);
    EXPECT_EQ(device->Pump(1000000), 30);
    const auto* last = static_cast<const int16_t*>(device->LastBlock());
    EXPECT_EQ(last[0], 0);
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_STOPPED));
}

TEST_F(ALTest, SpeakerGainsReachTheirOwnChannelsOnSurroundOutputs)
{
    UseFormat(AL_FORMAT_51CHN16);
    ALuint s = Source(Constant(16384, 4000));
    // The listener faces negative z by default, so this point lies behind and to the left.
    alSource3f(s, AL_POSITION, -1, 0, 1);
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(10);
    int loudest = 0;
    for (int k = 0; k < 6; ++k) {
        if (out[static_cast<size_t>(k)] > out[static_cast<size_t>(loudest)]) loudest = k;
    }
    EXPECT_EQ(loudest, 4); // back left
    EXPECT_EQ(out[3], 0);  // low frequency carries nothing

    // The source keeps playing across the change of format, and back left is now channel 2.
    UseFormat(AL_FORMAT_QUAD16);
    out = Mix(10);
    EXPECT_GT(out[2], out[0]); // back left beats front left
    EXPECT_GT(out[2], out[3]);
}

TEST_F(ALTest, OutputsWithoutMixingFunctionsAreRefused)
{
    CConsoleCapture capture;
    UseFormat(AL_FORMAT_61CHN16);
    ALuint s = Source(Constant(16384, 4000));
    alSourcePlay(s);
    // 7 channels x 10 frames. The fill value shows that a refused block leaves the output
    // untouched.
    std::vector<int16_t> out(70, 123);
    Mixer_MixBlock(device, out.data(), 10);
    EXPECT_EQ(capture.Text(), "No mixing functions for 7 destination channels\n");
    EXPECT_EQ(out[0], 123);
}

TEST_F(ALTest, ANaNPositionPansStraightAhead)
{
    ALuint s = Source(Constant(16384, 4000));
    alSource3f(s, AL_POSITION, NAN, 0, NAN);
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(10);
    // Equal and audible on both sides: the NaN must not reach the gains, because converting a NaN
    // sample to an integer is undefined.
    EXPECT_EQ(out[0], out[1]);
    EXPECT_GT(out[0], 0);
}

TEST_F(ALTest, ADopplerShiftedSourceIsReadAndSteppedAtOnePitch)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint s = Source(Ramp(30000, 48000));
    alSource3f(s, AL_POSITION, 1, 0, 0);
    alSource3f(s, AL_VELOCITY, -30, 0, 0); // closing in: the pitch rises
    alSourcePlay(s);
    std::vector<int16_t> first = Mix(1600);
    // Guards the checks below, which would prove little at a pitch near 1. OpenAL's default speed
    // of sound gives about 343.3 / (343.3 - 30) = 1.096.
    ASSERT_GT(Rec(s)->dopplerPitch, 1.05f);
    const int64_t step = Mixer_Step(48000, Rec(s)->dopplerPitch, 48000);
    EXPECT_EQ(first[1599], static_cast<int16_t>(1599 * step / 16384));
    EXPECT_EQ(Rec(s)->playPosition, 1600 * step / 16384);
    const int32_t stepped = Rec(s)->playPosition;
    std::vector<int16_t> second = Mix(1600);
    // The second block has to begin at the very frame where the first one stopped. Reading at one
    // pitch and advancing at another would show here as a jump.
    EXPECT_EQ(second[0], stepped);
}

}  // namespace Mixer_test

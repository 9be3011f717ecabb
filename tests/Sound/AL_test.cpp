// The AL library's records: what its setters accept, how sources, queues and
// buffers move through their states, and that a dying buffer never leaves a
// source pointing at it.
#include "Sound/SoundTestUtil.h"

namespace AL_test {

// A pitch of 0.0005 is raised to 0.001. After -1.0 the pitch still reads 0.001.
TEST_F(ALTest, SourceSettersClampOrRefuseOutOfRangeValues)
{
    ALuint s = Source(0);
    float value = 0;
    alSourcef(s, AL_PITCH, 0.0005f);
    alGetSourcef(s, AL_PITCH, &value);
    EXPECT_FLOAT_EQ(value, 0.001f);
    alSourcef(s, AL_PITCH, -1.0f);
    alGetSourcef(s, AL_PITCH, &value);
    EXPECT_FLOAT_EQ(value, 0.001f);

    struct Case {
        ALenum param;
        float bad;
        float good;
    } cases[] = {{AL_GAIN, -0.5f, 2.0f},          {AL_MIN_GAIN, 1.5f, 0.25f},
                 {AL_MAX_GAIN, -0.1f, 0.5f},      {AL_CONE_INNER_ANGLE, 361.0f, 90.0f},
                 {AL_CONE_OUTER_GAIN, 2.0f, 0.3f}, {AL_DOPPLER_FACTOR, 1.5f, 0.5f},
                 {AL_REFERENCE_DISTANCE, -1.0f, 100.0f}};
    // The good value goes in first, so the read can tell a refused write from a clamped one: a
    // minimum gain of 1.5 must leave 0.25, where clamping would give 1.
    for (const Case& c : cases) {
        alSourcef(s, c.param, c.good);
        alSourcef(s, c.param, c.bad);
        alGetSourcef(s, c.param, &value);
        EXPECT_FLOAT_EQ(value, c.good) << std::hex << c.param;
    }

    // Starts at a value the getter can't return here, so the 0 below must have been written by the
    // call. A looping value of 2 is neither true nor false and leaves the flag off.
    ALint flag = 7;
    alSourcei(s, AL_LOOPING, 2);
    alGetSourcei(s, AL_LOOPING, &flag);
    EXPECT_EQ(flag, 0);
    ALint bufferFlag = -1;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(Constant(1, 10)));
    alGetSourcei(s, AL_BUFFER, &bufferFlag);
    EXPECT_EQ(bufferFlag, 1); // a flag, never the buffer's id
}

// Each refused call must leave the buffer empty. size starts at -1 so that the first 0 can only
// come from the getter.
TEST_F(ALTest, BufferDataRefusesPartialFramesAndOutputOnlyFormats)
{
    ALuint b = 0;
    alGenBuffers(1, &b);
    static int16_t data[8] = {};
    ALint size = -1;
    // 6 bytes are one and a half 4-byte stereo frames.
    alBufferData(b, AL_FORMAT_STEREO16, data, 6, 44100);
    alGetBufferi(b, AL_SIZE, &size);
    EXPECT_EQ(size, 0);
    // 16 bytes are two whole quad frames, so the format alone is the reason for the refusal.
    alBufferData(b, AL_FORMAT_QUAD16, data, 16, 44100);
    alGetBufferi(b, AL_SIZE, &size);
    EXPECT_EQ(size, 0);
    alBufferData(b, AL_FORMAT_STEREO16, data, 0, 44100);
    alGetBufferi(b, AL_SIZE, &size);
    EXPECT_EQ(size, 0);

    alBufferData(b, AL_FORMAT_STEREO16, data, 16, 22050);
    ALint bits = 0, channels = 0, frequency = 0;
    alGetBufferi(b, AL_SIZE, &size);
    alGetBufferi(b, AL_BITS, &bits);
    alGetBufferi(b, AL_CHANNELS, &channels);
    alGetBufferi(b, AL_FREQUENCY, &frequency);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(frequency, 22050);
    // 16 bytes at 4 bytes a frame.
    EXPECT_EQ(AL_FindBuffer(context, b)->frameCount, 4);
}

// Unqueueing is all or nothing: asking for 2 when 1 is processed must change neither the queue nor
// the output array.
TEST_F(ALTest, UnqueueingMoreThanProcessedRemovesNone)
{
    ALuint b[3] = {Constant(1, 4), Constant(2, 4), Constant(3, 4)};
    ALuint s = Source(0);
    alSourceQueueBuffers(s, 3, b);
    EXPECT_EQ(Rec(s)->current->id, b[0]);
    // Set by hand, so the test needs no mixing to finish a buffer; current still points at b[0],
    // which matters for the check on it below.
    Rec(s)->processed = 1;

    ALuint out[3] = {};
    alSourceUnqueueBuffers(s, 2, out);
    EXPECT_EQ(Rec(s)->queued, 3);
    EXPECT_EQ(out[0], 0u);

    alSourceUnqueueBuffers(s, 1, out);
    EXPECT_EQ(out[0], b[0]);
    EXPECT_EQ(Rec(s)->queued, 2);
    EXPECT_EQ(Rec(s)->processed, 0);
    EXPECT_EQ(Rec(s)->current, nullptr); // the removed buffer was current
    EXPECT_EQ(Rec(s)->queueHead->id, b[1]);
}

// An offset set before the first play has to survive the pause and the play. Nothing is mixed in
// between, so it must read exactly 300.
TEST_F(ALTest, PauseFromInitialThenPlayKeepsThePosition)
{
    ALuint s = Source(Constant(1, 1000));
    alSourcef(s, AL_SAMPLE_OFFSET, 300);
    alSourcePause(s);
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PAUSED));
    alSourcePlay(s);
    ALint offset = 0;
    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 300);

    alSourceStop(s);
    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 0); // offsets read 0 unless playing or paused
    alSourcePlay(s);
    alGetSourcei(s, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 0); // a stopped source restarts from its start
}

// Freed ids are handed out again last in, first out. Ids 1 and 2 are deleted in that order, so the
// next three are 2, 1 and then a new 4, as 3 is still in use.
TEST_F(ALTest, DeletedSourcesComeBackLastFirstWithTheirProperties)
{
    ALuint ids[3] = {};
    alGenSources(3, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[2], 3u);
    alSourcef(ids[0], AL_GAIN, 0.25f);
    alDeleteSources(1, &ids[0]);
    alDeleteSources(1, &ids[1]);

    ALuint again[3] = {};
    alGenSources(3, again);
    EXPECT_EQ(again[0], ids[1]);
    EXPECT_EQ(again[1], ids[0]);
    EXPECT_EQ(again[2], 4u);
    // A source that comes back keeps the gain set before its deletion, so code that reuses ids
    // can't count on default properties.
    float gain = 0;
    alGetSourcef(ids[0], AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
}

// Each buffer lasts 1000 frames. The first mix of 1600 plays all of one and 600 frames of the
// other; the second mix plays the last 400 and runs out.
TEST_F(ALTest, SourceWhoseQueueRanOutStopsBufferlessAndPlaysNothing)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint b[2] = {Constant(8000, 1000), Constant(8000, 1000)};
    ALuint s = Source(0);
    alSourceQueueBuffers(s, 2, b);
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(1600);
    EXPECT_EQ(out[1599], 8000); // the second buffer carries on
    Mix(1600);
    ALint state = 0, processed = 0, hasBuffer = 1;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    // Both buffers are still queued as processed, yet the source has no current one, and that is
    // what this flag reports.
    alGetSourcei(s, AL_BUFFER, &hasBuffer);
    EXPECT_EQ(state, static_cast<ALint>(AL_STOPPED));
    EXPECT_EQ(processed, 2);
    EXPECT_EQ(hasBuffer, 0);

    // Playing again doesn't rewind the processed queue: the source reports that it plays but adds
    // only silence.
    alSourcePlay(s);
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));
    out = Mix(1600);
    EXPECT_EQ(out, std::vector<int16_t>(1600, 0));
}

// Covers the places a source can hold a buffer: as its single buffer, as the current or a
// processed entry of a queue, and in a deleted source waiting for reuse.
TEST_F(ALTest, DeletingABufferDetachesItFromSourcesFirst)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint single = Constant(1000, 4000);
    ALuint a = Source(single);
    ALuint q[3] = {Constant(2000, 800), Constant(3000, 4000), Constant(4000, 4000)};
    ALuint b = Source(0);
    alSourceQueueBuffers(b, 3, q);
    alSourcePlay(a);
    alSourcePlay(b);
    Mix(1600); // b finished q[0]: one processed, q[1] current

    alDeleteBuffers(1, &single);
    // q[1] is 800 frames in when it goes. The source moves on to q[2] and must start it at 0, not
    // carry the 800 over.
    alDeleteBuffers(1, &q[1]);
    EXPECT_EQ(Rec(a)->current, nullptr);
    EXPECT_EQ(Rec(b)->queued, 2);
    EXPECT_EQ(Rec(b)->processed, 1);
    ASSERT_NE(Rec(b)->current, nullptr);
    EXPECT_EQ(Rec(b)->current->id, q[2]);
    EXPECT_EQ(Rec(b)->playPosition, 0);

    alDeleteBuffers(1, &q[0]); // a processed buffer leaves the processed count too
    EXPECT_EQ(Rec(b)->queued, 1);
    EXPECT_EQ(Rec(b)->processed, 0);
    // Exactly 4000: q[2] from its start, with nothing added by source a, whose buffer is gone.
    std::vector<int16_t> out = Mix(1600);
    EXPECT_EQ(out[0], 4000);

    // A deleted source keeps its links while it waits to come back.
    ALuint held = Constant(500, 100);
    ALuint c = Source(held);
    alDeleteSources(1, &c);
    // The buffer dies while its source is deleted, so detaching must reach deleted sources too;
    // otherwise the reused source would point at freed data.
    alDeleteBuffers(1, &held);
    ALuint again = 0;
    alGenSources(1, &again);
    EXPECT_EQ(again, c);
    EXPECT_EQ(Rec(again)->current, nullptr);
}

// Offsets are accepted beyond the end of the data, so the mixer has to bring the position into
// range before it reads a sample. A source that doesn't loop stops in silence; a looping one
// wraps.
TEST_F(ALTest, AnOffsetPastTheBufferIsSettledBeforeReading)
{
    UseFormat(AL_FORMAT_MONO16);
    ALuint once = Source(Constant(5000, 48000));
    alSourcef(once, AL_SEC_OFFSET, 100.0f); // far past the one-second buffer
    alSourcePlay(once);
    // Set again because the first offset was given before the play, and this one reaches a source
    // already playing.
    alSourcef(once, AL_SEC_OFFSET, 100.0f);
    std::vector<int16_t> out = Mix(1600);
    EXPECT_EQ(out, std::vector<int16_t>(1600, 0));
    ALint state = 0;
    alGetSourcei(once, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_STOPPED));

    ALuint looping = Source(Ramp(1000, 48000));
    alSourcei(looping, AL_LOOPING, 1);
    alSourcePlay(looping);
    // 2500 modulo the 1000-frame ramp is 500, so the output starts at sample 500 and reaches the
    // ramp's start again 500 frames later.
    alSourcef(looping, AL_SAMPLE_OFFSET, 2500);
    out = Mix(1600);
    EXPECT_EQ(out[0], 500); // wrapped onto the data
    EXPECT_EQ(out[500], 0);

    // Without a buffer there is no rate to turn seconds into frames, so the offset must read 0.
    // Starting seconds at -1 shows that the getter wrote it.
    ALuint none = Source(0);
    alSourcePlay(none);
    float seconds = -1;
    alSourcef(none, AL_SEC_OFFSET, 1.0f);
    alGetSourcef(none, AL_SEC_OFFSET, &seconds);
    EXPECT_EQ(seconds, 0.0f);
}

}  // namespace AL_test

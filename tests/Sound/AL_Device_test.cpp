// Output devices: which device opens, the null device's clock, the host sink's
// queue, and speaker layouts from the arrangement text.
#include <atomic>
#include <chrono>
#include <thread>

#include "Host/Host_AudioSink.h"
#include "Option/Switches.h"
#include "Sound/SoundTestUtil.h"

namespace AL_Device_test {

namespace {

// A sink that accepts every block and never plays it. The queued byte count only grows, so a
// device that limits its queue must stop feeding it.
class CFakeSink final : public IAudioSink {
public:
    explicit CFakeSink(int channels) : m_channels(channels) {}
    int Channels() const override { return m_channels; }
    int Frequency() const override { return 48000; }
    bool Configure(int channels, int, int) override
    {
        configuredChannels = channels;
        return true;
    }
    uint32_t QueuedBytes() override { return queued.load(); }
    bool Queue(const void*, uint32_t bytes) override
    {
        queued += bytes;
        ++blocks;
        return true;
    }
    const char* Name() const override { return "fake"; }

    int configuredChannels = 0;
    // Atomic because the device's thread queues blocks while the test polls the counters.
    std::atomic<uint32_t> queued{0};
    std::atomic<int> blocks{0};

private:
    int m_channels;
};

// Settings for FakeOpener: 0 channels makes opening fail, and s_outputs is the number of devices
// it reports. The device owns the sink, so s_lastSink must not be used once that device is closed.
int s_sinkChannels = 0;
int s_outputs = 0;
CFakeSink* s_lastSink = nullptr;

IAudioSink* FakeOpener(int* outputs)
{
    *outputs = s_outputs;
    if (s_sinkChannels == 0) return nullptr;
    s_lastSink = new CFakeSink(s_sinkChannels);
    return s_lastSink;
}

// Changes the one switch in a copy of the current set, so the others keep their values.
void SetHeadless(bool headless)
{
    CommandLineSwitches switches = Switches_Get();
    switches.headless = headless;
    Switches_Set(switches);
}

} // namespace

TEST(ALDevice, WithoutAnOutputTheNullDeviceServes)
{
    AL_SetAudioOutputOpener(FakeOpener);
    struct Case {
        bool headless;
        int outputs;
        // The three ways to get no output: headless despite two devices, no devices at all, and
        // devices present of which none opens. Only the last has its own message.
        const char* message;
    } cases[] = {{true, 2, "No audio output devices found.  Will fallback to use dummy output.\n"},
                 {false, 0, "No audio output devices found.  Will fallback to use dummy output.\n"},
                 {false, 2, "Unable to open audio output device\n"}};
    for (const Case& c : cases) {
        SetHeadless(c.headless);
        s_outputs = c.outputs;
        s_sinkChannels = 0;
        CConsoleCapture capture;
        ALCdevice_struct* device = alcOpenDevice();
        EXPECT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
        EXPECT_EQ(capture.Text(), c.message);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        alcCloseDevice(device);
    }
}

TEST(ALDevice, TheSinkTakesItsLayoutFromTheOutputAndKeepsFourBlocksQueued)
{
    AL_SetAudioOutputOpener(FakeOpener);
    SetHeadless(false);
    struct Case {
        int channels;
        ALenum format;
        // The low-frequency channel is not a speaker, so 6 channels give 5 speakers and 8 give 7.
        // There is no layout for 3 channels, which falls back to stereo.
        int speakers;
    } cases[] = {{6, AL_FORMAT_51CHN16, 5}, {8, AL_FORMAT_71CHN16, 7}, {3, AL_FORMAT_STEREO16, 2},
                 {1, AL_FORMAT_MONO16, 1}};
    for (const Case& c : cases) {
        s_outputs = 1;
        s_sinkChannels = c.channels;
        ALCdevice_struct* device = alcOpenDevice();
        auto* sink = dynamic_cast<ALCdevice_sink*>(device);
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(device->format, c.format);
        EXPECT_EQ(device->speakerCount, c.speakers);
        // The sink is configured with the channels of the chosen format, not its own: an output
        // with 3 is set to 2.
        EXPECT_EQ(s_lastSink->configuredChannels, AL_FormatInfo(c.format).channels);
        CFakeSink* fake = s_lastSink;
        // Waits for the device's thread, at least 5000 sleeps of 1 ms before giving up.
        for (int i = 0; i < 5000 && fake->blocks.load() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The thread is stopped and joined before the count is read, so no block can be added
        // during the check.
        device->Stop();
        device->thread.Join();
        EXPECT_EQ(fake->blocks.load(), 4); // the sink never drains, so no fifth block
        alcCloseDevice(device); // frees the sink
    }
}

TEST_F(ALTest, TheNullDeviceMixesOnItsClock)
{
    ALuint s = Source(Constant(16384, 24000)); // half a second
    alSourcePlay(s);
    device->BeginClock(5000000);
    // A block lasts 33333 microseconds, so after 30000 none is due.
    EXPECT_EQ(device->Pump(5000000 + 30000), 0); // less than a block due
    // 1000000 / 33333 gives 30 whole blocks, far more than the half second of sound needs to end.
    EXPECT_EQ(device->Pump(5000000 + 1000000), 30);
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_STOPPED));
    // The clock moves on by whole blocks only, 999990 microseconds here, so the remaining 10 count
    // towards the next block.
    EXPECT_EQ(device->startTime, 5000000 + 30 * 33333);
}

TEST_F(ALTest, TheLayoutTextMovesSpeakers)
{
    AL_SetSpeakerLayoutText("fl=-60, fr=60");
    ALCdevice_SetupSpeakers(device);
    ALuint s = Source(Constant(16384, 4000));
    // Straight to the right, at 90 degrees. The arc from fr at 60 round the back to fl at 300 is
    // 240 degrees, and the source lies 30 into it, an eighth. An eighth of a quarter turn is 11.25
    // degrees: 16384 times its cosine gives 16069 on the right, and times its sine 3196 on the
    // left.
    alSource3f(s, AL_POSITION, 1, 0, 0);
    alSourcePlay(s);
    std::vector<int16_t> out = Mix(10);
    EXPECT_EQ(out[0], 3196);
    EXPECT_EQ(out[1], 16069);

    // An angle out of range and an unknown name are reported. In the last text the entry without a
    // value and the one without a name are passed over silently, while the long name with spaces
    // is accepted.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"fl=200", "Invalid angle for speaker \"fl\": 200\n"},
                 {"xx=5", "Unknown speaker for layout: \"xx\"\n"},
                 {"fl, =5,front-right = 45", ""}};
    for (const Case& c : cases) {
        CConsoleCapture capture;
        AL_SetSpeakerLayoutText(c.text);
        ALCdevice_SetupSpeakers(device);
        EXPECT_EQ(capture.Text(), c.message) << c.text;
    }
    // Left by the last text above: 45 degrees for the front right speaker, stored in radians.
    EXPECT_FLOAT_EQ(device->speakerAngles[1], 45.0f * 3.1415927f / 180.0f);

    // Angles that cross swap the speakers' order, channels moving with them.
    AL_SetSpeakerLayoutText("fl=60, fr=-60");
    ALCdevice_SetupSpeakers(device);
    EXPECT_EQ(device->speakers[0], kSpeakerFrontRight);
    out = Mix(10);
    // The source has not moved, but the left speaker now stands at 60 degrees, so the two levels
    // change places.
    EXPECT_EQ(out[0], 16069);
    EXPECT_EQ(out[1], 3196);
}

}  // namespace AL_Device_test

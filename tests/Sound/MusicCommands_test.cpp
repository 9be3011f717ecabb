// The music commands: an MP3 file decoded whole and driven by command
// strings on a source of the runner's own mixer, and the answers of the CD
// commands on a machine without a drive.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Host/Host_Mci.h"
#include "Sound/Mci.h"
#include "Sound/Mp3Decoder.h"
#include "Sound/MusicCommands.h"
#include "Sound/SoundTestUtil.h"
#include "TestPaths.h"

namespace MusicCommands_test {

namespace {

const std::string kTone = std::string(BRANTLE_TEST_DATA) + "/mp3/tone_stereo.mp3";

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MusicCommandsTest : public ALTest {
protected:
    void TearDown() override
    {
        Mci_Reset();
        ALTest::TearDown();
    }
    // Sends the command; its answer, or "!" and the error text on failure.
    static std::string Send(const std::string& command)
    {
        char answer[256];
        std::string error;
        if (!MusicCommands_Host()->Send(command.c_str(), answer, sizeof answer, &error)) return "!" + error;
        return answer;
    }
};

} // namespace

// The fixture is a one-second 440 Hz tone at half of full scale, the right
// channel the left one inverted.
TEST(Mp3Decode, ToneComesOutAsStereoSamplesAtItsRate)
{
    const std::vector<uint8_t> file = ReadAll(kTone);
    ASSERT_FALSE(file.empty());
    Mp3Pcm pcm;
    std::string error;
    ASSERT_TRUE(Mp3_Decode(file.data(), file.size(), &pcm, &error)) << error;
    EXPECT_EQ(pcm.rate, 44100);
    const size_t frames = pcm.samples.size() / 2;
    // The encoder adds its delay and pads the last frame: at most a few frames of 1,152.
    EXPECT_GE(frames, 44100u);
    EXPECT_LE(frames, 44100u + 4 * 1152u);
    int peak = 0, opposite = 0, loud = 0;
    for (size_t i = 0; i < frames; ++i) {
        const int l = pcm.samples[2 * i], r = pcm.samples[2 * i + 1];
        peak = std::max(peak, std::abs(l));
        if (std::abs(l) > 4000) {
            ++loud;
            opposite += (l > 0) != (r > 0);
        }
    }
    EXPECT_GT(peak, 14000);
    EXPECT_LT(peak, 20000);
    EXPECT_EQ(opposite, loud) << "the right channel is the left one inverted";
}

TEST(Mp3Decode, BytesWithoutFramesAreRefused)
{
    const std::vector<uint8_t> file = ReadAll(kTone);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'}},
        {"zeros", std::vector<uint8_t>(4096, 0)},
        {"four bytes of a frame header", {file.begin(), file.begin() + 4}},
    };
    for (const Case& c : cases) {
        Mp3Pcm pcm;
        std::string error;
        EXPECT_FALSE(Mp3_Decode(c.bytes.data(), c.bytes.size(), &pcm, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
    // A file cut in the middle plays what it holds.
    Mp3Pcm half;
    std::string error;
    ASSERT_TRUE(Mp3_Decode(file.data(), file.size() / 2, &half, &error)) << error;
    EXPECT_GT(half.samples.size(), 2u * 10000u);
    EXPECT_LT(half.samples.size(), 2u * 35000u);
}

TEST_F(MusicCommandsTest, AnAliasPlaysPausesStopsAndCloses)
{
    const std::string open = "open \"" + kTone + "\" type mpegvideo alias MediaFile1";
    struct Step {
        std::string command;
        std::string answer;
    } steps[] = {
        {open, ""},
        {"set MediaFile1 time format milliseconds", ""},
        {"set MediaFile1 seek exactly on", ""},
        {"status MediaFile1 mode", "stopped"},
        {open, "!the alias \"MediaFile1\" is already in use"},
        {"play mediafile1", ""},
        {"status MediaFile1 mode", "playing"},
        {"pause MediaFile1", ""},
        {"status MediaFile1 mode", "paused"},
        {"resume MediaFile1", ""},
        {"status MediaFile1 mode", "playing"},
        {"setaudio MediaFile1 volume to 250", ""},
        {"setaudio MediaFile1 volume to loud", "!the volume is not a number"},
        {"seek MediaFile1 to start", ""},
        {"status MediaFile1 mode", "stopped"},
        {"close MediaFile1", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(Send(s.command), s.answer) << s.command;
    // Gone once closed: the command reaches the host, which has no such device.
    EXPECT_EQ(Send("status MediaFile1 mode").substr(0, 1), "!");
}

TEST_F(MusicCommandsTest, VolumeAndRepeatReachTheSource)
{
    ASSERT_EQ(Send("open \"" + kTone + "\" type mpegvideo alias m"), "");
    ASSERT_EQ(Send("play m repeat"), "");
    // The one source of the context is the piece's.
    ALContextRec* context = alcGetCurrentContext();
    ASSERT_NE(context->firstSource, nullptr);
    const ALuint source = context->firstSource->id;
    ALint looping = 0;
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, 1);
    struct Case {
        const char* volume;
        float gain;
    } cases[] = {{"250", 0.25f}, {"1000", 1.0f}, {"1500", 1.0f}, {"-3", 0.0f}, {"0", 0.0f}};
    for (const Case& c : cases) {
        ASSERT_EQ(Send(std::string("setaudio m volume to ") + c.volume), "");
        float gain = -1.0f;
        alGetSourcef(source, AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, c.gain) << c.volume;
    }
    ASSERT_EQ(Send("play m"), "");
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, 0);
}

TEST_F(MusicCommandsTest, FilesThatCannotPlayAreRefusedWithTheirReason)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "music_commands_bad";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "text.mp3") << "this is not music";
    struct Case {
        std::string file;
        std::string reason;
    } cases[] = {
        {(dir / "missing.mp3").string(), "!cannot open \"" + (dir / "missing.mp3").string() + "\""},
        {(dir / "text.mp3").string(), "!cannot play \"" + (dir / "text.mp3").string() + "\": "},
    };
    for (const Case& c : cases) {
        const std::string answer = Send("open \"" + c.file + "\" type mpegvideo alias bad");
        EXPECT_EQ(answer.substr(0, c.reason.size()), c.reason) << answer;
        EXPECT_EQ(Send("status bad mode").substr(0, 1), "!") << "nothing is left open";
    }
    std::filesystem::remove_all(dir);
}

// With no CD drive every query answers 0 and no command does anything.
TEST_F(MusicCommandsTest, CdQueriesAnswerAsForAMachineWithoutADrive)
{
    Cd_Init();
    EXPECT_FALSE(Cd_Present());
    EXPECT_EQ(Cd_TrackCount(), 0);
    EXPECT_FALSE(Cd_IsPlaying());
    EXPECT_FALSE(Cd_IsPaused());
    EXPECT_EQ(Cd_Track(), 0);
    EXPECT_EQ(Cd_Length(), 0);
    EXPECT_EQ(Cd_TrackLength(1), 0);
    EXPECT_EQ(Cd_Position(), 0);
    EXPECT_EQ(Cd_TrackPosition(), 0);
    Cd_Play(1, 2);
    EXPECT_FALSE(Cd_IsPlaying());
    EXPECT_EQ(Mci_Command("status cdaudio media present"), "");
}

} // namespace MusicCommands_test

// The legacy sound system over a written archive without the audio-system
// option, and the music and CD commands through a recording host.
#include <map>
#include <string>
#include <vector>

#include "Host/Host_Mci.h"
#include "IO/Runner_Directories.h"
#include "Option/Switches.h"
#include "Run/ArchiveTestUtil.h"
#include "Sound/Audio.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"
#include "Sound/SoundList.h"
#include "Sound/SoundTestUtil.h"
#include "Sound/WaveImage.h"

namespace LegacySound_test {

using namespace archive;

namespace {

// The figures used below, 22050 Hz and 4410 data bytes, make 2205 two-byte frames, a tenth of a
// second.
std::vector<uint8_t> Wave16Mono(uint32_t rate, uint32_t dataBytes) { return WaveImage(1, rate, 16, dataBytes); }

// An audoIndex of 0 points at the one embedded WAVE, which the two effects share; the music
// records pass -1 because their data is a file on disk.
SoundDesc Legacy(const std::string& name, uint32_t kind, const std::string& extension, const std::string& file,
                 int32_t audoIndex)
{
    SoundDesc d;
    d.name = name;
    d.kind = kind;
    d.extension = extension;
    d.fileName = file;
    d.audoIndex = audoIndex;
    d.group = 1; // preload
    return d;
}

// 0: a WAVE effect; 1: MP3 music; 2: MIDI music; 3: a plain copy; a fifth
// slot reads the first record's name offset, which lies outside SOND.
std::vector<uint8_t> LegacyArchive()
{
    CArchiveWriter w = MinimalArchive({}, OptionsDesc{});
    WriteSounds(w, {Legacy("snd_boom", 0, ".wav", "boom.wav", 0), Legacy("snd_theme", 1, ".mp3", "theme.mp3", -1),
                    Legacy("snd_midi", 1, ".mid", "theme.mid", -1), Legacy("snd_cut", 0, ".wav", "cut.wav", 0)});
    WriteAudio(w, {Wave16Mono(22050, 4410)});
    // The word at offset 0 is the record count. Raising it from 4 to 5 has to follow WriteSounds,
    // which writes the chunk, and come before Build, so that the loader meets one slot more than
    // there are records.
    w.Chunk("SOND").PatchU32(0, 5);
    return w.Build();
}

// Records every command; answers from a table (empty otherwise).
class CMciTwin final : public IMciHost {
public:
    // Matches the whole command text exactly. An unknown command still succeeds, with an empty
    // answer, so code under test sees a host that works but has nothing to say; snprintf cuts the
    // answer to the caller's buffer.
    bool Send(const char* command, char* answer, size_t answerSize, std::string*) override
    {
        sent.push_back(command);
        const auto it = answers.find(command);
        const std::string text = it == answers.end() ? std::string() : it->second;
        std::snprintf(answer, answerSize, "%s", text.c_str());
        return true;
    }
    bool SentAny(const std::string& prefix) const
    {
        for (const std::string& s : sent)
            if (s.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    std::vector<std::string> sent;
    std::map<std::string, std::string> answers;
};

class LegacySoundTest : public ALTest {
protected:
    // Slots own AL sources, so they are freed while the base fixture still keeps the AL device up.
    void TearDown() override
    {
        LegacySlots_Free();
        Mci_Reset();
        Audio_Reset();
        ALTest::TearDown();
    }
    // Audio_InUse is asked only after Audio_Init has run on the loaded archive: it must answer no,
    // or the effects would not go through the legacy slots.
    void Start(CLoadedArchive& archive)
    {
        ASSERT_TRUE(archive.result) << archive.debug.text;
        Audio_Init();
        ASSERT_FALSE(Audio_InUse());
        ASSERT_TRUE(Sound_Prepare());
    }
    static ALint State(ALuint source)
    {
        // Starts at 0, which is no AL state, so a failed query cannot pass for playing or stopped.
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

} // namespace

TEST_F(LegacySoundTest, RecordsLoadIntoTheLegacyTableAndBadOnesStayEmpty)
{
    CLoadedArchive a(LegacyArchive());
    Start(a);
    ASSERT_EQ(Sound_GetCount(), 5);
    EXPECT_STREQ(SoundList_GetName(1), "snd_theme");
    EXPECT_STREQ(SoundList_GetName(4), "<undefined>");
    EXPECT_FALSE(SoundList_Exists(4));
    EXPECT_EQ(SoundList_Find("snd_midi"), 2);
    EXPECT_EQ(SoundList_Get(0)->fileName, "boom.wav");
    EXPECT_NE(SoundList_Get(0)->entry, nullptr);
    // Preloaded: the effect has a slot with sources, the music a slot without.
    EXPECT_GE(SoundList_Get(0)->hardwareId, 0);
    // Index 3 is the last of a slot's four sources, so a nonzero name here means the whole set was
    // made.
    EXPECT_NE(LegacySlot_Source(SoundList_Get(0)->hardwareId, 3), 0u);
    EXPECT_GE(SoundList_Get(1)->hardwareId, 0);
    EXPECT_EQ(LegacySlot_Source(SoundList_Get(1)->hardwareId, 0), 0u);
    // The newer play call refuses with -1, since only the legacy system is running.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0f, 0), -1);
}

// Four sources per sound: a fifth quick play restarts the first.
TEST_F(LegacySoundTest, AFifthPlayRestartsTheFirstSource)
{
    CLoadedArchive a(LegacyArchive());
    Start(a);
    const int32_t slot = SoundList_Get(0)->GetHardwareId();
    // Nothing is mixed in this test, so the short sound cannot run out between the plays and the
    // states change only through the calls made here.
    for (int i = 0; i < 4; ++i) LegacySound_Play("boom.wav", slot, false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(State(LegacySlot_Source(slot, i)), AL_PLAYING) << i;
    // Stopping two sources shows which one the fifth play takes: source 0 runs again while source
    // 1 stays stopped, so exactly one was restarted and it was the first.
    alSourceStop(LegacySlot_Source(slot, 0));
    alSourceStop(LegacySlot_Source(slot, 1));
    LegacySound_Play("boom.wav", slot, false);
    EXPECT_EQ(State(LegacySlot_Source(slot, 0)), AL_PLAYING);
    EXPECT_EQ(State(LegacySlot_Source(slot, 1)), AL_STOPPED);
    EXPECT_TRUE(LegacySound_IsPlaying("boom.wav", slot));
    LegacySound_Stop("boom.wav", slot);
    EXPECT_FALSE(LegacySound_IsPlaying("boom.wav", slot));
}

// A volume, even one set "at once", reaches the sources on the next frame.
TEST_F(LegacySoundTest, VolumeLandsOnTheNextFrame)
{
    CLoadedArchive a(LegacyArchive());
    Start(a);
    const int32_t slot = SoundList_Get(0)->GetHardwareId();
    // Lets the slot settle at its starting gain of 1 before the change is made.
    SoundHardware_Tick();
    LegacySound_Play("boom.wav", slot, true);
    LegacySound_SetVolume(slot, 0.5, 1);
    EXPECT_FLOAT_EQ(LegacySlot_Gain(slot), 1.0f);
    SoundHardware_Tick();
    EXPECT_FLOAT_EQ(LegacySlot_Gain(slot), 0.5f);
    float gain = 0;
    // Asks AL itself, because the slot's own gain could be right without having been passed on to
    // the source.
    alGetSourcef(LegacySlot_Source(slot, 0), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
    // The slot's gain and the master volume stay separate: a request for 2.0 is limited to 1.0 in
    // the slot, and the source receives 1.0 x 0.5 = 0.5.
    Sound_SetMasterVolume(0.5f);
    LegacySound_SetVolume(slot, 2.0, 0);
    SoundHardware_Tick();
    EXPECT_FLOAT_EQ(LegacySlot_Gain(slot), 1.0f);
    alGetSourcef(LegacySlot_Source(slot, 0), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

// MP3 names open an alias; stopping music that still plays closes it, so
// the next piece takes number 1 again. MIDI names play their MP3 rendering.
TEST_F(LegacySoundTest, MusicOpensNumberedAliasesThroughTheCommandHost)
{
    CLoadedArchive a(LegacyArchive());
    Start(a);
    CMciTwin twin;
    // The twin compares whole commands, so only the first alias ever reports that it is playing.
    twin.answers["status MediaFile1 mode"] = "Playing";
    Mci_SetHost(&twin);
    LegacySound_Play("theme.mp3", SoundList_Get(1)->GetHardwareId(), true);
    const std::string open = "open \"" + Runner_GetGameDirectory() + "theme.mp3\" type mpegvideo alias MediaFile1";
    ASSERT_FALSE(twin.sent.empty());
    // The fixed indexes check order as well as text: open comes first, play fourth and the volume
    // fifth. The loop flag adds "repeat" to the play command.
    EXPECT_EQ(twin.sent[0], open);
    EXPECT_EQ(twin.sent[3], "play MediaFile1 repeat");
    EXPECT_EQ(twin.sent[4], "setaudio MediaFile1 volume to 1000");
    EXPECT_TRUE(LegacySound_IsPlaying("theme.mp3", SoundList_Get(1)->hardwareId));
    LegacySound_Stop("theme.mp3", SoundList_Get(1)->hardwareId);
    EXPECT_TRUE(twin.SentAny("close MediaFile1"));
    // The number falls back to 0 because the status answer said the piece was still playing when
    // it was stopped.
    EXPECT_EQ(Mp3_AliasNumber(), 0);
    twin.sent.clear();
    LegacySound_Play("theme.mid", SoundList_Get(2)->GetHardwareId(), false);
    // The same open string as before proves two things: theme.mid was turned into theme.mp3, and
    // alias 1 was free again.
    EXPECT_EQ(twin.sent[0], open);
    EXPECT_EQ(twin.sent[3], "play MediaFile1");
    // Music that ended by itself keeps its alias: the next piece takes 2.
    twin.answers.clear();
    // With the answers cleared, the status of MediaFile1 comes back empty, which counts as not
    // playing, so its alias is not closed and the count moves from 1 to 2.
    LegacySound_Play("theme.mp3", SoundList_Get(1)->hardwareId, false);
    EXPECT_EQ(Mp3_AliasNumber(), 2);
    // A name longer than the music name plays nothing.
    twin.sent.clear();
    LegacySound_Play((std::string(300, 'x') + ".mp3").c_str(), -1, false);
    EXPECT_TRUE(twin.sent.empty());
    // The twin is a local, so it is detached before it goes out of scope.
    Mci_SetHost(nullptr);
}

TEST_F(LegacySoundTest, AMusicFileThatIsNotThereIsReportedAndStaysSilent)
{
    CLoadedArchive a(LegacyArchive());
    Start(a);
    CConsoleCapture console;
    // No twin is installed here and theme.mp3 does not exist on disk, so both the open and the
    // play step report an error, and the slot does not count as playing.
    LegacySound_Play("theme.mp3", SoundList_Get(1)->GetHardwareId(), false);
    EXPECT_NE(console.Text().find("error opening mp3 file "), std::string::npos) << console.Text();
    EXPECT_NE(console.Text().find("error playing file for "), std::string::npos);
    EXPECT_FALSE(LegacySound_IsPlaying("theme.mp3", SoundList_Get(1)->hardwareId));
    EXPECT_EQ(Mci_Command("status cdaudio mode"), "");
    EXPECT_EQ(Cd_TrackCount(), 0);
}

TEST(CdAudio, CommandsAndAnswersOfTheCdFunctions)
{
    CMciTwin disc;
    disc.answers = {{"status cdaudio media present", "true"},
                    {"status cdaudio number of tracks", "10"},
                    {"status cdaudio position", "02:03:04:10"},
                    {"status cdaudio mode", "stopped"}};
    Mci_SetHost(&disc);
    // The position reads track:minute:second:frame. Track 2 at 3 min 4 s gives 3 x 60000 + 4 x
    // 1000 = 184000 ms; the 10 frames are dropped.
    EXPECT_EQ(Cd_TrackPosition(), 184000);
    EXPECT_EQ(Cd_Track(), 2);
    // A drive that answers "stopped" counts as paused.
    EXPECT_TRUE(Cd_IsPaused());
    EXPECT_FALSE(Cd_IsPlaying());
    EXPECT_EQ(Cd_TrackCount(), 10);
    // On a disc of 10 tracks, first is raised to at least 1, and "to" names the track after the
    // last one, so 2 to 5 sends "to 6". When last is 10 or more there is no such track and "to" is
    // left out; a last before first plays nothing.
    struct Case {
        int first, last;
        const char* play; // the play command sent, or "" for none
    } cases[] = {{0, 99, "play cdaudio from 1"}, {3, 2, ""}, {2, 5, "play cdaudio from 2 to 6"},
                 {4, 10, "play cdaudio from 4"}};
    for (const Case& c : cases) {
        disc.sent.clear();
        Cd_Play(c.first, c.last);
        std::string played;
        for (const std::string& s : disc.sent)
            if (s.compare(0, 13, "play cdaudio ") == 0) played = s;
        EXPECT_EQ(played, c.play) << c.first << ", " << c.last;
    }
    disc.sent.clear();
    // 125000 ms is 2 min 5 s, and the track in front of it is the current one, 2, taken from the
    // position answer.
    Cd_SetTrackPosition(125000);
    EXPECT_TRUE(disc.SentAny("seek cdaudio to 2:2:5"));
    EXPECT_EQ(Mci_Command("status cdaudio mode"), "stopped");

    CMciTwin empty;
    // Track count and position are answered, but "media present" is not: without a disc those
    // answers must be ignored and nothing played.
    empty.answers = {{"status cdaudio number of tracks", "10"}, {"status cdaudio position", "02:03:04:10"}};
    Mci_SetHost(&empty);
    EXPECT_EQ(Cd_TrackCount(), 0);
    EXPECT_EQ(Cd_TrackPosition(), 0);
    Cd_Play(1, 2);
    EXPECT_FALSE(empty.SentAny("play"));
    // This test uses no fixture, so no TearDown resets the command state for it.
    Mci_Reset();
}

}  // namespace LegacySound_test

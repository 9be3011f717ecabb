// Audio groups over a written archive and group files beside it: loading on
// the loader thread, the load event, plays refused until loaded, unloading
// after the group's voices have faded, and damaged group files.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "IO/Runner_Directories.h"
#include "Option/GameOptions.h"
#include "Option/Runner_State.h"
#include "Run/ArchiveTestUtil.h"
#include "Sound/Audio.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/AudioEventTestUtil.h"
#include "Sound/AudioGroup_Load.h"
#include "Sound/Audio_System.h"
#include "IO/AsyncRequest.h"
#include "Sound/SoundTestUtil.h"
#include "Sound/WaveImage.h"

namespace AudioGroup_test {

using namespace archive;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Wave8(uint32_t rate, uint32_t dataBytes) { return WaveImage(1, rate, 8, dataBytes, 0x90); }

// The group-load events seen so far.
std::vector<CAudioEvent> LoadEvents()
{
    std::vector<CAudioEvent> events;
    for (const CAudioEvent& e : AudioEvents())
        if (e.subtype == 72) events.push_back(e);
    return events;
}

class AudioGroupTest : public ALTest {
protected:
    void SetUp() override
    {
        ALTest::SetUp();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = fs::path(::testing::TempDir()) / ("brantle_audiogroup_" + name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_oldGamePath = Runner_GameFilePath();
        Runner_SetGameFilePath((m_dir / "data.win").string());
        Runner_FreeGameDirectory();
    }
    void TearDown() override
    {
        Audio_Reset();
        Runner_SetGameFilePath(m_oldGamePath);
        Runner_FreeGameDirectory();
        fs::remove_all(m_dir);
        ALTest::TearDown();
    }

    // Group 0 holds "snd_main"; group 1 ("grp_music") holds "snd_a" and
    // "snd_b" on entries 0 and 1 of its file; group 2 has no sounds.
    std::vector<uint8_t> Archive()
    {
        OptionsDesc options;
        options.flags |= Option_NewAudio;
        CArchiveWriter w = MinimalArchive({}, options);
        auto sound = [](const char* name, uint32_t group, int32_t index) {
            SoundDesc d;
            d.name = name;
            d.group = group;
            d.audoIndex = index;
            return std::optional<SoundDesc>(d);
        };
        WriteSounds(w, {sound("snd_main", 0, 0), sound("snd_a", 1, 0), sound("snd_b", 1, 1)});
        WriteAudio(w, {Wave8(8000, 800)});
        WriteAudioGroups(w, {"audiogroup_default", "grp_music", "grp_quiet"});
        return w.Build();
    }
    void WriteGroupFile(const std::vector<uint8_t>& bytes, int group = 1)
    {
        std::ofstream f(m_dir / ("audiogroup" + std::to_string(group) + ".dat"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> GoodGroupFile() { return BuildAudioGroupFile({Wave8(8000, 400), Wave8(8000, 1600)}); }
    void Start(CLoadedArchive& archive)
    {
        ASSERT_TRUE(archive.result) << archive.debug.text;
        Audio_Init();
        Audio_PrepareSounds();
    }
    void Frame()
    {
        Audio_Tick();
        AsyncRequests_Pump();
    }
    // Frames until the group is loaded (the loader is a real thread).
    bool FramesUntilLoaded(int group)
    {
        for (int i = 0; i < 2000; ++i) {
            Frame();
            if (AudioGroup_IsLoaded(group)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    fs::path m_dir;
    std::string m_oldGamePath;
    CAudioEventRecorder m_recorder;
};

} // namespace

TEST_F(AudioGroupTest, GroupZeroIsAlwaysLoadedAndOtherIdsAreRefused)
{
    CLoadedArchive a(Archive());
    Start(a);
    WriteGroupFile(GoodGroupFile());
    EXPECT_FALSE(AudioGroup_LoadGroup(0));
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_LoadProgress(0), 100);
    for (int32_t id : {-1, 3, 1000}) {
        EXPECT_FALSE(AudioGroup_LoadGroup(id)) << id;
        EXPECT_FALSE(AudioGroup_IsLoaded(id)) << id;
        EXPECT_EQ(AudioGroup_LoadProgress(id), 0) << id;
        EXPECT_FALSE(AudioGroup_Unload(id)) << id;
    }
    // A group without sounds has nothing to load; an unloaded one nothing to unload.
    WriteGroupFile(GoodGroupFile(), 2);
    EXPECT_FALSE(AudioGroup_LoadGroup(2));
    EXPECT_FALSE(AudioGroup_Unload(1));
    EXPECT_STREQ(AudioGroup_GetName(1), "grp_music");
    EXPECT_STREQ(AudioGroup_GetName(7), "<undefined>");
}

// The whole life of a group: refused plays while loading, one load event the
// frame after the loader ends, plays once loaded, and an unload that waits for
// its fading voice.
TEST_F(AudioGroupTest, LoadPlayAndUnloadAfterTheVoiceFades)
{
    CLoadedArchive a(Archive());
    Start(a);
    WriteGroupFile(GoodGroupFile());
    const int32_t soundA = Audio_FindSound("snd_a");
    ASSERT_EQ(soundA, 1);
    EXPECT_LE(Audio_GetSound(soundA)->alBuffer, 0);

    CConsoleCapture console;
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_LOADING);
    EXPECT_FALSE(AudioGroup_LoadGroup(1)); // loading
    EXPECT_EQ(Audio_PlaySimpleSound(soundA, 1.0f, 0), -1);
    EXPECT_NE(console.Text().find("snd_a: Audio Group 1 is not loaded\n"), std::string::npos) << console.Text();
    EXPECT_TRUE(LoadEvents().empty());

    ASSERT_TRUE(FramesUntilLoaded(1));
    EXPECT_EQ(AudioGroup_LoadProgress(1), 100);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(LoadEvents().size(), 1u);
    EXPECT_EQ(LoadEvents()[0].fields["type"], "audiogroup_load");
    EXPECT_EQ(LoadEvents()[0].fields["group_id"], "1");
    EXPECT_NE(console.Text().find("Audio group 1 -> Loading...\n"), std::string::npos);
    EXPECT_NE(console.Text().find("Audio group 1 -> Loaded\n"), std::string::npos);
    EXPECT_FALSE(AudioGroup_LoadGroup(1)); // loaded
    EXPECT_GT(Audio_GetSound(soundA)->alBuffer, 0);
    EXPECT_FLOAT_EQ(Audio_GetLength(Audio_FindSound("snd_b")), 0.2f);

    const int32_t voice = Audio_PlaySimpleSound(soundA, 1.0f, 1);
    ASSERT_GE(voice, kAudioFirstVoiceId);
    const int32_t other = Audio_PlaySimpleSound(Audio_FindSound("snd_main"), 1.0f, 1);
    ASSERT_TRUE(AudioGroup_Unload(1));
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADING);
    for (AudioVoice* v : Audio_Voices())
        if (v->voiceId == voice) {
            EXPECT_EQ(v->gain, 0.0f); // silenced at once, released two frames on
        }
    Frame();
    Frame(); // the soft stop releases the voice in this frame
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADING);
    Frame();
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADED);
    EXPECT_FALSE(AudioGroup_IsLoaded(1));
    EXPECT_EQ(Audio_GetSound(soundA)->alBuffer, -1);
    EXPECT_EQ(Audio_GetSound(soundA)->entry, nullptr);
    EXPECT_TRUE(Audio_IsPlaying(other)); // group 0 plays on

    // It loads again, with a second event.
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(FramesUntilLoaded(1));
    Frame();
    EXPECT_EQ(LoadEvents().size(), 2u);
}

// Waiting on something that is not a voice (a sync-group track) holding
// one of the group's sounds keeps its file.
TEST_F(AudioGroupTest, UnloadWaitsWhileATrackHoldsASound)
{
    CLoadedArchive a(Archive());
    Start(a);
    WriteGroupFile(GoodGroupFile());
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(FramesUntilLoaded(1));
    static const SoundAsset* s_held;
    s_held = Audio_GetSound(2);
    AudioGroup_SetSoundHeldQuery([](const SoundAsset* sound) { return sound == s_held; });
    ASSERT_TRUE(AudioGroup_Unload(1));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADING);
    s_held = nullptr;
    Frame();
    AudioGroup_SetSoundHeldQuery(nullptr);
    EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADED);
}

// Damaged group files: refused whole ones leave the group unloaded with the
// message; bad entries inside a good container leave only those sounds
// without data, and the group still loads.
TEST_F(AudioGroupTest, DamagedGroupFiles)
{
    CLoadedArchive a(Archive());
    Start(a);
    std::vector<uint8_t> good = GoodGroupFile();
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> v = good;
        std::memcpy(v.data() + at, &value, 4);
        return v;
    };
    std::vector<uint8_t> notAudo = good;
    std::memcpy(notAudo.data() + 8, "SOND", 4);
    struct Refused {
        const char* what;
        std::optional<std::vector<uint8_t>> file;
        const char* message;
    } refused[] = {
        {"missing", std::nullopt, "Failed to load audiogroup1.dat\n"},
        {"first chunk not AUDO", notAudo, "Format error loading audiogroup1.dat\n"},
        {"empty AUDO", patched(12, 0), "Format error loading audiogroup1.dat\n"},
        {"AUDO past the file", patched(12, uint32_t(good.size())), "Format error loading audiogroup1.dat\n"},
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 12),
         "Format error loading audiogroup1.dat\n"},
    };
    for (const Refused& r : refused) {
        fs::remove(m_dir / "audiogroup1.dat");
        if (r.file) WriteGroupFile(*r.file);
        CConsoleCapture console;
        EXPECT_FALSE(AudioGroup_LoadGroup(1)) << r.what;
        EXPECT_NE(console.Text().find(r.message), std::string::npos) << r.what << ": " << console.Text();
        EXPECT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADED) << r.what;
        EXPECT_EQ(AudioGroup_LoadProgress(1), 0) << r.what;
    }

    struct Loaded {
        const char* what;
        std::vector<uint8_t> file;
        bool aHasData, bHasData;
    } loaded[] = {
        {"entry count past the chunk", patched(16, 0x40000000u), false, false},
        {"second entry outside the file", patched(24, 0xFFFFFFF0u), true, false},
        {"first entry's length past the chunk", patched(good[20] | good[21] << 8, 0x7FFFFFFFu), false, true},
    };
    for (const Loaded& l : loaded) {
        WriteGroupFile(l.file);
        ASSERT_TRUE(AudioGroup_LoadGroup(1)) << l.what;
        ASSERT_TRUE(FramesUntilLoaded(1)) << l.what;
        EXPECT_EQ(Audio_GetSound(1)->alBuffer > 0, l.aHasData) << l.what;
        EXPECT_EQ(Audio_GetSound(2)->alBuffer > 0, l.bHasData) << l.what;
        ASSERT_TRUE(AudioGroup_Unload(1));
        Frame();
        ASSERT_EQ(AudioGroup_GetState(1), AUDIOGROUP_UNLOADED) << l.what;
    }
}

// Group-wide calls touch only the group's own sounds.
TEST_F(AudioGroupTest, StopAllAndGainActOnTheGroupsSoundsOnly)
{
    CLoadedArchive a(Archive());
    Start(a);
    WriteGroupFile(GoodGroupFile());
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(FramesUntilLoaded(1));
    const int32_t main = Audio_PlaySimpleSound(0, 1.0f, 1);
    const int32_t music = Audio_PlaySimpleSound(1, 1.0f, 1);
    Audio_SetGroupGain(1, 0.25f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(1), 0.25f);
    EXPECT_FLOAT_EQ(Audio_GetGain(2), 0.25f);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 1.0f);
    Audio_StopGroup(1);
    EXPECT_EQ(Audio_FindVoice(music), nullptr); // stopping
    EXPECT_NE(Audio_FindVoice(main), nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(Audio_IsPlaying(music));
    EXPECT_TRUE(Audio_IsPlaying(main));
    EXPECT_TRUE(AudioGroup_IsLoaded(1)); // stopping is not unloading
}

}  // namespace AudioGroup_test

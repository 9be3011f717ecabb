// Streams, sync groups and recorders of the audio system over written
// archives. The context runs on a null device whose clock never moves; the
// stream manager's threads run for real, so a test waits for what they do.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Host/Host_AudioCapture.h"
#include "IO/AsyncRequest.h"
#include "IO/Runner_Directories.h"
#include "Option/GameOptions.h"
#include "Platform/SharedString.h"
#include "Option/Switches.h"
#include "Run/ArchiveTestUtil.h"
#include "Sound/Audio.h"
#include "Sound/Audio_Streams.h"
#include "Sound/Audio_System.h"
#include "Sound/OggAudio.h"
#include "Sound/OggFixture.h"
#include "Sound/SoundTestUtil.h"
#include "Sound/WaveImage.h"

namespace AudioStreams_test {

using namespace archive;

namespace {

// The size is in bytes, two to a sample: 4410 at 22050 Hz is 2205 samples, or 0.1 s.
std::vector<uint8_t> Wave16Mono(uint32_t rate, uint32_t dataBytes) { return WaveImage(1, rate, 16, dataBytes); }

// audoIndex is the entry's place in the list given to WriteAudio, so the two lists have to be kept
// in step.
SoundDesc Sound(const std::string& name, uint32_t kind, int32_t audoIndex)
{
    SoundDesc d;
    d.name = name;
    d.kind = kind;
    d.audoIndex = audoIndex;
    return d;
}

// A plain WAVE (id 0) and a compressed Ogg (id 1) on the audio system.
std::vector<uint8_t> StreamArchive()
{
    OptionsDesc o;
    // Without this flag the new audio system stays off and no sound would play.
    o.flags |= Option_NewAudio;
    CArchiveWriter w = MinimalArchive({}, o);
    // A sound's id is its place in this list. Kind 101 decodes as neither streamed nor compressed,
    // 102 as compressed only, which is what the sync group test tells apart.
    WriteSounds(w, {Sound("snd_wave", 101, 0), Sound("snd_ogg", 102, 1)});
    WriteAudio(w, {Wave16Mono(22050, 4410), ReadOggFixture("mono_22050.ogg")});
    return w.Build();
}

// Polls until the condition holds, ticking the audio frame; false after 5 s.
template <typename F>
bool TickUntil(F condition)
{
    // 500 rounds of 10 ms make the 5 s. The tick comes before the check, so the condition sees at
    // least one frame's update, and work counted in frames moves on along with the threads.
    for (int i = 0; i < 500; ++i) {
        Audio_Tick();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class AudioStreamTest : public ALTest {
protected:
    void SetUp() override
    {
        ALTest::SetUp();
        namespace fs = std::filesystem;
        // The folder carries the running test's name, so tests do not see each other's files;
        // clearing it first drops what an aborted run left behind.
        m_save = fs::path(::testing::TempDir()) /
                 (std::string("brantle_streams_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        Runner_SetSaveDirectory(m_save.string() + "/");
    }
    void TearDown() override
    {
        // The reset comes first, while the base fixture is still up and before the folder holding
        // the stream files is deleted.
        Audio_Reset();
        Runner_SetSaveDirectory("");
        std::filesystem::remove_all(m_save);
        ALTest::TearDown();
    }
    void Start(CLoadedArchive& archive)
    {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void. After
        // a failed load the system is not started, though the calling test runs on.
        ASSERT_TRUE(archive.result) << archive.debug.text;
        Audio_Init();
        Audio_PrepareSounds();
    }
    void SaveFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps the bytes unchanged on every platform. The file is closed when f
        // leaves scope, so it is complete by the time a stream opens it.
        std::ofstream f(m_save / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path m_save;
};

} // namespace

// Ids from 300000; a destroyed stream answers 1 again until the next frame's
// update frees its slot, which the next stream then takes.
TEST_F(AudioStreamTest, StreamIdsSurviveTheirDestroyUntilTheNextFrame)
{
    CLoadedArchive a(StreamArchive());
    Start(a);
    SaveFile("music.ogg", ReadOggFixture("mono_22050.ogg"));
    CConsoleCapture console;
    // A failed create takes no slot: the first good one below still gets 300000.
    EXPECT_EQ(Audio_CreateStream("missing.ogg"), -1);
    EXPECT_NE(console.Text().find("audio_create_stream : could not file file 'missing.ogg'\n"), std::string::npos);
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300000);
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300001);
    EXPECT_NE(console.Text().find("create stream 300001\n"), std::string::npos);
    ASSERT_NE(Audio_GetSound(300000), nullptr);
    EXPECT_TRUE(Audio_GetSound(300000)->streamedFromFile);

    EXPECT_EQ(Audio_DestroyStream(300000), 1);
    // The repeated destroy still answers 1, although the lookup below already finds no sound under
    // that id.
    EXPECT_EQ(Audio_DestroyStream(300000), 1);
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
    EXPECT_EQ(Audio_DestroyStream(5), -1);
    EXPECT_NE(console.Text().find("audio_destroy_stream : Invalid stream id: 5\n"), std::string::npos);
    // 5 lies below the stream ids, while 300007 lies among them but was never created; both answer
    // -1.
    EXPECT_EQ(Audio_DestroyStream(300007), -1);
    // This frame frees the slot, so the same destroy call turns from 1 to -1 and the next stream
    // takes 300000 again. Stream 300001 keeps its id and sound throughout.
    Audio_Tick();
    EXPECT_EQ(Audio_DestroyStream(300000), -1);
    EXPECT_EQ(Audio_CreateStream("music.ogg"), 300000);
    EXPECT_NE(Audio_GetSound(300001), nullptr);
}

// A stream plays on a voice fed by a streaming thread; destroyed while it
// plays, its record stays until the channel has let it go.
TEST_F(AudioStreamTest, AStreamPlaysThroughTheStreamManagerAndIsFreedAfterItsChannelStops)
{
    CLoadedArchive a(StreamArchive());
    Start(a);
    SaveFile("music.ogg", ReadOggFixture("stereo_44100.ogg"));
    const int32_t stream = Audio_CreateStream("music.ogg");
    ASSERT_EQ(stream, 300000);
    const int32_t voice = Audio_PlaySimpleSound(stream, 1.0f, 1);
    // This must be fatal: the voice is looked up and dereferenced below to find its source.
    ASSERT_GE(voice, kAudioFirstVoiceId);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_TRUE(Audio_IsPlaying(stream));
    const ALuint source = Audio_SourceId(Audio_FindVoice(voice)->sourceIndex);
    // Another thread fills the queue, so the count is polled. Buffers can be queued even though
    // the device's clock stands still.
    EXPECT_TRUE(TickUntil([&] {
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        return queued > 0;
    })) << "the streaming thread never queued decoded audio";
    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    // The stream stops counting as playing at once, before its channel is released.
    EXPECT_FALSE(Audio_IsPlaying(stream));
    // The probe is itself a destroy call. Repeating it does no harm: it answers 1 while the record
    // remains and -1 once it is freed.
    EXPECT_TRUE(TickUntil([&] { return Audio_DestroyStream(stream) == -1; }));
    // Only one voice was started, so entry 0 is the stream's.
    EXPECT_TRUE(TickUntil([&] { return !Audio_Voices()[0]->active; }));
}

TEST_F(AudioStreamTest, SyncGroupsTakeCompressedSoundsAsTracksWithoutVoices)
{
    CLoadedArchive a(StreamArchive());
    Start(a);
    CConsoleCapture console;
    const int32_t group = Audio_CreateSyncGroup(0);
    ASSERT_EQ(group, 0);
    // Sound 0 is the plain WAVE, and 9 is no sound at all; each is refused with its own message.
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), -1);
    EXPECT_NE(console.Text().find("Error: cannot play uncompressed sounds in a sync group\n"), std::string::npos);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 9), -1);
    EXPECT_NE(console.Text().find("Error: no sound exists for soundid 9\n"), std::string::npos);
    // The result is the track's index. The two refusals above used none up, and the same sound may
    // be added twice, each time as a track of its own.
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 1);
    EXPECT_TRUE(Audio_Voices().empty());
    EXPECT_TRUE(Audio_SyncGroupHoldsSound(Audio_GetSound(1)));
    EXPECT_FALSE(Audio_SyncGroupHoldsSound(Audio_GetSound(0)));

    // Adding tracks does not start the group; only the start call does.
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(group));
    Audio_StartSyncGroup(group);
    EXPECT_TRUE(Audio_IsSyncGroupPlaying(group));
    // The position is polled because it need not have left zero when the start call returns.
    EXPECT_TRUE(TickUntil([&] { return Audio_GetSyncGroupTrackPos(group) > 0.0; }));
    Audio_PauseSyncGroup(group);
    Audio_ResumeSyncGroup(group);
    Audio_StopSyncGroup(group);
    EXPECT_FALSE(Audio_IsSyncGroupPlaying(group));
    // A stopped group may start again: its tracks still hold the sound.
    EXPECT_TRUE(Audio_SyncGroupHoldsSound(Audio_GetSound(1)));
    Audio_DestroySyncGroup(group);
    // Destroying the group, unlike stopping it, lets go of its sounds; the position then reads
    // -1.0.
    EXPECT_FALSE(Audio_SyncGroupHoldsSound(Audio_GetSound(1)));
    EXPECT_EQ(Audio_GetSyncGroupTrackPos(group), -1.0);
    // A group's id is free again at once, whereas a stream's id has to wait for a frame.
    EXPECT_EQ(Audio_CreateSyncGroup(1), 0);
}

namespace {

// A capture host whose one device returns the samples the test gives it.
class CCaptureTwin final : public IAudioCapture {
public:
    std::vector<std::string> DeviceNames() override { return {"Twin Microphone"}; }
    int Open(const char* name, int rate, int maxSamples) override
    {
        opened = std::string(name) + " " + std::to_string(rate) + " " + std::to_string(maxSamples);
        // The handle differs from the recorder's index, 0. The other methods ignore it, as there
        // is one device.
        return 7;
    }
    void Start(int) override { started = true; }
    void Stop(int) override { started = false; }
    void Close(int) override { ++closes; }
    int Available(int) override { return int(pending.size()); }
    int Read(int, int16_t* out, int samples) override
    {
        // A read hands over at most what is pending and erases it, so Available then reports the
        // rest: asking for 32,000 of 40,000 leaves 8,000.
        const int n = samples < int(pending.size()) ? samples : int(pending.size());
        std::memcpy(out, pending.data(), size_t(n) * 2);
        pending.erase(pending.begin(), pending.begin() + n);
        return n;
    }
    std::vector<int16_t> pending;
    std::string opened;
    bool started = false;
    // A count rather than a flag, so that closing twice would show.
    int closes = 0;
};

// fields holds the event map's numeric values by key, plus "first" and "used", which
// TakeRecordings adds from the buffer.
struct PostedRecording {
    int bufferId = -1;
    std::map<std::string, double> fields;
};

// The recording events waiting on the request list (taken off it).
std::vector<PostedRecording> TakeRecordings()
{
    std::vector<PostedRecording> out;
    for (HTTP_REQ_CONTEXT* r = AsyncRequest_Head(); r;) {
        // The next link is read before r can be removed from the list.
        HTTP_REQ_CONTEXT* next = r->next;
        auto* data = static_cast<AsyncEventData*>(r->userData);
        // Requests without data or of another subtype stay on the list.
        if (data && data->subtype == 73) {
            PostedRecording p;
            p.bufferId = data->bufferId;
            CDS_KeyMap* map = DsMap_Get(data->mapId);
            for (KeyMapNode* n = map ? map->FirstNode() : nullptr; n; n = map->NextNode(n))
                p.fields[n->entry.key.pStr->Text()] = n->entry.value.val;
            // The first sample and the used size are copied out here, so a test can check the
            // buffer's contents without holding it.
            if (IBuffer* b = Buffer_Get(p.bufferId)) {
                p.fields["first"] = reinterpret_cast<int16_t*>(b->GetData())[0];
                p.fields["used"] = b->UsedSize();
            }
            out.push_back(p);
            // Taking the event off means the next call returns only what was posted since.
            AsyncRequest_Remove(r);
        }
        r = next;
    }
    return out;
}

} // namespace

TEST_F(AudioStreamTest, WithoutACaptureDeviceEveryRecordingCallFailsWithItsMessage)
{
    CLoadedArchive a(StreamArchive());
    Start(a);
    // The switches outlive this test, so the old value is put back at the end.
    const bool headless = Switches_Get().headless;
    Switches_Get().headless = true;
    CConsoleCapture console;
    EXPECT_EQ(Audio_ListRecorders(), 0);
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_EQ(Audio_StartRecording(-1), -1);
    EXPECT_EQ(Audio_StartRecording(1), -1);
    EXPECT_EQ(Audio_GetRecorderInfo(0), -1);
    EXPECT_EQ(Audio_StopRecording(0), -1);
    // The whole text is compared, so listing recorders must print nothing. With no device, index 0
    // is still in range but not available, while -1 and 1 are out of range.
    EXPECT_EQ(console.Text(), "audio_start_recording: device 0 not available\n"
                              "audio_start_recording: device -1 out of range\n"
                              "audio_start_recording: device 1 out of range\n"
                              "audio_get_recorder_info: device 0 no longer attached\n"
                              "audio_stop_recording : recorder 0 is not currently recording\n");
    Switches_Get().headless = headless;
}

// More than 0.1 s of samples (1,600 at 16,000 Hz) goes out as one event
// whose buffer holds them; at most 32,000 samples per event.
TEST_F(AudioStreamTest, ARecorderPostsItsSamplesPastATenthOfASecond)
{
    CLoadedArchive a(StreamArchive());
    Start(a);
    CCaptureTwin twin;
    // The system is given a pointer to a local object, so it has to be cleared before the test
    // returns; TearDown resets the audio only after the twin is gone.
    AudioRecord_SetCapture(&twin);
    ASSERT_EQ(Audio_ListRecorders(), 1);
    const int32_t info = Audio_GetRecorderInfo(0);
    ASSERT_GE(info, 0);
    // The info comes as a map that the caller has to destroy.
    DsMap_Destroy(info);
    CConsoleCapture console;
    EXPECT_EQ(Audio_StartRecording(0), 0);
    // Room for 32,000 samples at 16,000 Hz is 2 s of sound.
    EXPECT_EQ(twin.opened, "Twin Microphone 16000 32000");
    EXPECT_TRUE(twin.started);
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_NE(console.Text().find("audio_start_recording: device 0 already recording\n"), std::string::npos);

    // Exactly 1,600 samples are not yet enough; they stay pending until one more arrives.
    twin.pending.assign(1600, 5);
    Audio_Tick();
    EXPECT_TRUE(TakeRecordings().empty());
    twin.pending.push_back(5);
    Audio_Tick();
    std::vector<PostedRecording> events = TakeRecordings();
    ASSERT_EQ(events.size(), 1u);
    // data_len counts bytes: 1,601 samples of two bytes make 3,202.
    EXPECT_EQ(events[0].fields["data_len"], 3202);
    EXPECT_EQ(events[0].fields["channel_index"], 0);
    EXPECT_EQ(events[0].fields["buffer_id"], events[0].bufferId);
    EXPECT_EQ(events[0].fields["first"], 5);
    EXPECT_EQ(events[0].fields["used"], 3202);
    EXPECT_TRUE(twin.pending.empty());

    // One tick posts one event even with more waiting: 32,000 of the 40,000 samples, or 64,000
    // bytes.
    twin.pending.assign(40000, 1);
    Audio_Tick();
    events = TakeRecordings();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["data_len"], 64000);

    EXPECT_EQ(Audio_StopRecording(0), 0);
    EXPECT_EQ(twin.closes, 1);
    // The first stop closed the device and ended the recording, so a second one fails.
    EXPECT_EQ(Audio_StopRecording(0), -1);
    AudioRecord_SetCapture(nullptr);
}

}  // namespace AudioStreams_test

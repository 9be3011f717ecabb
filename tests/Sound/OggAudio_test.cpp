// The stream manager, one worker pass at a time: streams end and free their
// voices, channels exist only for the sources the threads carry, and sync
// groups mix their tracks with ramped gains.
#include "Sound/OggAudio.h"
#include "Sound/OggFixture.h"
#include "Sound/SoundTestUtil.h"
#include "TestPaths.h"

namespace OggAudio_test {

namespace {

class CFakeEngine final : public IOggEngine {
public:
    explicit CFakeEngine(int sources)
    {
        ids.resize(static_cast<size_t>(sources));
        alGenSources(sources, ids.data());
        streaming.assign(static_cast<size_t>(sources), true);
    }
    int SourceCount() override { return static_cast<int>(ids.size()); }
    ALuint SourceId(int index) override { return ids[static_cast<size_t>(index)]; }
    int VoiceCount() override { return static_cast<int>(ids.size()); }
    bool VoiceStreaming(int index) override { return streaming[static_cast<size_t>(index)]; }
    void ReleaseVoice(int index) override
    {
        released.push_back(index);
        streaming[static_cast<size_t>(index)] = false;
    }
    int StreamSlotCount() override { return static_cast<int>(deleted.size()); }
    SoundAsset* DeletedStream(int slot) override { return deleted[static_cast<size_t>(slot)]; }
    void FreeStream(int slot) override
    {
        freed.push_back(slot);
        deleted[static_cast<size_t>(slot)] = nullptr;
    }

    std::vector<ALuint> ids;
    std::vector<bool> streaming;
    std::vector<int> released;
    std::vector<SoundAsset*> deleted;
    std::vector<int> freed;
};

} // namespace

TEST_F(ALTest, AOneShotStreamEndsAndItsVoiceIsReleased)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("snd_stream", bytes);
    CFakeEngine engine(4);
    COggAudio audio;
    audio.Init(4, 4, &engine, false);
    ASSERT_EQ(audio.PlaySound(2, &sound, false, 0.0f, 1, -1), 0);
    OggStreamThread& thread = audio.threads[2];
    SOggChannel* channel = audio.FindChannel(2, -1);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->busy);

    ASSERT_TRUE(thread.Pass());
    ALint state = 0;
    alGetSourcei(engine.ids[2], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));
    EXPECT_EQ(channel->state, 1);

    // One second of sound; each pass follows one mixed block.
    int frames = 0;
    for (; frames < 200 && engine.released.empty(); ++frames) {
        Mix(1600);
        thread.Pass();
        audio.Update();
    }
    EXPECT_EQ(engine.released, std::vector<int>{2});
    EXPECT_FALSE(channel->busy);
    EXPECT_EQ(channel->state, 0);
    EXPECT_GT(frames, 25); // it played its second out first
    audio.Shutdown();
}

// A thread carries many channels and few of them ever play: only a playing
// channel holds its decode block, and it gives it back on stopping, whether
// its sound ran out or a stop came; the next play takes a new one.
TEST_F(ALTest, OnlyAPlayingChannelHoldsADecodeBlock)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("snd_stream", bytes);
    CFakeEngine engine(8);
    engine.streaming.assign(8, false);
    engine.streaming[2] = true;
    COggAudio audio;
    audio.Init(1, 8, &engine, false);
    ASSERT_EQ(audio.PlaySound(2, &sound, false, 0.0f, 1, -1), 2);
    OggStreamThread& thread = audio.threads[0];
    ASSERT_EQ(thread.channelCount, 8);
    ASSERT_TRUE(thread.Pass());
    for (int i = 0; i < thread.channelCount; ++i) EXPECT_EQ(thread.channels[i].block != nullptr, i == 2) << i;

    SOggChannel& channel = thread.channels[2];
    for (int frames = 0; frames < 200 && engine.released.empty(); ++frames) {
        Mix(1600);
        thread.Pass();
        audio.Update();
    }
    ASSERT_EQ(engine.released, std::vector<int>{2});
    EXPECT_EQ(channel.block, nullptr);
    EXPECT_EQ(channel.halves[0], nullptr);

    // Played again, it streams as before; a stop ends it with its block gone.
    engine.streaming[2] = true;
    ASSERT_EQ(audio.PlaySound(2, &sound, true, 0.0f, 1, -1), 2);
    thread.Pass();
    ASSERT_NE(channel.block, nullptr);
    const ALBufferRec* first = AL_FindBuffer(context, channel.buffers[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data, channel.halves[0]);
    EXPECT_EQ(first->size, 0x4000);
    ALint state = 0;
    alGetSourcei(engine.ids[2], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));
    Mix(1600);
    audio.StopChannel(2);
    thread.Pass();
    EXPECT_EQ(channel.state, 0);
    EXPECT_EQ(channel.block, nullptr);
    ALint queued = -1;
    alGetSourcei(engine.ids[2], AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 0);
    audio.Shutdown();
}

TEST_F(ALTest, SourcesBeyondTheThreadsChannelsGetNoChannel)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("s", bytes);
    CFakeEngine engine(6); // three channels asked for: six sources
    COggAudio audio;
    audio.Init(4, 6, &engine, false); // four threads of one channel each
    EXPECT_EQ(audio.channelCount, 4);
    EXPECT_EQ(audio.PlaySound(3, &sound, false, 0.0f, 1, -1), 0);
    EXPECT_EQ(audio.PlaySound(4, &sound, false, 0.0f, 1, -1), -1);
    EXPECT_EQ(audio.PlaySound(5, &sound, false, 0.0f, 1, -1), -1);
    EXPECT_EQ(audio.FindChannel(5, -1), nullptr);
    audio.Shutdown();
}

TEST_F(ALTest, SyncGroupsRefuseA33rdTrackAndASecondPlay)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("s", bytes);
    CFakeEngine engine(128);
    COggAudio audio;
    audio.Init(4, 128, &engine, false);
    int index = audio.CreateSyncGroup(true);
    ASSERT_EQ(index, 0);
    OggSyncGroup* group = audio.Group(index);
    CConsoleCapture capture;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(audio.PlaySound(0, &sound, true, 0.0f, 1, index), i);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(audio.PlaySound(0, &sound, true, 0.0f, 1, index), -1);
    EXPECT_EQ(capture.Text(), "Too many sounds added to sync group, not adding this one.\n");
    EXPECT_EQ(group->trackCount, 32);

    // More channels per thread give a group more tracks.
    COggAudio wide;
    wide.Init(4, 256, &engine, false);
    int wideIndex = wide.CreateSyncGroup(true);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(wide.PlaySound(0, &sound, true, 0.0f, 1, wideIndex), i);
    EXPECT_EQ(wide.PlaySound(0, &sound, true, 0.0f, 1, wideIndex), -1);
    wide.Shutdown();
    capture.console.text.clear();

    audio.StartSyncGroup(index);
    ASSERT_TRUE(group->Pass());
    ALint state = 0;
    alGetSourcei(group->source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));
    audio.StartSyncGroup(index);
    group->Pass();
    capture.console.text.clear();
    audio.Update();
    EXPECT_EQ(capture.Text(), "(0): OggSyncThread already playing, ignoring new play request\n");
    EXPECT_TRUE(audio.IsSyncGroupPlaying(index));
    EXPECT_GE(audio.GetSyncGroupTrackPos(index), 0.0);
    EXPECT_EQ(audio.GetSyncGroupTrackPos(5), -1.0);
    audio.Shutdown();
}

TEST(OggSyncMix, TracksRampTheirGainAndSaturate)
{
    std::vector<int16_t> in(8192, 10000);
    std::vector<int16_t> out(8192, 0);
    OggSync_MixInto(out.data(), in.data(), 8192, 0.0f, 1.0f);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4096], 5000);

    std::vector<int16_t> loud(16, 20000);
    std::vector<int16_t> sum(16, 0);
    OggSync_MixInto(sum.data(), loud.data(), 16, 1.0f, 1.0f);
    OggSync_MixInto(sum.data(), loud.data(), 16, 1.0f, 1.0f);
    EXPECT_EQ(sum[3], 32767);
    std::vector<int16_t> quiet(16, -20000);
    std::vector<int16_t> low(16, 0);
    OggSync_MixInto(low.data(), quiet.data(), 16, 1.0f, 1.0f);
    OggSync_MixInto(low.data(), quiet.data(), 16, 1.0f, 1.0f);
    EXPECT_EQ(low[3], -32767);
}

TEST_F(ALTest, ADeletedStreamIsFreedOnlyOnceNothingDecodesIt)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("s", bytes);
    CFakeEngine engine(8);
    engine.streaming.assign(8, false);
    COggAudio audio;
    audio.Init(4, 8, &engine, false);
    int index = audio.CreateSyncGroup(false);
    audio.PlaySound(0, &sound, false, 0.0f, 1, index);
    audio.StartSyncGroup(index);
    audio.Group(index)->Pass();
    engine.deleted.push_back(&sound);
    audio.Update();
    EXPECT_TRUE(engine.freed.empty()); // a sync track still reads it

    audio.DestroySyncGroup(index);
    audio.Update();
    EXPECT_EQ(engine.freed, std::vector<int>{0});
    audio.Shutdown();
}

TEST_F(ALTest, StreamCommandsFollowTheChannelsState)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg"); // one second at 22,050 Hz
    SoundAsset sound = MemorySound("s", bytes);
    CFakeEngine engine(4);
    COggAudio audio;
    audio.Init(1, 4, &engine, false);
    OggStreamThread* thread = audio.GetThread(0, nullptr);
    ASSERT_NE(thread, nullptr);

    // A new play of a running stream restarts it at the offset.
    audio.PlaySound(0, &sound, false, 0.0f, 1, -1);
    thread->Pass();
    audio.PlaySound(0, &sound, false, 0.5f, 1, -1);
    thread->Pass();
    SOggChannel* channel = audio.FindChannel(0, -1);
    EXPECT_EQ(channel->state, 1);
    EXPECT_EQ(AL_FindBuffer(context, channel->buffers[0])->size, 0x4000);
    EXPECT_NEAR(AL_FindBuffer(context, channel->buffers[1])->size, (22050 - 11025 - 8192) * 2, 64);

    // A pause that comes before the thread took the play changes nothing.
    audio.PlaySound(1, &sound, false, 0.0f, 1, -1);
    audio.PauseChannel(1);
    thread->Pass();
    ALint state = 0;
    alGetSourcei(engine.ids[1], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));
    audio.PauseChannel(1);
    alGetSourcei(engine.ids[1], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PAUSED));
    audio.ResumeChannel(1);
    alGetSourcei(engine.ids[1], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, static_cast<ALint>(AL_PLAYING));

    // A looping stream never ends; a stop command ends it at once.
    audio.PlaySound(2, &sound, true, 0.0f, 1, -1);
    for (int i = 0; i < 100; ++i) {
        Mix(1600);
        thread->Pass();
    }
    EXPECT_TRUE(audio.FindChannel(2, -1)->busy);
    EXPECT_EQ(audio.FindChannel(2, -1)->state, 2);
    EXPECT_GE(audio.FindChannel(2, -1)->refillCount, 6); // three passes through the data
    audio.StopChannel(2);
    thread->Pass();
    EXPECT_FALSE(audio.FindChannel(2, -1)->busy);
    EXPECT_EQ(audio.FindChannel(2, -1)->state, 0);
    audio.Shutdown();
}

TEST_F(ALTest, StreamsFromFilesOpenTheirMappedPath)
{
    CFakeEngine engine(2);
    COggAudio audio;
    audio.Init(1, 2, &engine, false);
    std::string path = std::string(BRANTLE_TEST_DATA) + "/ogg/stereo_44100.ogg";
    SoundAsset file;
    file.name = "snd_file";
    file.streamedFromFile = true;
    file.mappedPath = path.data();
    OggChannel_ReadInfo(&file);
    EXPECT_EQ(file.channels, 2);
    EXPECT_FLOAT_EQ(file.lengthSeconds, 0.5f);
    ASSERT_EQ(audio.PlaySound(0, &file, false, 0.0f, 1, -1), 0);
    audio.threads[0].Pass();
    EXPECT_EQ(AL_FindBuffer(context, audio.FindChannel(0, -1)->buffers[0])->format, AL_FORMAT_STEREO16);

    std::string missingPath = std::string(BRANTLE_TEST_DATA) + "/ogg/missing.ogg";
    SoundAsset missing;
    missing.name = "snd_missing";
    missing.streamedFromFile = true;
    missing.mappedPath = missingPath.data();
    audio.PlaySound(1, &missing, false, 0.0f, 1, -1);
    audio.threads[0].Pass();
    EXPECT_FALSE(audio.FindChannel(1, -1)->busy);
    CConsoleCapture capture;
    audio.Update();
    EXPECT_EQ(capture.Text(), "(0): Could not open Ogg file " + missingPath + "\n");

    SoundAsset unmapped;
    unmapped.name = "snd_unmapped";
    unmapped.streamedFromFile = true;
    EXPECT_EQ(audio.PlaySound(1, &unmapped, false, 0.0f, 1, -1), -1);
    EXPECT_EQ(capture.Text().substr(capture.Text().find('\n') + 1),
              "COggAudio::PlaySound- could not find audio file for sound snd_unmapped\n");
    audio.Shutdown();
}

TEST_F(ALTest, RealThreadsStartStreamsAndStopCleanly)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("s", bytes);
    CFakeEngine engine(4);
    COggAudio audio;
    audio.Init(2, 4, &engine, true);
    audio.PlaySound(0, &sound, true, 0.0f, 1, -1);
    audio.PlaySound(3, &sound, true, 0.0f, 1, -1);
    int group = audio.CreateSyncGroup(true);
    audio.PlaySound(0, &sound, true, 0.0f, 1, group);
    audio.StartSyncGroup(group);
    auto playing = [](ALuint id) {
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        return state == static_cast<ALint>(AL_PLAYING);
    };
    // The workers take the commands within a pass or two; wait without a time limit of our own.
    for (int i = 0; i < 10000 && !(playing(engine.ids[0]) && playing(engine.ids[3]) &&
                                   playing(audio.Group(group)->source));
         ++i) {
        Thread_Sleep(1);
    }
    EXPECT_TRUE(playing(engine.ids[0]));
    EXPECT_TRUE(playing(engine.ids[3]));
    EXPECT_TRUE(playing(audio.Group(group)->source));
    for (int i = 0; i < 20; ++i) Mix(1600); // the workers refill meanwhile
    audio.Shutdown();
    EXPECT_FALSE(playing(engine.ids[0]));
    EXPECT_EQ(audio.threads, nullptr);
}

TEST_F(ALTest, ASilentSyncTrackIsNotDecodedUntilItsGainRises)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset loud = MemorySound("loud", bytes);
    SoundAsset quiet = MemorySound("quiet", bytes);
    quiet.gain = 0.0f;
    CFakeEngine engine(4);
    COggAudio audio;
    audio.Init(1, 4, &engine, false);
    int index = audio.CreateSyncGroup(true);
    OggSyncGroup* group = audio.Group(index);
    audio.PlaySound(0, &loud, true, 0.0f, 1, index);
    audio.PlaySound(0, &quiet, true, 0.0f, 1, index);
    audio.StartSyncGroup(index);
    group->Pass();
    for (int i = 0; i < 30; ++i) {
        Mix(1600);
        group->Pass();
    }
    EXPECT_GT(group->tracks[0].refillCount, 0);
    EXPECT_EQ(group->tracks[1].refillCount, 0);

    quiet.gain = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Mix(1600);
        group->Pass();
    }
    EXPECT_GT(group->tracks[1].refillCount, 0);
    // It rejoined at the group's place in its own length, not at its start.
    EXPECT_EQ(ov_pcm_tell(&group->tracks[1].file), ov_pcm_tell(&group->tracks[0].file));
    EXPECT_FLOAT_EQ(group->tracks[1].groupGain, 1.0f);
    audio.Shutdown();
}

// A looping stream heard through the mixer: on a mono device at the sound's
// own rate every output sample is a decoded sample, and the output runs on
// from the sound's last sample into its first, loop after loop, with nothing
// left out, repeated or put between.
TEST_F(ALTest, ALoopingStreamRunsOnSampleForSampleAcrossItsLoopPoints)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg"); // one second
    SoundAsset sound = MemorySound("s", bytes);
    UseFormat(AL_FORMAT_MONO16);
    device->frequency = 22050;
    const ALuint whole = DecompressOgg(&sound);
    const ALBufferRec* decoded = AL_FindBuffer(context, whole);
    ASSERT_NE(decoded, nullptr);
    const auto* reference = static_cast<const int16_t*>(decoded->data);
    const size_t length = static_cast<size_t>(decoded->frameCount);
    ASSERT_GT(length, 20000u);

    CFakeEngine engine(1);
    COggAudio audio;
    audio.Init(1, 1, &engine, false);
    audio.PlaySound(0, &sound, true, 0.0f, 1, -1);
    OggStreamThread& thread = audio.threads[0];
    thread.Pass();
    // Blocks of a size that is no divisor of the sound's length, so that the
    // loop points fall at a different place in each block; the worker passes
    // once a block, as it does at the game's pace.
    std::vector<int16_t> heard;
    for (int block = 0; block < 60; ++block) {
        const std::vector<int16_t> out = Mix(1000);
        heard.insert(heard.end(), out.begin(), out.end());
        thread.Pass();
    }
    ASSERT_GE(heard.size(), 2 * length + 2 * 1000);
    // The play may begin a little into the first block.
    size_t start = 0;
    while (start < 1000 && heard[start] == 0) ++start;
    size_t first = 0;
    while (first < length && reference[first] == 0) ++first;
    ASSERT_LT(start, 1000u);
    ASSERT_GE(start, first);
    start -= first;
    size_t mismatches = 0, firstMismatch = 0;
    for (size_t i = start; i < heard.size(); ++i) {
        if (heard[i] == reference[(i - start) % length]) continue;
        if (mismatches++ == 0) firstMismatch = i - start;
    }
    EXPECT_EQ(mismatches, 0u) << "first difference " << firstMismatch << " samples in, "
                              << firstMismatch % length << " into loop " << firstMismatch / length;
    EXPECT_GE((heard.size() - start) / length, 2u) << "loop points crossed";
    alDeleteBuffers(1, &whole);
    audio.Shutdown();
}

}  // namespace OggAudio_test

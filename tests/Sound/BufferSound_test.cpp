// Buffer sounds and play queues over script buffers: creation checks, ids and
// slot reuse, lengths, queued buffers played on the null device's clock with
// their playback events, and a script buffer whose memory moves or goes away
// under a playing sound.
#include <climits>
#include <cstring>

#include "Buffer/Buffer_Table.h"
#include "Debug/Error_LastMessage.h"
#include "Option/GameOptions.h"
#include "Run/ArchiveTestUtil.h"
#include "Sound/AudioEventTestUtil.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"
#include "Sound/SoundTestUtil.h"

namespace BufferSound_test {

using namespace archive;

namespace {

constexpr int kU8 = 1, kS16 = 4;
constexpr int kMono = 0, kStereo = 1;

class BufferSoundTest : public ALTest {
protected:
    void SetUp() override
    {
        ALTest::SetUp();
        OptionsDesc options;
        options.flags |= Option_NewAudio;
        m_archive = std::make_unique<CLoadedArchive>(MinimalArchive({}, options).Build());
        ASSERT_TRUE(m_archive->result);
        Audio_Init();
        ASSERT_TRUE(Audio_InUse());
    }
    void TearDown() override
    {
        Audio_Reset();
        Buffer_DeleteAll();
        m_archive.reset();
        ALTest::TearDown();
    }
    // A grow buffer of size bytes, all of them used, filled with fill.
    int Buffer(int size, uint8_t fill = 0x40)
    {
        const int id = Buffer_Create(size, 1, 1);
        std::memset(Buffer_Get(id)->GetData(), fill, size_t(size));
        return id;
    }
    ALint AlBufferSize(int32_t soundId)
    {
        ALint size = -1;
        alGetBufferi(ALuint(Audio_GetSound(soundId)->alBuffer), AL_SIZE, &size);
        return size;
    }
    void Frame()
    {
        Audio_Tick();
        AsyncRequests_Pump();
    }
    std::unique_ptr<CLoadedArchive> m_archive;
};

std::vector<std::map<std::string, std::string>> PlaybackEvents()
{
    std::vector<std::map<std::string, std::string>> events;
    for (const CAudioEvent& e : AudioEvents())
        if (e.subtype == kAudioPlaybackEvent) events.push_back(e.fields);
    return events;
}

} // namespace

TEST_F(BufferSoundTest, CreationChecksFormatChannelsAndRange)
{
    const int thousand = Buffer(1000);
    const int empty = Buffer_Create(16, 1, 1);
    Buffer_Get(empty)->Resize(0);
    struct Case {
        const char* what;
        int buffer, format, offset, length, channels;
        int32_t bytes; // -1: refused
        const char* message;
    } cases[] = {
        {"whole buffer", thousand, kU8, 0, 0, kMono, 1000, nullptr},
        {"rest after the offset", thousand, kU8, 200, 0, kMono, 800, nullptr},
        {"offset and length", thousand, kS16, 200, 600, kStereo, 600, nullptr},
        {"negative offset starts at 0", thousand, kU8, -50, 0, kMono, 1000, nullptr},
        {"partial last frame dropped", thousand, kS16, 1, 0, kMono, 998, nullptr},
        {"past the end", thousand, kU8, 200, 900, kMono, -1,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 200 length 900"},
        {"offset + length wraps in 32 bits", thousand, kU8, INT_MAX, 1, kMono, -1, "not enough data"},
        {"negative length", thousand, kU8, 0, -10, kMono, -1, "not enough data"},
        {"format 2", thousand, 2, 0, 0, kMono, -1,
         "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)"},
        {"channels 3", thousand, kU8, 0, 0, 3, -1,
         "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
        {"no such buffer", 77, kU8, 0, 0, kMono, -1, "audio_create_buffer_sound: Invalid buffer id: 77"},
        {"empty buffer", empty, kU8, 0, 0, kMono, -1, "not queueing data, buffer"},
    };
    for (const Case& c : cases) {
        CConsoleCapture console;
        Error_ClearLastRuntimeMessage();
        const int32_t id = Audio_CreateBufferSound(c.buffer, c.format, 44100, c.offset, c.length, c.channels);
        if (c.bytes < 0) {
            EXPECT_EQ(id, -1) << c.what;
            const std::string said = console.Text() + Error_LastRuntimeMessage();
            EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
            continue;
        }
        ASSERT_GE(id, kAudioBufferSoundBase) << c.what;
        EXPECT_EQ(AlBufferSize(id), c.bytes) << c.what;
        EXPECT_EQ(Audio_FreeBufferSound(id), 1) << c.what;
    }
    EXPECT_EQ(Buffer_Get(thousand)->m_audioUseCount, 0);
}

// Lengths follow each format's frame size; a rate out of range is clamped.
TEST_F(BufferSoundTest, LengthsFollowTheFormat)
{
    struct Case {
        int bytes, format, channels, rate;
        float seconds;
    } cases[] = {
        {88200, kS16, kMono, 44100, 1.0f},  {176400, kS16, kStereo, 44100, 1.0f}, {44100, kU8, kMono, 44100, 1.0f},
        {88200, kU8, kStereo, 44100, 1.0f}, {96000, kS16, 2, 96000, 1.0f},         {1000, kU8, kMono, 10, 1.0f},
    };
    for (const Case& c : cases) {
        const int32_t id = Audio_CreateBufferSound(Buffer(c.bytes), c.format, c.rate, 0, 0, c.channels);
        ASSERT_GE(id, kAudioBufferSoundBase);
        EXPECT_FLOAT_EQ(Audio_GetLength(id), c.seconds) << c.bytes << " " << c.format << " " << c.channels;
    }
}

TEST_F(BufferSoundTest, FirstIdsAndFreedSlotsAreReused)
{
    const int buffer = Buffer(100);
    EXPECT_EQ(Audio_CreatePlayQueue(kS16, 44100, kMono), kAudioQueueBase);
    EXPECT_EQ(Audio_CreatePlayQueue(kS16, 44100, kMono), kAudioQueueBase + 1);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kU8, 8000, 0, 0, kMono), kAudioBufferSoundBase);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kU8, 8000, 0, 0, kMono), kAudioBufferSoundBase + 1);
    EXPECT_EQ(Buffer_Get(buffer)->m_audioUseCount, 2);
    EXPECT_EQ(Audio_FreePlayQueue(kAudioQueueBase), 1);
    EXPECT_EQ(Audio_FreePlayQueue(kAudioQueueBase), 0);
    EXPECT_EQ(Audio_FreeBufferSound(kAudioBufferSoundBase), 1);
    EXPECT_EQ(Audio_FreeBufferSound(kAudioBufferSoundBase), 0);
    EXPECT_EQ(Audio_FreeBufferSound(kAudioBufferSoundBase + 99), 0);
    EXPECT_EQ(Audio_CreatePlayQueue(kU8, 8000, kStereo), kAudioQueueBase);
    EXPECT_EQ(Audio_CreateBufferSound(buffer, kU8, 8000, 0, 0, kMono), kAudioBufferSoundBase);
    // Records are found by id; they are not assets.
    EXPECT_NE(Audio_GetSound(kAudioBufferSoundBase), nullptr);
    EXPECT_TRUE(Audio_GetSound(kAudioQueueBase)->isQueue);
    EXPECT_FALSE(Audio_SoundExists(kAudioBufferSoundBase));
    // Refused queues.
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Audio_CreatePlayQueue(2, 8000, kMono), -1);
    EXPECT_NE(std::string(Error_LastRuntimeMessage()).find("unsupported format"), std::string::npos);
    EXPECT_EQ(Audio_CreatePlayQueue(kU8, 8000, 3), -1);
    EXPECT_NE(std::string(Error_LastRuntimeMessage()).find("channels should be"), std::string::npos);
}

// Two queued buffers played through post one event each with the shut-down
// flag 0, in order, and free their buffer sounds.
TEST_F(BufferSoundTest, PlayedQueueBuffersPostOneEventEach)
{
    CAudioEventRecorder recorder;
    const int first = Buffer(1600), second = Buffer(1600);
    const int32_t queue = Audio_CreatePlayQueue(kS16, 8000, kMono);
    const int32_t voice = Audio_QueueBufferSound(queue, first, 0, 0);
    ASSERT_GE(voice, kAudioFirstVoiceId);
    EXPECT_EQ(Audio_QueueBufferSound(queue, second, 0, 0), voice);
    EXPECT_EQ(Buffer_Get(first)->m_audioUseCount, 1);
    // A plain sound played meanwhile does not take the queue's voice.
    const int32_t player = Audio_PlaySimpleSound(queue, 1.0f, 0);
    ASSERT_GE(player, kAudioFirstVoiceId);
    EXPECT_EQ(Audio_PlaySimpleSound(queue, 1.0f, 0), -1); // already playing
    Frame();
    EXPECT_TRUE(PlaybackEvents().empty());

    device->BeginClock(0);
    device->Pump(1000000); // 0.2 s of queued audio, one second mixed
    Frame();
    const auto events = PlaybackEvents();
    ASSERT_EQ(events.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].at("queue_id"), std::to_string(queue));
        EXPECT_EQ(events[i].at("buffer_id"), std::to_string(i == 0 ? first : second));
        EXPECT_EQ(events[i].at("queue_shutdown"), "0");
    }
    EXPECT_EQ(Buffer_Get(first)->m_audioUseCount, 0);
    EXPECT_EQ(Audio_GetSound(kAudioBufferSoundBase), nullptr);
    Frame();
    EXPECT_EQ(PlaybackEvents().size(), 2u);
}

// Freeing a queue before its buffers are played posts the rest with the
// shut-down flag 1.
TEST_F(BufferSoundTest, FreeingAQueueEarlyPostsTheRestAsShutDown)
{
    CAudioEventRecorder recorder;
    const int first = Buffer(1600), second = Buffer(1600);
    const int32_t queue = Audio_CreatePlayQueue(kS16, 8000, kMono);
    Audio_QueueBufferSound(queue, first, 0, 0);
    Audio_QueueBufferSound(queue, second, 0, 0);
    ASSERT_GE(Audio_PlaySimpleSound(queue, 1.0f, 0), kAudioFirstVoiceId);
    device->BeginClock(0);
    device->Pump(134000); // the first buffer's 0.1 s and a little more
    Frame();
    ASSERT_EQ(PlaybackEvents().size(), 1u);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    Frame();
    const auto events = PlaybackEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("queue_shutdown"), "0");
    EXPECT_EQ(events[1].at("buffer_id"), std::to_string(second));
    EXPECT_EQ(events[1].at("queue_shutdown"), "1");
    EXPECT_EQ(Buffer_Get(second)->m_audioUseCount, 0);
    EXPECT_EQ(Audio_GetSound(queue), nullptr);
}

// A buffer sound plays the script buffer's memory in place: before that
// memory moves (resize) or is freed (delete) the sound's voices stop and the
// AL buffer lets go of it, and a deleted buffer's id is forgotten.
TEST_F(BufferSoundTest, MovingOrFreeingTheScriptBufferStopsItsSound)
{
    for (bool deleting : {false, true}) {
        const int buffer = Buffer(8000);
        const int32_t sound = Audio_CreateBufferSound(buffer, kU8, 8000, 0, 0, kMono);
        const int32_t voice = Audio_PlaySimpleSound(sound, 1.0f, 1);
        ASSERT_TRUE(Audio_IsPlaying(voice)) << deleting;
        if (deleting)
            Buffer_Delete(buffer);
        else
            ASSERT_GE(Buffer_Get(buffer)->Resize(64000), 0);
        EXPECT_FALSE(Audio_IsPlaying(voice)) << deleting;
        EXPECT_EQ(AlBufferSize(sound), 0) << deleting;
        device->BeginClock(0);
        device->Pump(200000); // mixes nothing from the old block
        EXPECT_EQ(Audio_GetSound(sound)->scriptBufferId, deleting ? -1 : buffer);
        // The slot of a deleted buffer is reused; freeing the sound leaves
        // the new buffer's count alone.
        const int next = Buffer(16);
        if (deleting) {
            EXPECT_EQ(next, buffer);
            Buffer_Get(next)->m_audioUseCount = 5;
        }
        EXPECT_EQ(Audio_FreeBufferSound(sound), 1);
        EXPECT_EQ(Buffer_Get(next)->m_audioUseCount, deleting ? 5 : 0);
        if (!deleting) {
            EXPECT_EQ(Buffer_Get(buffer)->m_audioUseCount, 0);
        }
        Buffer_Get(next)->m_audioUseCount = 0;
        Buffer_DeleteAll();
    }
}

// A queued buffer deleted before it is played is skipped by the mixer, and
// its playback event names no buffer.
TEST_F(BufferSoundTest, AQueuedBufferDeletedBeforeItPlaysIsSkipped)
{
    CAudioEventRecorder recorder;
    const int first = Buffer(1600), second = Buffer(1600);
    const int32_t queue = Audio_CreatePlayQueue(kS16, 8000, kMono);
    Audio_QueueBufferSound(queue, first, 0, 0);
    Audio_QueueBufferSound(queue, second, 0, 0);
    ASSERT_GE(Audio_PlaySimpleSound(queue, 1.0f, 0), kAudioFirstVoiceId);
    Buffer_Delete(second);
    device->BeginClock(0);
    device->Pump(1000000);
    Frame();
    const auto events = PlaybackEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("buffer_id"), std::to_string(first));
    EXPECT_EQ(events[1].at("buffer_id"), "-1");
}

}  // namespace BufferSound_test

// The stream manager: a few streaming threads that decode streamed sounds
// while they play, one channel per engine voice slot, and sync groups that
// decode several tracks in lockstep and mix them into one source so they stay
// sample-aligned. The main thread leaves commands in the channel records under
// the worker's lock; the worker carries them out within its next 16 ms pass.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/Mutex.h"
#include "Platform/Thread.h"
#include "Sound/Audio_Ogg.h"

// What the stream manager needs of the audio engine: its AL sources, its
// voices and its deleted streams. The audio engine provides it.
class IOggEngine {
public:
    virtual ~IOggEngine() = default;
    virtual int SourceCount() = 0;
    virtual ALuint SourceId(int sourceIndex) = 0;
    virtual int VoiceCount() = 0;
    // True when the voice on that source is active and plays a stream.
    virtual bool VoiceStreaming(int sourceIndex) = 0;
    virtual void ReleaseVoice(int sourceIndex) = 0;
    virtual int StreamSlotCount() = 0;
    // The stream sound in that slot when it is marked as deleted, else null.
    virtual SoundAsset* DeletedStream(int slot) = 0;
    virtual void FreeStream(int slot) = 0;
};

constexpr int kOggErrorCapacity = 2048;
constexpr uint8_t kOggCommandPlay = 1;
constexpr uint8_t kOggCommandLoop = 2;
constexpr uint8_t kOggCommandPaused = 4;
constexpr uint8_t kOggCommandStop = 8;
constexpr uint8_t kOggCommandOffset = 0x10;

// The parts a streaming thread and a sync group share: the error text, the
// quit request, the lock and the thread object.
class COggWorker : public COggErrorSink {
public:
    void ReportError(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    // Writes "(index): text" to the console when there is error text.
    void FlushErrors(int index);

    char errorText[kOggErrorCapacity] = {};
    bool hasError = false;
    bool quit = false;
    bool started = false;
    CMutex lock{"OggMutex"};
    CThread thread;
};

struct OggStreamThread : COggWorker {
    ~OggStreamThread() override;
    // runThread false leaves the passes to the caller (tests).
    bool Start(int threadIndex, int threadCount, int channelsPerThread, IOggEngine* engine, bool runThread = true);
    void Stop();
    void QueuePlay(int slot, SoundAsset* sound, bool loop, float offset, uint32_t mask);
    void QueueStop(int slot);
    void QueueSeek(int slot, float seconds);
    void SetPaused(int slot, bool paused);
    // One pass of the thread; false once the quit request is taken.
    bool Pass();
    // What the thread does on leaving: every running channel stops.
    void Leave();

    SOggChannel* channels = nullptr;
    int channelCount = 0;
    int firstSource = 0;
    uint8_t* snapshot = nullptr;
};

struct OggSyncGroup : COggWorker {
    ~OggSyncGroup() override;
    bool Start(int index, int threadCount, int capacity, bool looping, bool runThread = true);
    void Stop();
    // The track's index, or -1 when the group is full.
    int AddTrack(SoundAsset* sound, bool loop, float offset, uint32_t mask);
    void RequestPlay();
    void RequestStop();
    void RequestPause();
    void RequestResume();
    bool PollFinished();
    bool Pass();
    void Leave();

    bool OpenTracks();
    void MixNextHalf();
    void Refill();
    void StopSource();

    bool finished = false;
    SOggChannel* tracks = nullptr;
    int capacity = 0;
    int trackCount = 0;
    int tracksInUse = 0;
    int groupIndex = 0;
    int64_t framesQueued = 0;
    int64_t nextFrame = 0;
    int32_t restartCount = 0;
    uint8_t* snapshot = nullptr;
    bool stopRequest = false, playRequest = false, pauseRequest = false, resumeRequest = false;
    bool looping = false;
    bool playing = false;
    uint8_t* mixBlock = nullptr;
    int16_t* halves[2] = {nullptr, nullptr};
    ALuint buffers[2] = {0, 0};
    ALuint source = 0;
    int nextHalf = 0;
};

// Adds n 16-bit samples into out with a gain that moves from g0 to g1 over
// them, limiting each sum to +-32767.
void OggSync_MixInto(int16_t* out, const int16_t* in, int n, float g0, float g1);

class COggAudio {
public:
    ~COggAudio();
    void Init(int threads, int channels, IOggEngine* engine, bool runThreads = true);
    // The thread serving a source index, started on first use, and the slot
    // in it; null when none serves it.
    OggStreamThread* GetThread(int sourceIndex, int* slot);
    int PlaySound(int sourceIndex, SoundAsset* sound, bool loop, float offset, uint32_t mask, int group);
    void StopChannel(int sourceIndex);
    void SeekChannel(int sourceIndex, float seconds);
    void PauseChannel(int sourceIndex);
    void ResumeChannel(int sourceIndex);
    SOggChannel* FindChannel(int sourceIndex, int group);
    void GetSoundInfo(SoundAsset* sound);
    void Update();
    void Shutdown();

    int CreateSyncGroup(bool looping);
    void DestroySyncGroup(int index);
    void StartSyncGroup(int index);
    void StopSyncGroup(int index);
    void PauseSyncGroup(int index);
    void ResumeSyncGroup(int index);
    bool IsSyncGroupPlaying(int index);
    double GetSyncGroupTrackPos(int index);
    void SetSyncGroupDebug(int index);
    OggSyncGroup* Group(int index);

    OggStreamThread* threads = nullptr;
    int threadCount = 0;
    int channelCount = 0;
    int debugGroup = -1;
    std::vector<OggSyncGroup*> groups;
    IOggEngine* engine = nullptr;
    bool runThreads = true;
};

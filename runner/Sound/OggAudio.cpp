/*
 * Streams Ogg sounds on worker threads in two ways: one AL source per channel, each fed by two
 * decoded buffers, or several tracks mixed into one source so that they stay in step. Callers
 * write commands and requests under a worker's lock; the worker copies and clears them at the
 * start of each pass, roughly every 16 ms, then decodes outside the lock. The busy flag goes back
 * the other way, and Update uses it to release voices and free deleted sounds. Stopping a worker
 * raises quit, waits for the thread and then frees its memory.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Code/VM_Stack.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Sound/OggAudio.h"

namespace {

// Unlocks on every way out of a block, early returns included; a copy would unlock twice, so
// copying is off.
class CLockScope {
public:
    explicit CLockScope(CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CLockScope() { m_mutex.Unlock(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CMutex& m_mutex;
};

void SleepRest(int64_t passStart)
{
    // Passes are paced at about 16 ms: one that took 5 sleeps 11, and one that took 16 or more
    // goes straight on.
    int64_t tookMs = (Timer_GetMicroseconds() - passStart) / 1000;
    if (16 - tookMs > 0) Thread_Sleep(static_cast<int>(16 - tookMs));
}

int StreamThreadProc(CThread* thread)
{
    auto* worker = static_cast<OggStreamThread*>(thread->m_data);
    while (true) {
        int64_t start = Timer_GetMicroseconds();
        if (!worker->Pass()) break;
        SleepRest(start);
    }
    // The worker closes its own channels after its last pass, so no other thread has to touch a
    // decoder that is still in use.
    worker->Leave();
    return 0;
}

int SyncThreadProc(CThread* thread)
{
    auto* group = static_cast<OggSyncGroup*>(thread->m_data);
    while (true) {
        int64_t start = Timer_GetMicroseconds();
        if (!group->Pass()) break;
        SleepRest(start);
    }
    group->Leave();
    return 0;
}

// Call it with the worker's lock held. It replaces whatever command was waiting, and marks the
// channel busy at once, since Update could otherwise release the voice before the worker has
// picked the command up.
void SetCommandForPlay(SOggChannel* channel, SoundAsset* sound, bool loop, float offset, uint32_t mask)
{
    channel->command = loop ? (kOggCommandPlay | kOggCommandLoop) : kOggCommandPlay;
    if (offset > 0.0f) {
        channel->command |= kOggCommandOffset;
        channel->pendingOffset = offset;
    } else {
        channel->pendingOffset = 0.0f;
    }
    channel->pendingSound = sound;
    channel->pendingMask = mask;
    channel->busy = true;
    channel->refillCount = 0;
}

bool OpenChannelSound(SOggChannel* channel, COggErrorSink* errors)
{
    SoundAsset* sound = channel->sound;
    if (!sound) return false;
    if (sound->streamedFromFile) {
        if (!sound->mappedPath) {
            errors->ReportError("Could not open Ogg file %s\n", sound->name ? sound->name : "");
            return false;
        }
        return OggChannel_OpenFile(sound->mappedPath, channel, errors);
    }
    return OggChannel_OpenMemory(channel, errors);
}

// The source must be stopped first, for AL gives back played buffers alone, and a stop marks all
// of them played.
void UnqueueAll(ALuint source)
{
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint id = 0;
        alSourceUnqueueBuffers(source, 1, &id);
    }
}

ALint SourceState(ALuint source)
{
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Fills both buffers of a channel from its current place and queues them;
// false (the channel stopped and no longer busy) when nothing came.
bool FillAndQueue(OggStreamThread* thread, SOggChannel* channel)
{
    channel->nextHalf = 0;
    // State 2 means looping, 1 plays once, 3 means the decoder has run out while queued sound
    // still plays, and 0 is idle. StartChannel sets it before calling this, as it decides whether
    // the fill wraps round.
    bool loop = channel->state == 2;
    int first = OggChannel_Fill(channel, thread, channel->buffers[0], loop);
    if (first == 0) {
        OggChannel_Stop(channel);
        CLockScope lock(thread->lock);
        channel->busy = false;
        return false;
    }
    int second = OggChannel_Fill(channel, thread, channel->buffers[1], loop);
    // A very short sound may fit in the first buffer; then that one is queued alone, as the second
    // holds nothing of this sound.
    alSourceQueueBuffers(channel->sourceId, second > 0 ? 2 : 1, channel->buffers);
    return true;
}

void StartChannel(OggStreamThread* thread, SOggChannel* channel, bool loop, int offsetMs)
{
    if (!OpenChannelSound(channel, thread)) {
        CLockScope lock(thread->lock);
        channel->busy = false;
        return;
    }
    channel->state = loop ? 2 : 1;
    channel->refillCount = 0;
    // The source may still hold a buffer from an earlier sound, which has to go before a queue can
    // be built on it.
    alSourcei(channel->sourceId, AL_BUFFER, 0);
    if (ALenum e = alGetError()) thread->ReportError("AL Error %x detaching buffer", e);
    // Looping is done by the decoder. With AL's own looping the queued buffers would never count
    // as played, and no refill would come.
    alSourcei(channel->sourceId, AL_LOOPING, 0);
    if (ALenum e = alGetError()) thread->ReportError("AL Error %x set looping to false", e);
    if (offsetMs > 0) ov_time_seek(&channel->file, offsetMs);
    if (!FillAndQueue(thread, channel)) return;
    alContextListenerMask(channel->pendingMask);
    alSourcePlay(channel->sourceId);
}

void SeekRunning(OggStreamThread* thread, SOggChannel* channel, int offsetMs)
{
    if (channel->state == 0) return;
    // Remembered before the stop wipes it, so that a paused channel is paused again after the
    // seek.
    bool paused = SourceState(channel->sourceId) == static_cast<ALint>(AL_PAUSED);
    alSourceStop(channel->sourceId);
    UnqueueAll(channel->sourceId);
    channel->refillCount = 0;
    ov_time_seek(&channel->file, offsetMs);
    if (!FillAndQueue(thread, channel)) return;
    alSourcePlay(channel->sourceId);
    alSourcef(channel->sourceId, AL_SAMPLE_OFFSET, 0);
    if (paused) alSourcePause(channel->sourceId);
}

// Each played buffer is taken off, filled with the next piece and put back at the end of the
// queue. When the decoder has nothing left the buffer stays off and the state becomes 3; the
// channel ends once the source has played out the rest.
void RefillChannel(OggStreamThread* thread, SOggChannel* channel)
{
    ALint processed = 0;
    alGetSourcei(channel->sourceId, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint id = 0;
        alSourceUnqueueBuffers(channel->sourceId, 1, &id);
        if (id == 0) break;
        ++channel->refillCount;
        if (OggChannel_Fill(channel, thread, id, channel->state == 2) == 0) channel->state = 3;
        else alSourceQueueBuffers(channel->sourceId, 1, &id);
    }
    if (SourceState(channel->sourceId) == static_cast<ALint>(AL_STOPPED)) {
        if (channel->state == 3) {
            OggChannel_Stop(channel);
            CLockScope lock(thread->lock);
            channel->busy = false;
        } else {
            alSourcePlay(channel->sourceId); // ran dry: carry on
        }
    }
}
} // namespace

// Errors.

void COggWorker::ReportError(const char* format, ...)
{
    // One message is cut at 255 characters. Messages gather in errorText until FlushErrors prints
    // them, and what no longer fits is dropped.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CLockScope scope(lock);
    size_t used = std::strlen(errorText);
    size_t room = kOggErrorCapacity - 1 - used;
    std::strncat(errorText, text, room);
    hasError = true;
}

// Prints and clears what has gathered, so a worker's messages reach the console on the thread that
// calls Update, PollFinished or the group's Stop.
void COggWorker::FlushErrors(int index)
{
    CLockScope scope(lock);
    if (!hasError || errorText[0] == '\0') return;
    OutputConsoleOutput("(%d): %s", index, errorText);
    errorText[0] = '\0';
    hasError = false;
}

// Stream threads.

OggStreamThread::~OggStreamThread()
{
    Stop();
}

bool OggStreamThread::Start(int t, int n, int c, IOggEngine* engine, bool runThread)
{
    // Sources are dealt out in turn: thread 1 of 4 with 3 channels gets 1, 5 and 9, so the last
    // one, 1 + 4 * 2, must exist in the engine.
    if (!engine || c <= 0 || t + n * (c - 1) >= engine->SourceCount()) return false;
    channels = new SOggChannel[static_cast<size_t>(c)];
    channelCount = c;
    firstSource = t;
    for (int i = 0; i < c; ++i) {
        channels[i].Init(engine->SourceId(t + i * n));
        channels[i].sourceIndex = t + i * n;
    }
    // Eight bytes are set aside per channel; Pass uses the first, for the command.
    snapshot = static_cast<uint8_t*>(MM_Alloc(static_cast<size_t>(c) * 8, true));
    quit = false;
    if (runThread && !thread.Start(StreamThreadProc, this)) {
        OutputConsoleOutput("Error %d creating ogg thread\n", thread.m_lastError);
        // Everything is undone and started stays false, so a later GetThread can try again.
        delete[] channels;
        channels = nullptr;
        channelCount = 0;
        MemoryManager_Free(snapshot);
        snapshot = nullptr;
        return false;
    }
    started = true;
    return true;
}

void OggStreamThread::Stop()
{
    if (!started) return;
    {
        CLockScope scope(lock);
        quit = true;
    }
    // The lock is free again by now; the worker needs it to see quit, and joining while holding it
    // would hang. Without a thread the closing work is done here instead.
    if (thread.m_handle) thread.Join();
    else Leave();
    delete[] channels;
    channels = nullptr;
    channelCount = 0;
    if (snapshot) MemoryManager_Free(snapshot);
    snapshot = nullptr;
    started = false;
}

void OggStreamThread::QueuePlay(int slot, SoundAsset* sound, bool loop, float offset, uint32_t mask)
{
    if (slot < 0 || slot >= channelCount) return;
    CLockScope scope(lock);
    SetCommandForPlay(&channels[slot], sound, loop, offset, mask);
}

void OggStreamThread::QueueStop(int slot)
{
    if (slot < 0 || slot >= channelCount) return;
    CLockScope scope(lock);
    // Overwrites rather than adds, so a play that has not been picked up yet is dropped.
    channels[slot].command = kOggCommandStop;
}

void OggStreamThread::QueueSeek(int slot, float seconds)
{
    if (slot < 0 || slot >= channelCount) return;
    CLockScope scope(lock);
    // Added to what is waiting: a play not yet picked up then starts at the new place, and a
    // running channel jumps.
    channels[slot].command |= kOggCommandOffset;
    channels[slot].pendingOffset = seconds;
}

void OggStreamThread::SetPaused(int slot, bool paused)
{
    if (slot < 0 || slot >= channelCount) return;
    CLockScope scope(lock);
    if (paused) channels[slot].command |= kOggCommandPaused;
    else channels[slot].command &= static_cast<uint8_t>(~kOggCommandPaused);
}

// Commands are copied and cleared under the lock, then carried out without it, so slow file work
// does not hold up the callers. What arrives meanwhile waits for the next pass. False ends the
// thread.
bool OggStreamThread::Pass()
{
    {
        CLockScope scope(lock);
        if (quit) return false;
        for (int i = 0; i < channelCount; ++i) {
            SOggChannel& channel = channels[i];
            snapshot[i * 8] = channel.command;
            channel.sound = channel.pendingSound;
            channel.offsetMs = static_cast<int32_t>(channel.pendingOffset * 1000.0f);
            channel.command = 0;
        }
    }
    for (int i = 0; i < channelCount; ++i) {
        SOggChannel& channel = channels[i];
        uint8_t command = snapshot[i * 8];
        if (command == 0 && channel.state == 0) continue;
        if ((command & kOggCommandPlay) || command == kOggCommandStop) {
            OggChannel_Stop(&channel);
            if (command == kOggCommandStop) {
                CLockScope scope(lock);
                channel.busy = false;
            }
        }
        if (command != kOggCommandStop) {
            if (command & kOggCommandPlay) {
                StartChannel(this, &channel, (command & kOggCommandLoop) != 0,
                             (command & kOggCommandOffset) ? channel.offsetMs : 0);
            } else if (command & kOggCommandOffset) {
                SeekRunning(this, &channel, channel.offsetMs);
            }
        }
        if (channel.state != 0) RefillChannel(this, &channel);
    }
    return true;
}

void OggStreamThread::Leave()
{
    for (int i = 0; i < channelCount; ++i) {
        OggChannel_Stop(&channels[i]);
        CLockScope scope(lock);
        channels[i].busy = false;
    }
}

// Sync groups.

void OggSync_MixInto(int16_t* out, const int16_t* in, int n, float g0, float g1)
{
    for (int i = 0; i < n; ++i) {
        // The gain slides from g0 towards g1 so that a volume change does not click: with n 4,
        // from 0 to 1, the samples get 0, 0.25, 0.5 and 0.75, and the next block starts at 1.
        float g = g0 + (g1 - g0) * static_cast<float>(i) / static_cast<float>(n);
        int value = static_cast<int>(g * static_cast<float>(in[i])) + out[i];
        // Several tracks add up and may leave the 16-bit range: 30000 + 10000 is held to 32767
        // instead of wrapping to a negative value.
        if (value > 32767) value = 32767;
        if (value < -32767) value = -32767;
        out[i] = static_cast<int16_t>(value);
    }
}

OggSyncGroup::~OggSyncGroup()
{
    Stop();
}

bool OggSyncGroup::Start(int index, int, int trackCapacity, bool loop, bool runThread)
{
    groupIndex = index;
    looping = loop;
    capacity = trackCapacity > 0 ? trackCapacity : 1;
    // The 127 spare bytes allow rounding up to a multiple of 128: address 1000 becomes 1024. The
    // halves lie back to back, which the clearing in Pass relies on, and the block must be freed
    // by mixBlock, not by the aligned address.
    mixBlock = static_cast<uint8_t*>(MM_Alloc(2 * kOggHalfBytes + 127, true));
    auto aligned = (reinterpret_cast<uintptr_t>(mixBlock) + 127) & ~static_cast<uintptr_t>(127);
    halves[0] = reinterpret_cast<int16_t*>(aligned);
    halves[1] = reinterpret_cast<int16_t*>(aligned + kOggHalfBytes);
    alGenSources(1, &source);
    // Silent until Pass has started the source and raises this to 1.
    alSourcef(source, AL_GAIN, 0.0f);
    alGenBuffers(2, buffers);
    // The tracks are as many as a thread has channels.
    tracks = new SOggChannel[static_cast<size_t>(capacity)];
    // A track takes its decode block on its first fill.
    for (int i = 0; i < capacity; ++i) {
        tracks[i].sourceId = 0;
        tracks[i].sourceIndex = -1;
    }
    snapshot = static_cast<uint8_t*>(MM_Alloc(static_cast<size_t>(capacity) * 8, true));
    quit = false;
    // Set before the thread starts because Stop does nothing while it is false, and a failed start
    // counts on Stop to clean up.
    started = true;
    if (runThread && !thread.Start(SyncThreadProc, this)) {
        OutputConsoleOutput("Error %d creating ogg thread\n", thread.m_lastError);
        Stop();
        return false;
    }
    return true;
}

void OggSyncGroup::Stop()
{
    if (!started) return;
    {
        CLockScope scope(lock);
        quit = true;
    }
    if (thread.m_handle) thread.Join();
    else Leave();
    // Comes after the thread has ended, so that its last messages are printed too.
    FlushErrors(groupIndex);
    delete[] tracks;
    tracks = nullptr;
    if (snapshot) MemoryManager_Free(snapshot);
    snapshot = nullptr;
    if (mixBlock) MemoryManager_Free(mixBlock);
    mixBlock = nullptr;
    alDeleteSources(1, &source);
    alDeleteBuffers(2, buffers);
    started = false;
}

int OggSyncGroup::AddTrack(SoundAsset* sound, bool loop, float offset, uint32_t mask)
{
    CLockScope scope(lock);
    if (trackCount >= capacity) {
        OutputConsoleOutput("Too many sounds added to sync group, not adding this one.\n");
        return -1;
    }
    // Track 0 sets the format and rate for the whole group, so the order of adding matters. Tracks
    // added after a play has begun are not mixed until the next one, because Pass counts them when
    // it starts.
    int index = trackCount++;
    SetCommandForPlay(&tracks[index], sound, loop, offset, mask);
    return index;
}

// Requests are flags that the next pass takes together; asking twice before then counts once.
void OggSyncGroup::RequestPlay()
{
    CLockScope scope(lock);
    playRequest = true;
}
void OggSyncGroup::RequestStop()
{
    CLockScope scope(lock);
    stopRequest = true;
}
void OggSyncGroup::RequestPause()
{
    CLockScope scope(lock);
    pauseRequest = true;
}
void OggSyncGroup::RequestResume()
{
    CLockScope scope(lock);
    resumeRequest = true;
}

// Update polls this and destroys a group that reports true, which happens after a play that could
// not start.
bool OggSyncGroup::PollFinished()
{
    FlushErrors(groupIndex);
    CLockScope scope(lock);
    return finished;
}

void OggSyncGroup::StopSource()
{
    alSourceStop(source);
    UnqueueAll(source);
}

bool OggSyncGroup::OpenTracks()
{
    for (int i = 0; i < tracksInUse; ++i) {
        SOggChannel& track = tracks[i];
        if (!track.sound) continue;
        track.groupGain = track.sound->gain;
        if (!OpenChannelSound(&track, this)) {
            ReportError("failed to open stream file!");
            return false;
        }
        track.state = 2;
        track.lengthFrames = ov_pcm_total(&track.file, -1);
        // A silent track is opened but not decoded; MixNextHalf seeks it into step when its gain
        // rises.
        if (track.sound->gain < 0.01f) continue;
        track.nextHalf = 0;
        int got = OggChannel_Fill(&track, this, 0, looping);
        if (got == 0) {
            OggChannel_Close(&track);
            track.state = 0;
            CLockScope scope(lock);
            track.busy = false;
            continue;
        }
        // The fill has moved nextHalf on, so the half just written is the other one. got counts
        // bytes, and got / 2 is the number of 16-bit samples.
        OggSync_MixInto(halves[nextHalf], reinterpret_cast<const int16_t*>(track.halves[track.nextHalf ^ 1]), got / 2,
                        track.groupGain, track.sound->gain);
        track.groupGain = track.sound->gain;
    }
    return true;
}

void OggSyncGroup::MixNextHalf()
{
    for (int i = 0; i < tracksInUse; ++i) {
        SOggChannel& track = tracks[i];
        if (!track.sound || track.state == 0) continue;
        float target = track.sound->gain;
        // Both gains count, so a track going silent is still mixed once more to ramp down, and
        // then needs no decoding until its gain returns.
        if ((track.groupGain < 0.01f && target < 0.01f) || !track.busy) continue;
        ++track.refillCount;
        int64_t length = track.lengthFrames > 0 ? track.lengthFrames : 1;
        // The group's clock, not the decoder, decides the place: frame 2500 of a 1000-frame track
        // is 500. A track in step already stands there and skips the seek; one that sat silent is
        // brought back into line.
        int64_t place = nextFrame % length;
        if (ov_pcm_tell(&track.file) != place) ov_pcm_seek(&track.file, place);
        int got = OggChannel_Fill(&track, this, 0, looping);
        if (got == 0) {
            OggChannel_Close(&track);
            track.state = 0;
            CLockScope scope(lock);
            track.busy = false;
            continue;
        }
        OggSync_MixInto(halves[nextHalf], reinterpret_cast<const int16_t*>(track.halves[track.nextHalf ^ 1]), got / 2,
                        track.groupGain, target);
        track.groupGain = target;
    }
}

namespace {
ALenum GroupFormat(const OggSyncGroup* group)
{
    return group->tracks[0].info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}
int64_t GroupHalfFrames(const OggSyncGroup* group)
{
    int channels = group->tracks[0].info.channels == 1 ? 1 : 2;
    // A frame is 2 bytes per channel, so a half of 4096 bytes, say, would hold 1024 stereo or 2048
    // mono frames.
    return kOggHalfBytes / (2 * channels);
}
} // namespace

void OggSyncGroup::Refill()
{
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint id = 0;
        alSourceUnqueueBuffers(source, 1, &id);
        if (id == 0) break;
        // nextFrame must keep naming the start of this half until it is mixed, since MixNextHalf
        // works out every track's place from it; it moves on afterwards.
        framesQueued = nextFrame + GroupHalfFrames(this);
        // Mixing adds to what is there, so the half has to start at zero.
        std::memset(halves[nextHalf], 0, kOggHalfBytes);
        MixNextHalf();
        alBufferData(id, GroupFormat(this), halves[nextHalf], kOggHalfBytes, static_cast<int32_t>(tracks[0].info.rate));
        nextHalf ^= 1;
        nextFrame = framesQueued;
        alSourceQueueBuffers(source, 1, &id);
    }
}

bool OggSyncGroup::Pass()
{
    bool play, stop, pause, resume;
    {
        CLockScope scope(lock);
        play = playRequest;
        stop = stopRequest;
        pause = pauseRequest;
        resume = resumeRequest;
        playRequest = stopRequest = pauseRequest = resumeRequest = false;
        for (int i = 0; i < capacity; ++i) {
            SOggChannel& track = tracks[i];
            snapshot[i * 8] = track.command;
            track.sound = track.pendingSound;
            track.offsetMs = static_cast<int32_t>(track.pendingOffset * 1000.0f);
            track.command = 0;
        }
        // finished was set by an earlier pass whose play failed; the thread ends here, and Update
        // destroys the group.
        if (finished || quit) return false;
    }
    ALint state = SourceState(source);
    if (play) {
        if (state == static_cast<ALint>(AL_PLAYING)) {
            ReportError("OggSyncThread already playing, ignoring new play request\n");
            return true;
        }
        std::memset(halves[0], 0, 2 * kOggHalfBytes);
        nextFrame = 0;
        nextHalf = 0;
        tracksInUse = 0;
        for (int i = 0; i < capacity; ++i) {
            if (tracks[i].sound) tracksInUse = i + 1;
        }
        if (tracksInUse == 0 || !OpenTracks() || tracks[0].info.rate <= 0) {
            CLockScope scope(lock);
            finished = true;
            return true;
        }
        const ALenum format = GroupFormat(this);
        const int32_t rate = static_cast<int32_t>(tracks[0].info.rate);
        alBufferData(buffers[0], format, halves[0], kOggHalfBytes, rate);
        // OpenTracks has mixed the first half from frame 0. The clock has to move on before the
        // second is mixed, or the tracks would be sought back to the start.
        nextFrame += GroupHalfFrames(this);
        framesQueued = nextFrame;
        nextHalf = 1;
        MixNextHalf();
        alBufferData(buffers[1], format, halves[1], kOggHalfBytes, rate);
        nextFrame += GroupHalfFrames(this);
        alSourceQueueBuffers(source, 2, buffers);
        framesQueued = nextFrame;
        alSourcePlay(source);
        alSourcef(source, AL_GAIN, 1.0f);
        nextHalf = 0;
    }
    if (stop) {
        StopSource();
        // Without this the next pass would take the stopped source for one that ran dry and start
        // it again.
        tracksInUse = 0;
    } else if (tracksInUse > 0) {
        state = SourceState(source);
        // Stopped with tracks in use means the worker came too late to keep the queue filled; the
        // played buffers are refilled and the source is started again.
        if (state == static_cast<ALint>(AL_STOPPED)) {
            Refill();
            alSourcePlay(source);
            ++restartCount;
        } else if (state == static_cast<ALint>(AL_PLAYING)) {
            Refill();
        }
    }
    state = SourceState(source);
    if (pause && state == static_cast<ALint>(AL_PLAYING)) alSourcePause(source);
    if (resume && state == static_cast<ALint>(AL_PAUSED)) alSourcePlay(source);
    return true;
}

void OggSyncGroup::Leave()
{
    StopSource();
    for (int i = 0; i < capacity; ++i) {
        OggChannel_Close(&tracks[i]);
        tracks[i].state = 0;
        CLockScope scope(lock);
        tracks[i].busy = false;
    }
}

// The manager.

COggAudio::~COggAudio()
{
    Shutdown();
}

void COggAudio::Init(int threadsWanted, int channels, IOggEngine* link, bool run)
{
    Shutdown();
    engine = link;
    runThreads = run;
    threadCount = threadsWanted > 0 ? threadsWanted : 1;
    // Every thread carries the same number: 30 channels on 4 threads become 28, 7 each. The
    // threads themselves are started by GetThread on first use.
    channelCount = channels - channels % threadCount;
    threads = new OggStreamThread[static_cast<size_t>(threadCount)];
}

OggStreamThread* COggAudio::GetThread(int sourceIndex, int* slot)
{
    if (!threads || sourceIndex < 0) return nullptr;
    // Undoes the dealing in Start: with 4 threads, source 9 is thread 1, slot 2.
    int t = sourceIndex % threadCount;
    int s = sourceIndex / threadCount;
    int perThread = channelCount / threadCount;
    // A source beyond the channels the threads carry has no channel at all.
    if (s >= perThread) return nullptr;
    OggStreamThread* thread = &threads[t];
    if (!thread->started && !thread->Start(t, threadCount, perThread, engine, runThreads)) return nullptr;
    if (slot) *slot = s;
    return thread;
}

// Queues the sound and returns without waiting for it to start: the slot on a thread, the track
// number in a group, or -1 on failure. A group of -1 means none.
int COggAudio::PlaySound(int sourceIndex, SoundAsset* sound, bool loop, float offset, uint32_t mask, int group)
{
    if (sound && sound->streamedFromFile && !sound->mappedPath) {
        OutputConsoleOutput("COggAudio::PlaySound- could not find audio file for sound %s\n",
                            sound->name ? sound->name : "");
        return -1;
    }
    if (group == -1) {
        int slot = 0;
        OggStreamThread* thread = GetThread(sourceIndex, &slot);
        if (!thread) return -1;
        thread->QueuePlay(slot, sound, loop, offset, mask);
        return slot;
    }
    OggSyncGroup* g = Group(group);
    return g ? g->AddTrack(sound, loop, offset, mask) : -1;
}

void COggAudio::StopChannel(int sourceIndex)
{
    int slot = 0;
    if (OggStreamThread* thread = GetThread(sourceIndex, &slot)) thread->QueueStop(slot);
}

void COggAudio::SeekChannel(int sourceIndex, float seconds)
{
    int slot = 0;
    if (OggStreamThread* thread = GetThread(sourceIndex, &slot)) thread->QueueSeek(slot, seconds);
}

void COggAudio::PauseChannel(int sourceIndex)
{
    int slot = 0;
    OggStreamThread* thread = GetThread(sourceIndex, &slot);
    if (!thread) return;
    ALuint id = thread->channels[slot].sourceId;
    ALint state = SourceState(id);
    if (state == static_cast<ALint>(AL_PLAYING)) alSourcePause(id);
    else if (state != static_cast<ALint>(AL_PAUSED) && (thread->channels[slot].command & kOggCommandPlay))
        thread->SetPaused(slot, true);
}

void COggAudio::ResumeChannel(int sourceIndex)
{
    int slot = 0;
    OggStreamThread* thread = GetThread(sourceIndex, &slot);
    if (!thread) return;
    ALuint id = thread->channels[slot].sourceId;
    ALint state = SourceState(id);
    if (state == static_cast<ALint>(AL_PAUSED)) alSourcePlay(id);
    else if (state != static_cast<ALint>(AL_PLAYING)) thread->SetPaused(slot, false);
}

// Unlike GetThread this starts nothing, so a source whose thread has not been started yet gives
// null.
SOggChannel* COggAudio::FindChannel(int sourceIndex, int group)
{
    if (group == -1) {
        if (!threads || sourceIndex < 0) return nullptr;
        int t = sourceIndex % threadCount;
        int s = sourceIndex / threadCount;
        if (!threads[t].started || s >= threads[t].channelCount) return nullptr;
        return &threads[t].channels[s];
    }
    OggSyncGroup* g = Group(group);
    if (!g) return nullptr;
    for (int i = 0; i < g->trackCount; ++i) {
        if (g->tracks[i].sourceIndex == sourceIndex) return &g->tracks[i];
    }
    return nullptr;
}

void COggAudio::GetSoundInfo(SoundAsset* sound)
{
    if (!sound) return;
    if (sound->streamedFromFile && !sound->mappedPath && sound->name) {
        std::string path = LoadSave_MapReadPath(sound->name);
        if (!path.empty() && path.size() < 1024 && LoadSave_CanOpen(path)) sound->mappedPath = VM_CopyString(path.c_str());
    }
    OggChannel_ReadInfo(sound);
}

void COggAudio::Update()
{
    if (!threads || !engine) return;
    for (int t = 0; t < threadCount; ++t) {
        OggStreamThread& thread = threads[t];
        if (!thread.started) continue;
        thread.FlushErrors(t);
        for (int i = 0; i < thread.channelCount; ++i) {
            int sourceIndex = thread.channels[i].sourceIndex;
            // Source numbers rise with i, so the rest of this thread's channels lie beyond the
            // voices too.
            if (sourceIndex >= engine->VoiceCount()) break;
            if (!engine->VoiceStreaming(sourceIndex)) continue;
            bool busy;
            {
                CLockScope scope(thread.lock);
                busy = thread.channels[i].busy;
            }
            if (!busy) engine->ReleaseVoice(sourceIndex);
        }
    }
    for (int slot = engine->StreamSlotCount() - 1; slot >= 0; --slot) {
        SoundAsset* sound = engine->DeletedStream(slot);
        if (!sound) continue;
        bool held = false;
        for (int t = 0; t < threadCount && !held; ++t) {
            OggStreamThread& thread = threads[t];
            if (!thread.started) continue;
            CLockScope scope(thread.lock);
            for (int i = 0; i < thread.channelCount && !held; ++i) {
                const SOggChannel& c = thread.channels[i];
                // Both fields count: sound is what the worker decodes now, pendingSound what it
                // will take up on its next pass. Freeing either would pull the asset from under
                // the worker.
                held = c.busy && (c.sound == sound || c.pendingSound == sound);
            }
        }
        // A sync track still decoding the sound keeps it too.
        for (OggSyncGroup* group : groups) {
            if (!group || held) continue;
            CLockScope scope(group->lock);
            for (int i = 0; i < group->trackCount && !held; ++i) {
                const SOggChannel& c = group->tracks[i];
                held = c.busy && (c.sound == sound || c.pendingSound == sound);
            }
        }
        if (!held) engine->FreeStream(slot);
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        // Done here rather than by the worker, since a thread cannot join itself.
        if (groups[i] && groups[i]->PollFinished()) DestroySyncGroup(static_cast<int>(i));
    }
}

void COggAudio::Shutdown()
{
    if (threads) {
        for (int t = 0; t < threadCount; ++t) threads[t].Stop();
        delete[] threads;
    }
    threads = nullptr;
    threadCount = 0;
    for (size_t i = 0; i < groups.size(); ++i) DestroySyncGroup(static_cast<int>(i));
    groups.clear();
}

OggSyncGroup* COggAudio::Group(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= groups.size()) return nullptr;
    return groups[static_cast<size_t>(index)];
}

int COggAudio::CreateSyncGroup(bool loop)
{
    size_t slot = 0;
    while (slot < groups.size() && groups[slot]) ++slot;
    // Places left by destroyed groups are used again, so an old index may come to name a new
    // group.
    if (slot == groups.size()) groups.push_back(nullptr);
    auto* group = new OggSyncGroup;
    int perThread = threadCount > 0 ? channelCount / threadCount : 0;
    if (!group->Start(static_cast<int>(slot), threadCount, perThread, loop, runThreads)) {
        delete group;
        return -1;
    }
    groups[slot] = group;
    return static_cast<int>(slot);
}

void COggAudio::DestroySyncGroup(int index)
{
    OggSyncGroup* group = Group(index);
    if (!group) return;
    group->Stop();
    delete group;
    // Emptied, not erased, because the other groups are known by their index.
    groups[static_cast<size_t>(index)] = nullptr;
    if (debugGroup == index) debugGroup = -1;
}

void COggAudio::StartSyncGroup(int index)
{
    OggSyncGroup* group = Group(index);
    if (!group || group->trackCount == 0) return;
    group->RequestPlay();
    // Set here at once, before the worker has acted; it tells what was asked for, and stays true
    // through a pause.
    group->playing = true;
}

void COggAudio::StopSyncGroup(int index)
{
    if (OggSyncGroup* group = Group(index)) {
        group->RequestStop();
        group->playing = false;
    }
}

void COggAudio::PauseSyncGroup(int index)
{
    if (OggSyncGroup* group = Group(index)) group->RequestPause();
}

void COggAudio::ResumeSyncGroup(int index)
{
    if (OggSyncGroup* group = Group(index)) group->RequestResume();
}

bool COggAudio::IsSyncGroupPlaying(int index)
{
    OggSyncGroup* group = Group(index);
    return group && group->playing;
}

double COggAudio::GetSyncGroupTrackPos(int index)
{
    OggSyncGroup* group = Group(index);
    if (!group) return -1.0;
    ALint offset = 0;
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    double rate = 44100.0;
    if (group->trackCount > 0) {
        // Until the worker's first pass has run, the sound is known as pendingSound alone.
        SoundAsset* first = group->tracks[0].sound ? group->tracks[0].sound : group->tracks[0].pendingSound;
        if (first) {
            if (first->sampleRate <= 0) GetSoundInfo(first);
            if (first->sampleRate > 0) rate = first->sampleRate;
        }
    }
    return static_cast<double>(group->framesQueued + offset) / rate;
}

void COggAudio::SetSyncGroupDebug(int index)
{
    debugGroup = index;
}

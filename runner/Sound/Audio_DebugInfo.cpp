/*
 * Copies the state of the playing sources and of one sync group into plain structs for the debug
 * overlay. Names are copied as strings and queues as ids, so the results hold no pointers into the
 * engine once the locks are released. The source view walks the current context's list under the
 * context lock. The sync group view first reads the group under its own lock, then looks up the
 * group's source under the context lock, so the two locks are not held together.
 */
#include "Sound/Audio_DebugInfo.h"

#include "Option/Switches.h"
#include "Sound/AL.h"
#include "Sound/Audio_System.h"
#include "Sound/OggAudio.h"
#include "Sound/SoundAsset.h"

namespace {

constexpr int kSourcesOverlay = 0x10;

} // namespace

void Audio_SetDebugView(int32_t on)
{
    // The whole overlay value is replaced, not one bit of it: 1 gives 0x10, while 0 and -1 give 0.
    Switches_SetDebugOverlay(on > 0 ? kSourcesOverlay : 0);
}

bool Audio_DebugPlayingSources(std::vector<AudioDebugSource>& out)
{
    out.clear();
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return false;
    // Held until the function returns, as the source list and the buffers' names and queue links
    // are read throughout the loop.
    CALContextLock lock(context);
    for (const ALSourceRec* s = context->firstSource; s; s = s->next) {
        if (s->state != AL_PLAYING) continue;
        AudioDebugSource row;
        row.id = s->id;
        row.processed = s->processed;
        row.queued = s->queued;
        row.gain = s->gain;
        row.playPosition = s->playPosition;
        if (const ALBufferRec* b = s->current) {
            row.currentBuffer = int32_t(b->id);
            row.bufferName = b->name ? b->name : "";
            row.currentFrames = b->frameCount;
        }
        // The queue is a list the mixer keeps consistent; the count bounds the
        // walk all the same.
        int32_t left = s->queued;
        for (const ALBufferRec* b = s->queueHead; b && left > 0; b = b->queueNext, --left) row.queue.push_back(b->id);
        out.push_back(std::move(row));
    }
    return true;
}

void Audio_DebugSyncGroupState(AudioDebugSyncGroup& out)
{
    // Clears results of an earlier call first, so each early return leaves defaults, with index -1
    // when no group was found.
    out = AudioDebugSyncGroup{};
    COggAudio& streams = Audio_Streams();
    out.groupCount = int32_t(streams.groups.size());
    OggSyncGroup* group = streams.Group(streams.debugGroup);
    if (!group) return;
    ALuint source = 0;
    {
        group->lock.Lock();
        out.index = streams.debugGroup;
        out.trackCount = group->trackCount;
        out.restarts = group->restartCount;
        // Noted under the group's lock, as the source itself is read only after that lock is
        // released.
        source = group->source;
        for (int i = 0; i < group->trackCount && i < group->capacity; ++i) {
            const SOggChannel& t = group->tracks[i];
            AudioDebugSyncTrack row;
            // A track without a current sound shows the one pending for it.
            const SoundAsset* sound = t.sound ? t.sound : t.pendingSound;
            if (sound) {
                row.soundName = sound->name ? sound->name : "";
                row.totalFrames = sound->lengthFrames;
                row.channels = sound->channels;
                row.rate = sound->sampleRate;
            }
            // Covers both a track without a sound and a sound without a rate, so the reader can
            // divide by the rate.
            if (row.rate <= 0) row.rate = 44100;
            row.syncLength = t.lengthFrames;
            // With nextFrame 100000 and a length of 44100 the phase is 11800. A length of 0 gives
            // 0 instead of a division by zero.
            row.syncPhase = t.lengthFrames > 0 ? group->nextFrame % t.lengthFrames : 0;
            out.tracks.push_back(std::move(row));
        }
        group->lock.Unlock();
    }
    ALContextRec* context = alcGetCurrentContext();
    // The group's fields are already filled; only the three source values stay 0 when there is no
    // context or source.
    if (!context || !source) return;
    CALContextLock lock(context);
    if (const ALSourceRec* s = AL_FindSource(context, source)) {
        out.queuedBuffers = s->queued;
        out.sampleOffset = s->playPosition;
        if (s->queueHead) out.firstBufferFrames = s->queueHead->frameCount;
    }
}

/*
 * Creates, deletes, plays and queues AL sources, and sets or reads their properties. Apart from
 * the bare lookup, the entry points take the current context's lock, find the source through the
 * context's id table and change or read its record; without a context, or for an unknown id, they
 * do nothing. Live sources form a doubly linked list in the context, and deleted ones wait on a
 * free list to be handed out again. Playing, pausing and stopping only change fields of the
 * record; no sound is mixed here.
 */
#include "Sound/AL.h"

// The id is used directly as an index into the table. Id 0 is no source, and the slot of a deleted
// source holds null, so both give null. This takes no lock itself: callers hold the context lock,
// because alGenSources may resize the table.
ALSourceRec* AL_FindSource(ALContextRec* context, ALuint id)
{
    if (!context || id == 0 || id >= context->sourceById.size()) return nullptr;
    return context->sourceById[id];
}

namespace {
// Runs body on the named source under the context lock; nothing without one.
template <typename Body>
void WithSource(ALuint id, Body body)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return;
    // The lock is held from the lookup until the body returns, so another thread cannot delete the
    // source between the two. For an unknown id the body does not run, and a getter leaves the
    // caller's value as it was.
    CALContextLock lock(context);
    if (ALSourceRec* source = AL_FindSource(context, id)) body(context, source);
}

// Both ends count as inside. A NaN fails both comparisons, so it is refused like any value out of
// range.
bool InRange(float value, float low, float high)
{
    return value >= low && value <= high;
}

// A play position is reported only while the source plays or is paused on a buffer. The test of
// the current buffer also lets the getters read its frequency without a null check of their own.
bool HasOffsets(const ALSourceRec* source)
{
    return source->current && (source->state == AL_PLAYING || source->state == AL_PAUSED);
}
} // namespace

void alGenSources(int count, ALuint* ids)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !ids) return;
    CALContextLock lock(context);
    for (int i = 0; i < count; ++i) {
        // The source deleted last is handed out first: after deleting 3 and then 5, the next two
        // sources made are 5 and 3.
        ALSourceRec* source = context->freeSources;
        if (source) {
            // A deleted source comes back as it was, id and properties included.
            context->freeSources = source->next;
        } else {
            source = new ALSourceRec;
            // New ids are drawn only when the free list is empty, which keeps the id table about
            // as large as the highest number of sources alive at once.
            source->id = static_cast<ALuint>(context->nextSourceId++);
        }
        source->next = nullptr;
        // New sources join at the tail, so the list runs in the order in which they were handed
        // out.
        source->prev = context->lastSource;
        if (context->lastSource) context->lastSource->next = source;
        else context->firstSource = source;
        context->lastSource = source;
        // The table grows just enough to hold this id: for id 7 it becomes 8 slots long, and the
        // added slots are null until used.
        if (context->sourceById.size() <= source->id) context->sourceById.resize(source->id + 1, nullptr);
        context->sourceById[source->id] = source;
        ids[i] = source->id;
    }
}

void alDeleteSources(int count, const ALuint* ids)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !ids) return;
    CALContextLock lock(context);
    for (int i = 0; i < count; ++i) {
        ALSourceRec* source = AL_FindSource(context, ids[i]);
        // Unknown ids are skipped. An id given twice in one call is skipped the second time, since
        // its slot was cleared by the first.
        if (!source) continue;
        // A missing neighbour means the source stood at that end of the list, so the context's
        // first or last pointer has to move instead.
        if (source->prev) source->prev->next = source->next;
        else context->firstSource = source->next;
        if (source->next) source->next->prev = source->prev;
        else context->lastSource = source->prev;
        context->sourceById[source->id] = nullptr;
        source->prev = nullptr;
        // The record is not freed; its next pointer now links the free list. This must come after
        // the unlinking above, which still needs the old value.
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

void alSourcePlay(ALuint id)
{
    WithSource(id, [](ALContextRec* context, ALSourceRec* source) {
        // Read before the state is overwritten. Only a paused source goes on from where it was;
        // one that is stopped, or already playing, starts again at frame 0.
        bool resume = source->state == AL_PAUSED;
        source->state = AL_PLAYING;
        // Each play takes the context's current mask and replaces one set earlier with
        // alSourceListenerMask, so a mask meant for this source alone has to be set after the play
        // call.
        source->listenerMask = context->currentListenerMask;
        source->playTime = AL_GetClocks().audioFrameTime;
        source->lateStartFrames = 0;
        if (!resume) {
            source->playPosition = 0;
            source->playFraction = 0;
        }
    });
}

void alSourceStop(ALuint id)
{
    WithSource(id, [](ALContextRec*, ALSourceRec* source) {
        source->state = AL_STOPPED;
        // Stopping counts the whole queue as processed, so with three buffers queued
        // alSourceUnqueueBuffers can take back all three at once.
        source->processed = source->queued;
    });
}

void alSourcePause(ALuint id)
{
    WithSource(id, [](ALContextRec*, ALSourceRec* source) { source->state = AL_PAUSED; });
}

void alSourceListenerMask(ALuint id, uint32_t mask)
{
    WithSource(id, [mask](ALContextRec*, ALSourceRec* source) { source->listenerMask = mask; });
}

// Appends the buffers to the source's queue in the order given. The links lie in the buffer
// records themselves, so a buffer can be in only one queue at a time.
void alSourceQueueBuffers(ALuint id, int count, const ALuint* ids)
{
    if (!ids) return;
    WithSource(id, [count, ids](ALContextRec* context, ALSourceRec* source) {
        for (int i = 0; i < count; ++i) {
            ALBufferRec* buffer = AL_FindBuffer(context, ids[i]);
            // Ids without a buffer are passed over and not counted, which keeps the queued count
            // equal to the length of the list.
            if (!buffer) continue;
            buffer->queueNext = nullptr;
            buffer->queuePrev = source->queueTail;
            if (source->queueTail) source->queueTail->queueNext = buffer;
            else source->queueHead = buffer;
            source->queueTail = buffer;
            ++source->queued;
        }
        // A source without a current buffer starts with the head of the queue; one that already
        // has a buffer keeps it.
        if (!source->current) source->current = source->queueHead;
    });
}

void alSourceUnqueueBuffers(ALuint id, int count, ALuint* ids)
{
    if (!ids) return;
    WithSource(id, [count, ids](ALContextRec*, ALSourceRec* source) {
        // All or nothing: asking for more buffers than have been processed removes none and leaves
        // the caller's array untouched.
        if (count > source->processed) return;
        for (int i = 0; i < count; ++i) {
            ALBufferRec* buffer = source->queueHead;
            if (!buffer) break;
            // Buffers leave from the head, so the ids come back oldest first.
            ids[i] = buffer->id;
            source->queueHead = buffer->queueNext;
            if (source->queueHead) source->queueHead->queuePrev = nullptr;
            else source->queueTail = nullptr;
            // The source must not go on pointing at a buffer that has left its queue. A later
            // queue call picks a new current one.
            if (source->current == buffer) source->current = nullptr;
            --source->queued;
            --source->processed;
            buffer->queueNext = buffer->queuePrev = nullptr;
        }
    });
}

void alSourcei(ALuint id, ALenum param, ALint value)
{
    WithSource(id, [param, value](ALContextRec* context, ALSourceRec* source) {
        switch (param) {
        case AL_SOURCE_RELATIVE:
            // Values other than 0 and 1 are ignored and the old setting stays; the same holds for
            // looping.
            if (value == 0 || value == 1) source->relative = static_cast<uint8_t>(value);
            break;
        case AL_LOOPING:
            if (value == 0 || value == 1) source->looping = static_cast<uint8_t>(value);
            break;
        case AL_BUFFER: {
            // The buffer can be changed only while the source is neither playing nor paused, so
            // stop it first.
            if (source->state == AL_PLAYING || source->state == AL_PAUSED) break;
            ALBufferRec* buffer = AL_FindBuffer(context, static_cast<ALuint>(value));
            source->current = buffer;
            if (!buffer) source->processed = 0;
            source->playPosition = 0;
            break;
        }
        default: break;
        }
    });
}

void alSourcef(ALuint id, ALenum param, float value)
{
    WithSource(id, [param, value](ALContextRec*, ALSourceRec* source) {
        switch (param) {
        case AL_CONE_INNER_ANGLE:
            if (InRange(value, 0, 360)) source->coneInnerAngle = value;
            break;
        case AL_CONE_OUTER_ANGLE:
            if (InRange(value, 0, 360)) source->coneOuterAngle = value;
            break;
        case AL_PITCH:
            if (value >= 0) {
                // Zero is accepted but raised to 0.001, so the stored pitch is never zero, while
                // 0.5 is kept as given. The Doppler pitch is set with it and so starts from the
                // new value.
                source->pitch = value < 0.001f ? 0.001f : value;
                source->dopplerPitch = source->pitch;
            }
            break;
        case AL_GAIN:
            if (value >= 0) source->gain = value;
            break;
        case AL_MIN_GAIN:
            if (InRange(value, 0, 1)) source->minGain = value;
            break;
        case AL_MAX_GAIN:
            if (InRange(value, 0, 1)) source->maxGain = value;
            break;
        case AL_REFERENCE_DISTANCE:
            if (value >= 0) source->referenceDistance = value;
            break;
        case AL_ROLLOFF_FACTOR:
            if (value >= 0) source->rolloffFactor = value;
            break;
        case AL_CONE_OUTER_GAIN:
            if (InRange(value, 0, 1)) source->coneOuterGain = value;
            break;
        case AL_MAX_DISTANCE:
            if (value >= 0) source->maxDistance = value;
            break;
        case AL_SEC_OFFSET:
            // Without a current buffer there is no rate to turn seconds into frames.
            if (value >= 0 && source->current) {
                // For example, 1.5 seconds in a 44100 Hz buffer becomes frame 66150; a part of a
                // frame is dropped.
                source->playPosition = static_cast<int32_t>(value * static_cast<float>(source->current->frequency));
            }
            break;
        case AL_SAMPLE_OFFSET:
            if (value >= 0) source->playPosition = static_cast<int32_t>(value);
            break;
        case AL_BYTE_OFFSET: break;
        case AL_DOPPLER_FACTOR:
            if (InRange(value, 0, 1)) source->dopplerFactor = value;
            break;
        default: break;
        }
    });
}

void alSource3f(ALuint id, ALenum param, float x, float y, float z)
{
    WithSource(id, [param, x, y, z](ALContextRec*, ALSourceRec* source) {
        // Stays null for a parameter that is not a vector, and then nothing is written.
        float* target = nullptr;
        if (param == AL_POSITION) target = source->position;
        else if (param == AL_DIRECTION) target = source->direction;
        else if (param == AL_VELOCITY) target = source->velocity;
        if (!target) return;
        target[0] = x;
        target[1] = y;
        target[2] = z;
    });
}

void alGetSourcei(ALuint id, ALenum param, ALint* value)
{
    if (!value) return;
    WithSource(id, [param, value](ALContextRec*, ALSourceRec* source) {
        switch (param) {
        case AL_SOURCE_RELATIVE: *value = source->relative; break;
        case AL_LOOPING: *value = source->looping; break;
        case AL_BUFFER: *value = source->current ? 1 : 0; break;
        case AL_SOURCE_STATE: *value = static_cast<ALint>(source->state); break;
        case AL_BUFFERS_QUEUED: *value = source->queued; break;
        case AL_BUFFERS_PROCESSED: *value = source->processed; break;
        case AL_SOURCE_TYPE: *value = static_cast<ALint>(source->sourceType); break;
        case AL_DISTANCE_MODEL: *value = static_cast<ALint>(source->reportedDistanceModel); break;
        case AL_CONE_INNER_ANGLE: *value = static_cast<ALint>(source->coneInnerAngle); break;
        case AL_CONE_OUTER_ANGLE: *value = static_cast<ALint>(source->coneOuterAngle); break;
        case AL_REFERENCE_DISTANCE: *value = static_cast<ALint>(source->referenceDistance); break;
        case AL_ROLLOFF_FACTOR: *value = static_cast<ALint>(source->rolloffFactor); break;
        // The distance may be larger than an int can hold, and converting such a float is
        // undefined in C++, so it is capped at the largest int first.
        case AL_MAX_DISTANCE:
            *value = source->maxDistance >= 2147483647.0f ? 2147483647 : static_cast<ALint>(source->maxDistance);
            break;
        case AL_DOPPLER_FACTOR: *value = static_cast<ALint>(source->dopplerFactor); break;
        // Whole seconds only: frame 66150 at 44100 Hz reads as 1. A frequency of zero gives 0
        // rather than a division by zero.
        case AL_SEC_OFFSET:
            *value = HasOffsets(source) && source->current->frequency > 0
                         ? source->playPosition / source->current->frequency
                         : 0;
            break;
        case AL_SAMPLE_OFFSET: *value = HasOffsets(source) ? source->playPosition : 0; break;
        case AL_BYTE_OFFSET: *value = 0; break;
        default: break;
        }
    });
}

void alGetSourcef(ALuint id, ALenum param, float* value)
{
    if (!value) return;
    WithSource(id, [param, value](ALContextRec*, ALSourceRec* source) {
        switch (param) {
        case AL_CONE_INNER_ANGLE: *value = source->coneInnerAngle; break;
        case AL_CONE_OUTER_ANGLE: *value = source->coneOuterAngle; break;
        case AL_PITCH: *value = source->pitch; break;
        case AL_GAIN: *value = source->gain; break;
        case AL_MIN_GAIN: *value = source->minGain; break;
        case AL_MAX_GAIN: *value = source->maxGain; break;
        case AL_REFERENCE_DISTANCE: *value = source->referenceDistance; break;
        case AL_ROLLOFF_FACTOR: *value = source->rolloffFactor; break;
        case AL_CONE_OUTER_GAIN: *value = source->coneOuterGain; break;
        case AL_MAX_DISTANCE: *value = source->maxDistance; break;
        case AL_DOPPLER_FACTOR: *value = source->dopplerFactor; break;
        // Keeps the fraction that the integer getter loses: frame 66150 at 44100 Hz reads as 1.5.
        case AL_SEC_OFFSET:
            *value = HasOffsets(source) && source->current->frequency > 0
                         ? static_cast<float>(source->playPosition) / static_cast<float>(source->current->frequency)
                         : 0.0f;
            break;
        case AL_SAMPLE_OFFSET:
            *value = HasOffsets(source) ? static_cast<float>(source->playPosition) : 0.0f;
            break;
        case AL_BYTE_OFFSET: *value = 0.0f; break;
        default: break;
        }
    });
}

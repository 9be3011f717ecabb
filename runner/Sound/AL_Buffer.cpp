/*
 * Manages the sound buffers of the current context: records with an id, a name, a format and a
 * pointer to samples. A record sits both in a linked list, which teardown walks, and in a table
 * indexed by id, which lookups use, so the two must change together. Calls on an existing buffer
 * take the context's lock, look the id up and change nothing when it is unknown. Samples stay the
 * caller's unless they are handed over for the buffer to free.
 */
#include <cstring>

#include "Code/VM_Stack.h"
#include "Platform/MemoryManager.h"
#include "Sound/AL.h"

namespace {
// FreeName compares against this by address, not by text, so a heap copy that happens to read the
// same is still freed.
const char kDefaultBufferName[] = "test";

void FreeName(ALBufferRec* buffer)
{
    if (buffer->name && buffer->name != kDefaultBufferName) VM_Free(const_cast<char*>(buffer->name));
    buffer->name = kDefaultBufferName;
}

void FreeOwnedSamples(ALBufferRec* buffer)
{
    if (buffer->ownedData) MemoryManager_Free(buffer->ownedData);
    buffer->ownedData = nullptr;
}

// A buffer about to die leaves every source that plays or queues it, so the
// mixer never reads freed memory through a source.
void DetachFromSource(ALSourceRec* source, ALBufferRec* buffer);

// Deleted sources keep their links on the free stack and come back with them,
// so they are detached too.
void DetachFromSources(ALContextRec* context, ALBufferRec* buffer)
{
    for (ALSourceRec* source = context->firstSource; source; source = source->next) DetachFromSource(source, buffer);
    for (ALSourceRec* source = context->freeSources; source; source = source->next) DetachFromSource(source, buffer);
}

void DetachFromSource(ALSourceRec* source, ALBufferRec* buffer)
{
    {
        int index = 0;
        bool inQueue = false;
        // The queue links live in the buffer itself and do not say which source holds it, so the
        // source's queue has to be walked to find out.
        for (ALBufferRec* b = source->queueHead; b; b = b->queueNext, ++index) {
            if (b == buffer) {
                inQueue = true;
                break;
            }
        }
        if (inQueue) {
            if (buffer->queuePrev) buffer->queuePrev->queueNext = buffer->queueNext;
            else source->queueHead = buffer->queueNext;
            if (buffer->queueNext) buffer->queueNext->queuePrev = buffer->queuePrev;
            else source->queueTail = buffer->queuePrev;
            if (source->current == buffer) {
                // The queue goes on with the next buffer, from its start.
                source->current = buffer->queueNext;
                source->playPosition = 0;
                source->playFraction = 0;
            }
            --source->queued;
            // Processed buffers are the first ones in the queue. With three queued and two
            // processed, removing index 0 leaves two queued and one processed, while removing
            // index 2 keeps processed at 2.
            if (index < source->processed) --source->processed;
            // Cleared last, because the steps above still read both neighbours.
            buffer->queueNext = buffer->queuePrev = nullptr;
        }
        // Catches a buffer that is current without being queued; for a queued one, current has
        // already moved on.
        if (source->current == buffer) {
            source->current = nullptr;
            source->playPosition = 0;
            source->playFraction = 0;
        }
    }
}
} // namespace

// Frees the record and what it owns, but unlinks nothing. The caller has already taken it out of
// the list, the table and the sources, or is tearing all of those down, as alcDestroyContext does.
void AL_FreeBufferRecord(ALBufferRec* buffer)
{
    FreeName(buffer);
    FreeOwnedSamples(buffer);
    delete buffer;
}

// Id 0 never names a buffer, and a deleted id leaves null in its slot, so both come back as null.
ALBufferRec* AL_FindBuffer(ALContextRec* context, ALuint id)
{
    if (!context || id == 0 || id >= context->bufferById.size()) return nullptr;
    return context->bufferById[id];
}

void alGenBuffers(int count, ALuint* ids)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !ids) return;
    CALContextLock lock(context);
    for (int i = 0; i < count; ++i) {
        auto* buffer = new ALBufferRec;
        buffer->id = static_cast<ALuint>(context->nextBufferId++);
        buffer->name = kDefaultBufferName;
        buffer->prev = context->lastBuffer;
        if (context->lastBuffer) context->lastBuffer->next = buffer;
        else context->firstBuffer = buffer;
        context->lastBuffer = buffer;
        // New slots in between are null: id 8 with a table of 5 grows it to 9.
        if (context->bufferById.size() <= buffer->id) context->bufferById.resize(buffer->id + 1, nullptr);
        context->bufferById[buffer->id] = buffer;
        ids[i] = buffer->id;
    }
}

void alDeleteBuffers(int count, const ALuint* ids)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !ids) return;
    CALContextLock lock(context);
    for (int i = 0; i < count; ++i) {
        ALBufferRec* buffer = AL_FindBuffer(context, ids[i]);
        // An id listed twice is skipped the second time, as its slot is null by then.
        if (!buffer) continue;
        DetachFromSources(context, buffer);
        context->bufferById[buffer->id] = nullptr;
        if (buffer->prev) buffer->prev->next = buffer->next;
        else context->firstBuffer = buffer->next;
        if (buffer->next) buffer->next->prev = buffer->prev;
        else context->lastBuffer = buffer->prev;
        AL_FreeBufferRecord(buffer);
    }
}

int alIsBuffer(ALuint id)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return 0;
    CALContextLock lock(context);
    return AL_FindBuffer(context, id) ? 1 : 0;
}

// Keeps the pointer without copying, so the samples must outlive their use by the buffer. Refused
// input leaves the previous contents as they were.
void alBufferData(ALuint id, ALenum format, const void* data, int32_t size, int32_t frequency)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return;
    CALContextLock lock(context);
    ALBufferRec* buffer = AL_FindBuffer(context, id);
    if (!buffer || size <= 0) return;
    // Has to precede the frame arithmetic: AL_FormatInfo answers 0 channels for an unknown format,
    // and the remainder below would then divide by zero.
    bool accepted = (format >= AL_FORMAT_MONO8 && format <= AL_FORMAT_STEREO16) ||
                    (format >= AL_FORMAT_MONO_FLOAT32 && format <= AL_FORMAT_STEREO_DOUBLE_EXT);
    if (!accepted) return;
    ALFormatInfo info = AL_FormatInfo(format);
    int32_t frameSize = info.channels * info.bytesPerSample;
    // 16-bit stereo has 4-byte frames, so 4000 bytes give 1000 frames and 4002 are refused whole.
    if (size % frameSize != 0) return;
    // Passing the already owned block again must not free it.
    if (buffer->ownedData != data) FreeOwnedSamples(buffer);
    buffer->format = format;
    buffer->frameSize = frameSize;
    buffer->frameCount = size / frameSize;
    buffer->size = size;
    buffer->frequency = frequency;
    buffer->data = data;
}

// Makes the buffer responsible for a block that MemoryManager_Free can release. On false the
// caller still owns it.
bool AL_BufferAdoptSamples(ALuint id, void* block)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return false;
    CALContextLock lock(context);
    ALBufferRec* buffer = AL_FindBuffer(context, id);
    if (!buffer) return false;
    if (buffer->ownedData != block) FreeOwnedSamples(buffer);
    buffer->ownedData = block;
    return true;
}

void alGetBufferi(ALuint id, ALenum param, ALint* value)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !value) return;
    CALContextLock lock(context);
    ALBufferRec* buffer = AL_FindBuffer(context, id);
    if (!buffer) return;
    ALFormatInfo info = AL_FormatInfo(buffer->format);
    switch (param) {
    case AL_FREQUENCY: *value = buffer->frequency; break;
    case AL_BITS: *value = info.bytesPerSample * 8; break;
    case AL_CHANNELS: *value = info.channels; break;
    case AL_SIZE: *value = buffer->size; break;
    default: break;
    }
}

void alBufferName(ALuint id, const char* text)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return;
    CALContextLock lock(context);
    ALBufferRec* buffer = AL_FindBuffer(context, id);
    if (!buffer) return;
    // Restores the default name first, so a null text simply leaves that in place.
    FreeName(buffer);
    if (text) buffer->name = VM_CopyString(text);
}

/*
 * Holds the library's global state, meaning the current context, the last device failure and the
 * clocks, and creates and destroys contexts. The other calls reach their context through the
 * atomic current pointer, and the distance model and listener setters then change it under its
 * lock. Without a current context those setters do nothing. Device code reports trouble through
 * AL_SetDeviceFailure, and alGetError hands it out once.
 */
#include <atomic>
#include <cmath>

#include "Sound/AL.h"

namespace {
// The context made current and the device's failure (both read on the mixing
// thread), and the clocks of the mixer and the frame.
struct AL_State {
    AL_Clocks clocks;
    std::atomic<ALContextRec*> current{nullptr};
    std::atomic<ALenum> deviceFailure{AL_NO_ERROR};
};

AL_State s_al;
} // namespace

AL_Clocks& AL_GetClocks()
{
    return s_al.clocks;
}

void AL_ResetClocks()
{
    s_al.clocks.audioFrameTime = 0;
    s_al.clocks.lastMixTime = 0;
}

// Gives channels and bytes per sample; their product is the frame size, such as 6 * 2 = 12 bytes
// for AL_FORMAT_51CHN16. An unknown format gives {0, 0}, so check before dividing by it.
ALFormatInfo AL_FormatInfo(ALenum format)
{
    switch (format) {
    case AL_FORMAT_MONO8: return {1, 1};
    case AL_FORMAT_MONO16: return {1, 2};
    case AL_FORMAT_STEREO8: return {2, 1};
    case AL_FORMAT_STEREO16: return {2, 2};
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD8_LOKI: return {4, 1};
    case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD16_LOKI: return {4, 2};
    case AL_FORMAT_QUAD32: return {4, 4};
    case AL_FORMAT_51CHN8: return {6, 1};
    case AL_FORMAT_51CHN16: return {6, 2};
    case AL_FORMAT_51CHN32: return {6, 4};
    case AL_FORMAT_61CHN8: return {7, 1};
    case AL_FORMAT_61CHN16: return {7, 2};
    case AL_FORMAT_61CHN32: return {7, 4};
    case AL_FORMAT_71CHN8: return {8, 1};
    case AL_FORMAT_71CHN16: return {8, 2};
    case AL_FORMAT_71CHN32: return {8, 4};
    case AL_FORMAT_MONO_FLOAT32: return {1, 4};
    case AL_FORMAT_STEREO_FLOAT32: return {2, 4};
    case AL_FORMAT_MONO_DOUBLE_EXT: return {1, 8};
    case AL_FORMAT_STEREO_DOUBLE_EXT: return {2, 8};
    default: return {0, 0};
    }
}

// A null context is accepted and locks nothing; the destructor tests the same pointer, so lock and
// unlock stay paired.
CALContextLock::CALContextLock(ALContextRec* context) : m_context(context)
{
    if (m_context) m_context->lock.Lock();
}

CALContextLock::~CALContextLock()
{
    if (m_context) m_context->lock.Unlock();
}

ALContextRec* alcCreateContext(ALCdevice_struct* device)
{
    auto* context = new ALContextRec;
    context->device = device;
    return context;
}

// Null is allowed and leaves no context current. The previous context is neither destroyed nor
// changed.
bool alcMakeContextCurrent(ALContextRec* context)
{
    s_al.current.store(context);
    return true;
}

void AL_FreeBufferRecord(ALBufferRec* buffer);

// Does not stop the mixing thread, so that must have ended first, as AL_Exit arranges. The device
// is left alone; closing it is a separate call.
void alcDestroyContext(ALContextRec* context)
{
    if (!context) return;
    if (s_al.current.load() == context) s_al.current.store(nullptr);
    // The sources and buffers die with their context: nothing else can reach them.
    auto freeSources = [](ALSourceRec* source, bool viaNext) {
        while (source) {
            // Read before the delete, since the link goes with the source.
            ALSourceRec* next = viaNext ? source->next : nullptr;
            delete source;
            source = next;
        }
    };
    freeSources(context->firstSource, true);
    freeSources(context->freeSources, true);
    // With the sources already gone, the buffers need no detaching here.
    for (ALBufferRec* buffer = context->firstBuffer; buffer;) {
        ALBufferRec* next = buffer->next;
        AL_FreeBufferRecord(buffer);
        buffer = next;
    }
    delete context;
}

ALContextRec* alcGetCurrentContext()
{
    return s_al.current.load();
}

ALCdevice_struct* alcGetContextsDevice(ALContextRec* context)
{
    return context ? context->device : nullptr;
}

// Reads and clears in one atomic step, so a failure stored by another thread meanwhile is not
// wiped unseen. Of several failures before a read, the last one wins.
ALenum alGetError()
{
    return s_al.deviceFailure.exchange(AL_NO_ERROR);
}

void AL_SetDeviceFailure(ALenum code)
{
    s_al.deviceFailure.store(code);
}

void alContextListenerMask(uint32_t mask)
{
    if (ALContextRec* context = s_al.current.load()) context->currentListenerMask = mask;
}

void alDistanceModel(ALenum model)
{
    ALContextRec* context = s_al.current.load();
    if (!context) return;
    CALContextLock lock(context);
    // A value outside the known models keeps the one in force.
    if (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED)) {
        context->distanceModel = model;
    }
}

void alListenerf(ALenum param, float value)
{
    ALContextRec* context = s_al.current.load();
    if (!context) return;
    CALContextLock lock(context);
    // Negative gains are dropped, and so is NaN, which fails the comparison.
    if (param == AL_GAIN && value >= 0.0f) context->listenerGain = value;
}

void alListener3f(ALenum param, float x, float y, float z)
{
    ALContextRec* context = s_al.current.load();
    if (!context) return;
    CALContextLock lock(context);
    float* target = nullptr;
    if (param == AL_POSITION) target = context->listenerPosition;
    else if (param == AL_VELOCITY) target = context->listenerVelocity;
    if (!target) return;
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

// The parameter decides how many values are read: one for gain, three for position or velocity,
// six for orientation.
void alListenerfv(ALenum param, const float* values)
{
    ALContextRec* context = s_al.current.load();
    if (!context || !values) return;
    CALContextLock lock(context);
    switch (param) {
    case AL_POSITION:
    // These calls take the same lock again on this thread, so the context's lock has to be
    // re-entrant.
    case AL_VELOCITY: alListener3f(param, values[0], values[1], values[2]); break;
    case AL_GAIN: alListenerf(param, values[0]); break;
    case AL_ORIENTATION:
        // The first three values are the facing direction and the next three the up vector: 0, 0,
        // -1, 0, 1, 0 gives at (0, 0, -1) and up (0, 1, 0).
        for (int i = 0; i < 3; ++i) {
            context->listenerAt[i] = values[i];
            context->listenerUp[i] = values[3 + i];
        }
        break;
    default: break;
    }
}

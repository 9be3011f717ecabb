// The runner's own small AL library: one context holding the listener, the
// sources and the buffers, and the functions the audio system, the Ogg decoder,
// the streaming threads and the sample loaders call. Names and enumeration
// values follow the published AL 1.1 interface; only this subset exists.
//
// Every function works on the current context and holds its lock ("ALC") for
// its whole run, so the mixing thread never sees a half-made change. Refused
// calls change nothing and report nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/Mutex.h"

using ALuint = uint32_t;
using ALint = int32_t;
using ALenum = uint32_t;
using ALfloat = float;

constexpr ALenum AL_NONE = 0;
constexpr ALenum AL_NO_ERROR = 0;
constexpr ALenum AL_INVALID_VALUE = 0xA003;

constexpr ALenum AL_SOURCE_RELATIVE = 0x202;
constexpr ALenum AL_CONE_INNER_ANGLE = 0x1001;
constexpr ALenum AL_CONE_OUTER_ANGLE = 0x1002;
constexpr ALenum AL_PITCH = 0x1003;
constexpr ALenum AL_POSITION = 0x1004;
constexpr ALenum AL_DIRECTION = 0x1005;
constexpr ALenum AL_VELOCITY = 0x1006;
constexpr ALenum AL_LOOPING = 0x1007;
constexpr ALenum AL_BUFFER = 0x1009;
constexpr ALenum AL_GAIN = 0x100A;
constexpr ALenum AL_MIN_GAIN = 0x100D;
constexpr ALenum AL_MAX_GAIN = 0x100E;
constexpr ALenum AL_ORIENTATION = 0x100F;
constexpr ALenum AL_SOURCE_STATE = 0x1010;
constexpr ALenum AL_INITIAL = 0x1011;
constexpr ALenum AL_PLAYING = 0x1012;
constexpr ALenum AL_PAUSED = 0x1013;
constexpr ALenum AL_STOPPED = 0x1014;
constexpr ALenum AL_BUFFERS_QUEUED = 0x1015;
constexpr ALenum AL_BUFFERS_PROCESSED = 0x1016;
constexpr ALenum AL_REFERENCE_DISTANCE = 0x1020;
constexpr ALenum AL_ROLLOFF_FACTOR = 0x1021;
constexpr ALenum AL_CONE_OUTER_GAIN = 0x1022;
constexpr ALenum AL_MAX_DISTANCE = 0x1023;
constexpr ALenum AL_SEC_OFFSET = 0x1024;
constexpr ALenum AL_SAMPLE_OFFSET = 0x1025;
constexpr ALenum AL_BYTE_OFFSET = 0x1026;
constexpr ALenum AL_SOURCE_TYPE = 0x1027;
constexpr ALenum AL_UNDETERMINED = 0x1030;
constexpr ALenum AL_FREQUENCY = 0x2001;
constexpr ALenum AL_BITS = 0x2002;
constexpr ALenum AL_CHANNELS = 0x2003;
constexpr ALenum AL_SIZE = 0x2004;
constexpr ALenum AL_DOPPLER_FACTOR = 0xC000;
constexpr ALenum AL_DISTANCE_MODEL = 0xD000;
constexpr ALenum AL_INVERSE_DISTANCE = 0xD001;
constexpr ALenum AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr ALenum AL_LINEAR_DISTANCE = 0xD003;
constexpr ALenum AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr ALenum AL_EXPONENT_DISTANCE = 0xD005;
constexpr ALenum AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;

constexpr ALenum AL_FORMAT_MONO8 = 0x1100;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO8 = 0x1102;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;
constexpr ALenum AL_FORMAT_QUAD8 = 0x1204;
constexpr ALenum AL_FORMAT_QUAD16 = 0x1205;
constexpr ALenum AL_FORMAT_QUAD32 = 0x1206;
constexpr ALenum AL_FORMAT_51CHN8 = 0x120A;
constexpr ALenum AL_FORMAT_51CHN16 = 0x120B;
constexpr ALenum AL_FORMAT_51CHN32 = 0x120C;
constexpr ALenum AL_FORMAT_61CHN8 = 0x120D;
constexpr ALenum AL_FORMAT_61CHN16 = 0x120E;
constexpr ALenum AL_FORMAT_61CHN32 = 0x120F;
constexpr ALenum AL_FORMAT_71CHN8 = 0x1210;
constexpr ALenum AL_FORMAT_71CHN16 = 0x1211;
constexpr ALenum AL_FORMAT_71CHN32 = 0x1212;
constexpr ALenum AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr ALenum AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr ALenum AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr ALenum AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;

// Channel count and bytes per sample of a format code; 0 and 0 for an unknown code.
struct ALFormatInfo {
    int channels;
    int bytesPerSample;
};
ALFormatInfo AL_FormatInfo(ALenum format);

struct ALBufferRec;
struct ALCdevice_struct;

struct ALSourceRec {
    ALSourceRec* next = nullptr;
    ALSourceRec* prev = nullptr;
    ALBufferRec* queueHead = nullptr;
    ALBufferRec* queueTail = nullptr;
    int32_t queued = 0;
    int32_t processed = 0;
    uint32_t listenerMask = 1;
    ALuint id = 0;
    ALenum state = AL_INITIAL;
    float speakerGains[9] = {};
    // The pitch the mixer reads and steps with; the plain pitch until the
    // mixer has worked out a Doppler shift for the source.
    float dopplerPitch = 1.0f;
    int64_t playTime = 0;
    int32_t lateStartFrames = 0;
    float pitch = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.4028235e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    uint8_t relative = 0;
    uint8_t looping = 0;
    ALenum reportedDistanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    int32_t playPosition = 0;
    uint32_t playFraction = 0;
    float dopplerFactor = 1.0f;
    ALBufferRec* current = nullptr;
    ALenum sourceType = AL_UNDETERMINED;
};

struct ALBufferRec {
    ALBufferRec* next = nullptr;
    ALBufferRec* prev = nullptr;
    ALBufferRec* queueNext = nullptr;
    ALBufferRec* queuePrev = nullptr;
    const void* data = nullptr;
    int32_t size = 0;
    ALenum format = 0;
    int32_t frequency = 0;
    int32_t frameSize = 0;
    int32_t frameCount = 0;
    ALuint id = 0;
    const char* name = nullptr; // "test" until alBufferName
    // Samples that belong to the buffer (decoded or loaded for it) and are
    // freed with it; null when the caller keeps its own memory alive.
    void* ownedData = nullptr;
};

struct ALContextRec {
    ALenum distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float listenerUp[3] = {0, 1, 0};
    float listenerAt[3] = {0, 0, -1};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t currentListenerMask = 1;
    CMutex lock{"ALC"};
    ALSourceRec* firstSource = nullptr;
    ALSourceRec* lastSource = nullptr;
    int32_t nextSourceId = 1;
    ALSourceRec* freeSources = nullptr;
    ALBufferRec* firstBuffer = nullptr;
    ALBufferRec* lastBuffer = nullptr;
    int32_t nextBufferId = 1;
    ALCdevice_struct* device = nullptr;
    // Live records by id (ids are small and dense), so a lookup does not walk
    // the lists; deleted ids map to null.
    std::vector<ALSourceRec*> sourceById;
    std::vector<ALBufferRec*> bufferById;
};

// Holds the current context's lock for a scope (nothing when there is none).
class CALContextLock {
public:
    explicit CALContextLock(ALContextRec* context);
    ~CALContextLock();
    CALContextLock(const CALContextLock&) = delete;
    CALContextLock& operator=(const CALContextLock&) = delete;

private:
    ALContextRec* m_context;
};

// Process-wide clocks in microseconds: the audio frame's start (sources take
// it as their play time) and the end of the mixer's last block. The mixer runs
// on the audio device's thread and writes lastMixTime while the main thread
// reads it (and seeds it once), so both clocks are atomic: a reader always
// sees a whole value, never half of a 64-bit write.
struct AL_Clocks {
    std::atomic<int64_t> audioFrameTime{0};
    std::atomic<int64_t> lastMixTime{0};
};
AL_Clocks& AL_GetClocks();
// Both clocks back to 0 (not started).
void AL_ResetClocks();

// Context and errors.
ALContextRec* alcCreateContext(ALCdevice_struct* device);
bool alcMakeContextCurrent(ALContextRec* context);
// Frees the record itself, with its sources and buffers.
void alcDestroyContext(ALContextRec* context);
ALContextRec* alcGetCurrentContext();
ALCdevice_struct* alcGetContextsDevice(ALContextRec* context);
// The device-failure word, cleared by reading it.
ALenum alGetError();
void AL_SetDeviceFailure(ALenum code);
void alContextListenerMask(uint32_t mask);
void alDistanceModel(ALenum model);

// Listener.
void alListenerf(ALenum param, float value);
void alListener3f(ALenum param, float x, float y, float z);
void alListenerfv(ALenum param, const float* values);

// Sources.
void alGenSources(int count, ALuint* ids);
void alDeleteSources(int count, const ALuint* ids);
void alSourcePlay(ALuint id);
void alSourceStop(ALuint id);
void alSourcePause(ALuint id);
void alSourceListenerMask(ALuint id, uint32_t mask);
void alSourceQueueBuffers(ALuint id, int count, const ALuint* ids);
void alSourceUnqueueBuffers(ALuint id, int count, ALuint* ids);
void alSourcei(ALuint id, ALenum param, ALint value);
void alSourcef(ALuint id, ALenum param, float value);
void alSource3f(ALuint id, ALenum param, float x, float y, float z);
void alGetSourcei(ALuint id, ALenum param, ALint* value);
void alGetSourcef(ALuint id, ALenum param, float* value);

// Buffers.
void alGenBuffers(int count, ALuint* ids);
void alDeleteBuffers(int count, const ALuint* ids);
int alIsBuffer(ALuint id);
void alBufferData(ALuint id, ALenum format, const void* data, int32_t size, int32_t frequency);
void alGetBufferi(ALuint id, ALenum param, ALint* value);
void alBufferName(ALuint id, const char* text);
// Hands a block of the memory manager to the buffer: it is freed when the
// buffer is deleted or given other samples. True when the buffer exists.
bool AL_BufferAdoptSamples(ALuint id, void* block);

// Lookups for the mixer and tests; the caller holds the context lock.
ALSourceRec* AL_FindSource(ALContextRec* context, ALuint id);
ALBufferRec* AL_FindBuffer(ALContextRec* context, ALuint id);

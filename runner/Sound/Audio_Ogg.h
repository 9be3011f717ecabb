// Ogg Vorbis decoding: whole sounds into one 16-bit AL buffer, a sound's
// length and format, and the per-voice stream channel that decodes piecewise
// into two alternating AL buffers.
#pragma once
#include <tremor/ivorbisfile.h>

#include <cstdint>

#include "Sound/AL.h"
#include "Sound/SoundAsset.h"

class IHostReadStream;
class COggErrorSink;

constexpr int kOggHalfBytes = 0x4000;

struct SOggChannel {
    SOggChannel();
    ~SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    // Makes the two AL buffers; the channel feeds sourceId (0 for a channel
    // that mixes in software). The decode block comes with the first fill.
    void Init(ALuint sourceId);

    OggVorbis_File file{};
    bool fileOpen = false;
    vorbis_info info{};
    uint8_t* block = nullptr;
    uint8_t* halves[2] = {nullptr, nullptr};
    int32_t nextHalf = 0;
    ALuint buffers[2] = {0, 0};
    ALuint sourceId = 0;
    int32_t sourceIndex = -1;
    SoundAsset* sound = nullptr;
    int64_t readPosition = 0;
    int32_t state = 0; // 0 idle, 1 once, 2 looping, 3 at its end
    bool buffersCreated = false;
    bool busy = false;
    uint8_t command = 0;
    SoundAsset* pendingSound = nullptr;
    uint32_t pendingMask = 0;
    float pendingOffset = 0.0f;
    int32_t refillCount = 0;
    int32_t offsetMs = 0;
    float groupGain = 1.0f;
    int64_t lengthFrames = INT64_MAX;
    IHostReadStream* stream = nullptr;
};

// Where a streaming worker's failures are written (null: the console).
class COggErrorSink {
public:
    virtual ~COggErrorSink() = default;
    virtual void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Decodes a whole sound into a new AL buffer that owns the samples; 0 when nothing was made.
ALuint DecompressOgg(SoundAsset* sound);
// Fills the sound's length, rate, channels and frame count.
void OggChannel_ReadInfo(SoundAsset* sound);
bool OggChannel_OpenFile(const char* path, SOggChannel* channel, COggErrorSink* errors);
bool OggChannel_OpenMemory(SOggChannel* channel, COggErrorSink* errors);
void OggChannel_Close(SOggChannel* channel);
// The channel's decode block (two halves): taken on its first fill, since a
// channel that never plays needs none, and given back when the channel stops
// with nothing left queued on its source. False when none could be had.
bool OggChannel_TakeBlock(SOggChannel* channel);
void OggChannel_ReleaseBlock(SOggChannel* channel);
// Decodes the next half and hands it to the AL buffer; the bytes given.
int OggChannel_Fill(SOggChannel* channel, COggErrorSink* errors, ALuint buffer, bool loop);
void OggChannel_Stop(SOggChannel* channel);
// The AL format for a stream's channel count.
ALenum OggChannel_Format(const SOggChannel* channel);

// The memory source callbacks (the data source is the channel).
size_t OggMemory_Read(void* destination, size_t size, size_t count, void* channel);
int OggMemory_Seek(void* channel, ogg_int64_t offset, int origin);
int OggMemory_Close(void* channel);
long OggMemory_Tell(void* channel);

// Output devices of the AL library. A device owns the output format, the
// speaker layout with its panning table, and a mixing thread that asks the
// mixer for blocks and hands them on. The sink device plays through the host's
// audio output; the null device mixes on time and discards the result, so
// sources still advance and finish where nothing can be heard.
#pragma once
#include <cstdint>

#include "Platform/Thread.h"
#include "Sound/AL.h"

class IAudioSink;

// Channel numbers of the speaker lists and the panning table.
enum ALSpeakerChannel {
    kSpeakerFrontLeft = 0,
    kSpeakerFrontRight = 1,
    kSpeakerFrontCenter = 2,
    kSpeakerLowFrequency = 3,
    kSpeakerBackLeft = 4,
    kSpeakerBackRight = 5,
    kSpeakerBackCenter = 6,
    kSpeakerSideLeft = 7,
    kSpeakerSideRight = 8,
};

constexpr int kPanningRows = 512;

struct ALCdevice_struct {
    virtual ~ALCdevice_struct() = default;
    virtual void Open(const char*) {}
    virtual void Close() {}
    virtual void Reset() {}
    virtual void Start() {}
    virtual void Stop() {}

    ALenum format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    uint32_t updateSize = 1600;
    uint32_t updateCount = 1;
    uint32_t listenerMask = 1;
    int32_t speakerCount = 2;
    // Channel numbers in ascending angle, with their angles in radians.
    int32_t speakers[9] = {kSpeakerFrontLeft, kSpeakerFrontRight};
    float speakerAngles[9] = {-1.5707964f, 1.5707964f};
    float panning[kPanningRows][9] = {};
    CThread thread;
};

// Mixes on the clock and throws the blocks away.
struct ALCdevice_null final : ALCdevice_struct {
    ~ALCdevice_null() override;
    void Start() override;
    void Stop() override;
    // Sets the clock's origin: blocks fall due from this time on.
    void BeginClock(int64_t now);
    // Mixes and steps every whole block due by now; the number mixed.
    int Pump(int64_t now);
    // How long the mixing thread may sleep before the next block falls due:
    // 1 to 10 ms.
    int MillisecondsToNextBlock(int64_t now) const;
    // The last block mixed (device format), for those who listen in.
    const void* LastBlock() const { return block; }

    void* block = nullptr;
    int64_t startTime = 0;
};

// Plays through the host's audio output, keeping up to updateCount blocks queued.
struct ALCdevice_sink final : ALCdevice_struct {
    ALCdevice_sink();
    ~ALCdevice_sink() override;
    void Open(const char* name) override;
    void Close() override;
    void Reset() override;
    void Start() override;
    void Stop() override;
    // One pass of the mixing thread: queues a block when fewer than
    // updateCount are waiting; false when none was needed.
    bool Pump();

    IAudioSink* sink = nullptr;
    void* block = nullptr;
};

// How the device reaches the host's output; tests give their own sink.
using AudioOutputOpener = IAudioSink* (*)(int* outputs);
void AL_SetAudioOutputOpener(AudioOutputOpener opener); // null restores the host's

// The speaker arrangement text (key "layout"); "" keeps the built-in angles.
void AL_SetSpeakerLayoutText(const char* text);

// Speaker list for the device's format, the layout text, then the panning table.
void ALCdevice_SetupSpeakers(ALCdevice_struct* device);
// Where each speaker channel lands in an output frame of the device's format
// (-1: not an output channel).
void AL_ChannelSlots(ALenum format, int slots[9]);

// Opens the host's output, or the null device when none can serve ("headless"
// and no outputs included).
ALCdevice_struct* alcOpenDevice();
// Opens the null device without looking for an output (no clock started for
// a device whose thread is not wanted: startThread false).
ALCdevice_struct* AL_OpenNullDevice(bool startThread);
bool alcCloseDevice(ALCdevice_struct* device);
int alcGetError(ALCdevice_struct* device);
const char* alcGetString(ALCdevice_struct* device, int param);
void alcGetIntegerv(ALCdevice_struct* device, int param, int size, int* out);

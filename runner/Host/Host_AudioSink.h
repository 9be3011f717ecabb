// The sound output of the host: a playback device that takes whole blocks of
// interleaved 16-bit samples into a queue and plays them in order.
#pragma once
#include <cstdint>

class IAudioSink {
public:
    virtual ~IAudioSink() = default;
    // The output's channel count as the device reports it (its speaker set-up)
    // and the rate it was opened at.
    virtual int Channels() const = 0;
    virtual int Frequency() const = 0;
    // Opens the stream at that channel count (16-bit samples); false on failure.
    virtual bool Configure(int channels, int frequency, int blockFrames) = 0;
    // Bytes queued and not yet played.
    virtual uint32_t QueuedBytes() = 0;
    // False when the device refuses the block.
    virtual bool Queue(const void* data, uint32_t bytes) = 0;
    virtual const char* Name() const = 0;
};

// The number of playback devices, and the first of them opened for output;
// null when there is none or it cannot be opened. outputs receives the count.
IAudioSink* Host_OpenAudioOutput(int* outputs);

// Capture devices of the host: 16-bit mono input read by polling (no
// callback). A device is addressed by the handle Open gave.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class IAudioCapture {
public:
    virtual ~IAudioCapture() = default;
    virtual std::vector<std::string> DeviceNames() = 0;
    // Opens the named device at the rate, keeping at most maxSamples
    // unread; 0 when it cannot be opened.
    virtual int Open(const char* name, int rate, int maxSamples) = 0;
    virtual void Start(int handle) = 0;
    virtual void Stop(int handle) = 0;
    virtual void Close(int handle) = 0;
    // Samples captured and not yet read.
    virtual int Available(int handle) = 0;
    // Reads up to samples 16-bit samples; the number read.
    virtual int Read(int handle, int16_t* out, int samples) = 0;
};

// The system's capture devices (SDL2's audio subsystem).
IAudioCapture* Host_SystemAudioCapture();

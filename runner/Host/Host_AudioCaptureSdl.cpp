/*
 * Polls SDL capture devices for 16-bit mono samples, with SDL's own queue as the buffer. Opening a
 * device stores a byte limit under its id, which is also the handle given out. Asking what is
 * available first trims the queue to that limit; reading does no trimming itself. A device opens
 * paused, so nothing is captured until it is started.
 */
#include <SDL.h>

#include <map>

#include "Host/Host_AudioCapture.h"

namespace {

class CSdlAudioCapture final : public IAudioCapture {
public:
    std::vector<std::string> DeviceNames() override
    {
        std::vector<std::string> names;
        if (!Ready()) return names;
        const int count = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 1);
            if (name && *name) names.emplace_back(name);
        }
        return names;
    }
    int Open(const char* name, int rate, int maxSamples) override
    {
        if (!Ready()) return 0;
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = nullptr; // read by SDL_DequeueAudio
        // The final 0 allows no change of format, so SDL converts to what was asked for and have
        // needs no check.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
        if (id == 0) return 0;
        // Two bytes a sample: 1000 samples give a limit of 2000 bytes.
        m_limits[id] = uint32_t(maxSamples) * 2;
        return int(id);
    }
    void Start(int handle) override { SDL_PauseAudioDevice(SDL_AudioDeviceID(handle), 0); }
    void Stop(int handle) override { SDL_PauseAudioDevice(SDL_AudioDeviceID(handle), 1); }
    void Close(int handle) override
    {
        SDL_CloseAudioDevice(SDL_AudioDeviceID(handle));
        m_limits.erase(SDL_AudioDeviceID(handle));
    }
    int Available(int handle) override
    {
        const SDL_AudioDeviceID id = SDL_AudioDeviceID(handle);
        uint32_t bytes = SDL_GetQueuedAudioSize(id);
        // Keep only the newest samples within the device's limit.
        const uint32_t limit = m_limits.count(id) ? m_limits[id] : bytes;
        // Dequeuing takes the oldest bytes first. With a limit of 2000 and 7000 queued it drops
        // 4096, then 904; the size is asked again since capture goes on meanwhile.
        while (bytes > limit) {
            uint8_t drop[4096];
            const uint32_t n = bytes - limit < sizeof drop ? bytes - limit : uint32_t(sizeof drop);
            if (SDL_DequeueAudio(id, drop, n) == 0) break;
            bytes = SDL_GetQueuedAudioSize(id);
        }
        return int(bytes / 2);
    }
    int Read(int handle, int16_t* out, int samples) override
    {
        if (samples <= 0) return 0;
        return int(SDL_DequeueAudio(SDL_AudioDeviceID(handle), out, uint32_t(samples) * 2) / 2);
    }

private:
    bool Ready()
    {
        // A failed start is not remembered, so the next call tries again.
        if (!m_initialised) m_initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return m_initialised;
    }
    bool m_initialised = false;
    std::map<SDL_AudioDeviceID, uint32_t> m_limits;
};

} // namespace

IAudioCapture* Host_SystemAudioCapture()
{
    static CSdlAudioCapture capture;
    return &capture;
}

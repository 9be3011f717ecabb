/*
 * Plays queued 16-bit sound on the first SDL playback device. Host_OpenAudioOutput starts SDL's
 * audio subsystem and leaves its release to the returned sink's destructor. The device itself is
 * opened by Configure; until that succeeds Queue refuses blocks and QueuedBytes gives 0.
 */
#include <SDL.h>

#include <string>

#include "Host/Host_AudioSink.h"

namespace {

class CSdlAudioSink final : public IAudioSink {
public:
    CSdlAudioSink(const char* name, int channels) : m_name(name ? name : ""), m_channels(channels) {}
    ~CSdlAudioSink() override
    {
        // The device has to be closed while the audio subsystem is still up.
        if (m_device) SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int Channels() const override { return m_channels; }
    int Frequency() const override { return m_frequency; }
    bool Configure(int channels, int frequency, int blockFrames) override
    {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = frequency;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = static_cast<Uint16>(blockFrames);
        want.callback = nullptr; // queued output
        // A null name asks SDL for its default device.
        m_device = SDL_OpenAudioDevice(m_name.empty() ? nullptr : m_name.c_str(), 0, &want, &have, 0);
        if (m_device == 0) return false;
        m_frequency = frequency;
        m_channels = channels;
        // SDL opens devices paused; without this the queue would fill and never play.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }
    uint32_t QueuedBytes() override { return m_device ? SDL_GetQueuedAudioSize(m_device) : 0; }
    bool Queue(const void* data, uint32_t bytes) override
    {
        return m_device && SDL_QueueAudio(m_device, data, bytes) == 0;
    }
    const char* Name() const override { return m_name.c_str(); }

private:
    std::string m_name;
    int m_channels;
    int m_frequency = 48000;
    SDL_AudioDeviceID m_device = 0;
};

} // namespace

IAudioSink* Host_OpenAudioOutput(int* outputs)
{
    if (outputs) *outputs = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    int count = SDL_GetNumAudioDevices(0);
    if (count <= 0) {
        // No sink will exist to balance the successful init, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (outputs) *outputs = count;
    SDL_AudioSpec format{};
    // Stereo stands when the device's format cannot be read.
    int channels = 2;
    if (SDL_GetAudioDeviceSpec(0, 0, &format) == 0) channels = format.channels;
    // The caller owns the sink and ends it with delete.
    return new CSdlAudioSink(SDL_GetAudioDeviceName(0, 0), channels);
}

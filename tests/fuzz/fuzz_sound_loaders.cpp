// Feeds arbitrary bytes to the WAVE and AU loaders, through to an AL buffer
// that is then mixed once, so a wrong size or format shows as a bad read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    static ALCdevice_struct* device = [] {
        Console_SetOutput(&quiet);
        return AL_OpenNullDevice(false);
    }();
    static ALContextRec* context = [] {
        ALContextRec* c = alcCreateContext(device);
        alcMakeContextCurrent(c);
        return c;
    }();
    (void)context;

    // An exact-size heap copy, so any read past the end is caught.
    std::vector<uint8_t> image(data, data + size);
    ALuint buffer = AL_CreateBufferFromFileImage(image.data(), image.size());
    AL_GetLoaderError();
    if (buffer) {
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(source);
        std::vector<int16_t> out(512 * 2);
        Mixer_MixBlock(device, out.data(), 512);
        Mixer_StepSources(device, 512);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    return 0;
}

// Feeds arbitrary bytes to the Ogg decoder as a sound image in memory: the
// whole-sound decode, the information reader and a looping stream fill.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Audio_Ogg.h"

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

    std::vector<uint8_t> image(data, data + size);
    SoundAsset sound;
    sound.name = "fuzz";
    sound.data = image.data();
    sound.dataSize = static_cast<uint32_t>(image.size());
    OggChannel_ReadInfo(&sound);
    // Keep the whole decode small: a header may claim any length.
    if (sound.lengthFrames > 0 && sound.lengthFrames < 4000000) {
        ALuint buffer = DecompressOgg(&sound);
        if (buffer) alDeleteBuffers(1, &buffer);
    }
    SOggChannel channel;
    channel.Init(0);
    channel.sound = &sound;
    if (OggChannel_OpenMemory(&channel, nullptr)) {
        for (int i = 0; i < 4; ++i) OggChannel_Fill(&channel, nullptr, channel.buffers[i & 1], true);
    }
    return 0;
}

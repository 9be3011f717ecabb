// Feeds arbitrary bytes to the sound-record readers as an archive image: the
// first word splits the rest into a chunk read as AGRP and as SOND, and an
// AUDO chunk (offsets are from the image's first byte); then every bound
// sound is prepared. The same AUDO bytes are then loaded as group 1's file
// (its loader thread prepares that group's sounds) and freed. The legacy
// table reads the same two chunks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Audio.h"
#include "Platform/MemoryManager.h"
#include "Sound/AudioGroup_Load.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    static ALCdevice_struct* device = [] {
        Console_SetOutput(&quiet);
        Console_SetDebug(&quiet);
        return AL_OpenNullDevice(false);
    }();
    static ALContextRec* context = [] {
        ALContextRec* c = alcCreateContext(device);
        alcMakeContextCurrent(c);
        return c;
    }();
    (void)context;
    if (size < 4) return 0;
    uint32_t split = 0;
    std::memcpy(&split, data, 4);
    std::vector<uint8_t> image(data + 4, data + size);
    if (split > image.size()) split = uint32_t(image.size());
    Archive_SetCurrent(image.data(), image.size());
    AudioGroup_Load(image.data(), split, image.data());
    Audio_Load(image.data(), split, image.data());
    Audio_WAVs(image.data() + split, image.size() - split, image.data(), 0);
    for (int32_t i = 0; i < Audio_GetSoundCount(); ++i) {
        SoundAsset* sound = Audio_GetSound(i);
        // Whole Ogg decodes are the Ogg harness's work; keep to the readers.
        if (sound && !sound->decompressOnLoad) SoundAsset_Prepare(sound, 0);
        Audio_GetLength(i);
    }
    const size_t fileSize = image.size() - split;
    if (auto* file = static_cast<uint8_t*>(MM_Alloc(fileSize + 1, false))) {
        if (fileSize) std::memcpy(file, image.data() + split, fileSize);
        // The reset below waits for the loader and frees the file.
        AudioGroup_LoadImage(1, file, fileSize, "audiogroup1.dat");
    }
    Audio_Reset();
    Sound_Init(image.data(), split, image.data());
    Wave_Init(image.data() + split, image.size() - split, image.data());
    Sound_Prepare();
    for (int32_t i = 0; i < Sound_GetCount(); ++i)
        if (CLegacySound* sound = SoundList_Get(i)) LegacySound_Play(sound->fileName.c_str(), sound->GetHardwareId(), false);
    LegacySlots_Free();
    SoundList_Clear();
    Mci_Reset();
    Archive_SetCurrent(nullptr, 0);
    return 0;
}

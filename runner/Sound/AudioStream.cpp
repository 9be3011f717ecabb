// Streams made by scripts: an Ogg file of the save or bundle area, played
// like any streamed sound. Destroying one only marks it: the stream manager's
// update frees the record once no channel decodes it any more.
#include <string>
#include <vector>

#include "Code/VM_Stack.h"
#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Sound/Audio_Streams.h"
#include "Sound/Audio_System.h"

namespace {

struct StreamSlot {
    SoundAsset* sound = nullptr;
    bool destroyed = false;
};

std::vector<StreamSlot> s_streams;

void DeleteRecord(SoundAsset* sound)
{
    if (!sound) return;
    MemoryManager_Free(const_cast<char*>(sound->name));
    MemoryManager_Free(sound->mappedPath);
    delete sound;
}

// The save area first (a file the game wrote), then the bundle; empty when
// neither holds the file or the mapped path does not fit.
std::string StreamPath(const char* fileName)
{
    std::string path = LoadSave_MapWritePath(fileName);
    if (!path.empty() && path.size() < LoadSave_PathCapacity && LoadSave_CanOpen(path)) return path;
    path = LoadSave_MapReadPath(fileName);
    if (!path.empty() && path.size() < LoadSave_PathCapacity && LoadSave_CanOpen(path)) return path;
    return std::string();
}

} // namespace

int32_t Audio_CreateStream(const char* fileName)
{
    if (!fileName) fileName = "";
    const std::string path = StreamPath(fileName);
    if (path.empty()) {
        OutputConsoleOutput("audio_create_stream : could not file file '%s'\n", fileName);
        return -1;
    }
    size_t slot = 0;
    while (slot < s_streams.size() && s_streams[slot].sound) ++slot;
    if (slot == s_streams.size()) s_streams.emplace_back();
    SoundAsset* sound = new SoundAsset();
    sound->alBuffer = 0;
    sound->channels = 1;
    sound->lengthSeconds = 0.0f;
    sound->streamedFromFile = true;
    sound->compressed = true;
    sound->name = VM_CopyString(path.c_str());
    sound->mappedPath = VM_CopyString(path.c_str());
    s_streams[slot] = StreamSlot{sound, false};
    const int32_t id = kAudioStreamBase + int32_t(slot);
    OutputConsoleOutput("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id)
{
    if (id < kAudioStreamBase || id >= kAudioVoiceBase) {
        OutputConsoleOutput("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    const size_t slot = size_t(id - kAudioStreamBase);
    if (slot >= s_streams.size() || !s_streams[slot].sound) return -1;
    for (AudioVoice* voice : Audio_Voices())
        if (voice->active && voice->soundId == id) Audio_StopVoice(voice, true);
    s_streams[slot].destroyed = true;
    return 1;
}

SoundAsset* AudioStream_Get(int32_t id)
{
    if (id < kAudioStreamBase || id >= kAudioVoiceBase) return nullptr;
    const size_t slot = size_t(id - kAudioStreamBase);
    if (slot >= s_streams.size() || s_streams[slot].destroyed) return nullptr;
    return s_streams[slot].sound;
}

int AudioStream_SlotCount()
{
    return int(s_streams.size());
}

SoundAsset* AudioStream_Destroyed(int slot)
{
    if (slot < 0 || size_t(slot) >= s_streams.size() || !s_streams[size_t(slot)].destroyed) return nullptr;
    return s_streams[size_t(slot)].sound;
}

void AudioStream_Free(int slot)
{
    if (slot < 0 || size_t(slot) >= s_streams.size()) return;
    DeleteRecord(s_streams[size_t(slot)].sound);
    s_streams[size_t(slot)] = StreamSlot{};
}

void AudioStream_FreeAll()
{
    for (StreamSlot& slot : s_streams) DeleteRecord(slot.sound);
    s_streams.clear();
}

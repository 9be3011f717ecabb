// The legacy sound system: the table of sounds read from SOND when the game
// does not use the audio system, and the hardware slots that play them. Each
// loaded sound gets four AL sources, so four plays overlap and a fifth
// restarts the oldest; MP3 and MIDI names play as music through the
// multimedia commands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CLegacySound {
    int32_t kind = 0;
    std::string extension;
    std::string fileName;
    bool preload = true;
    int32_t effects = 0;
    double pan = 0.0;
    double volume = 1.0;
    int32_t hardwareId = -1;
    int32_t audoIndex = -1;
    // The AUDO entry (u32 length, then the file image), or null.
    const uint8_t* entry = nullptr;
    // The whole file of a sound added from a file (empty for archive sounds).
    std::vector<uint8_t> data;

    // Fills the sound from a file of the save area, else of the bundle
    // area: its extension, name part and bytes; loads it at once when
    // preload is set. False (and the sound left empty) when neither area
    // has the file.
    bool LoadFile(const char* file, int32_t kind, bool preload);

    // The slot, loading the sound on first use; -1 when it has no data.
    int32_t GetHardwareId();
    int32_t Load();
    void Discard() { hardwareId = -1; }
};

// The table.
int32_t Sound_GetCount();
bool SoundList_Exists(int32_t index);
CLegacySound* SoundList_Get(int32_t index);
// "<undefined>" for an empty or invalid index.
const char* SoundList_GetName(int32_t index);
void SoundList_Clear();
// sound_add: appends an entry named after the file; its index, or -1 when
// the file cannot be read (the entry then stays, empty).
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
// sound_replace: the sound at the index is replaced by one loaded from the
// file and keeps its name. False for a missing sound or an unreadable file,
// which leave the old sound as it was.
bool SoundList_Replace(int32_t index, const char* file, int32_t kind, bool preload);
// sound_delete: the sound and its name go; its slot stops and is freed.
// False for a bad or empty index.
bool Sound_Delete(int32_t index);

// The slots and their hardware.
void LegacySound_Play(const char* fileName, int32_t slot, bool loop);
void LegacySound_Stop(const char* fileName, int32_t slot);
bool LegacySound_IsPlaying(const char* fileName, int32_t slot);
void LegacySound_StopAll();
void LegacySound_SetVolume(int32_t slot, double volume, int32_t milliseconds);
void Sound_SetMasterVolume(float volume);

// The sound table's entries driven by index, as the legacy sound builtins
// drive them. An index without a sound is a runtime error ("Sound does not
// exist."), except for the query, which answers false.
void LegacySound_PlayEntry(int32_t index);
void LegacySound_LoopEntry(int32_t index);
void LegacySound_StopEntry(int32_t index);
bool LegacySound_EntryIsPlaying(int32_t index);
void LegacySound_SetEntryVolume(int32_t index, double volume);
void LegacySound_FadeEntry(int32_t index, double volume, int32_t milliseconds);
// Pan, effects and 3D settings have no back end: they only check the index.
void LegacySound_CheckEntry(int32_t index);
float Sound_GetMasterVolume();
// A new slot for a sound of that kind, loaded from the image when there is
// one (kinds other than music); its index.
int32_t LegacySlot_Alloc(int32_t kind, const uint8_t* image, size_t length, const char* bufferName);
// The slot's source (0 to 3) and the current gain of its record, for tests.
uint32_t LegacySlot_Source(int32_t slot, int index);
float LegacySlot_Gain(int32_t slot);
int32_t LegacySlot_Count();
// The frame step: fades of the slots and of the music.
void SoundHardware_Tick();
// Stops the slot's sources and frees its hardware; a later allocation may
// reuse the slot. Music slots and bad ids change nothing but the slot.
void LegacySlot_Free(int32_t slot);
// Frees every slot and forgets the music.
void LegacySlots_Free();

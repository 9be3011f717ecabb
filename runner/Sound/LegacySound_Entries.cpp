// The legacy sound table's entries driven by index.
#include "Debug/Error_Runtime.h"
#include "Sound/LegacySound.h"

namespace {

// The sound of an index; a runtime error when there is none.
CLegacySound* ExistingEntry(int32_t index)
{
    CLegacySound* sound = SoundList_Get(index);
    if (!sound) Error_Runtime("Sound does not exist.");
    return sound;
}

// The play starts at the gain the hardware holds; the 1 ms fade then brings it to the entry's own
// volume on the next tick.
void PlayEntry(int32_t index, bool loop)
{
    if (CLegacySound* sound = ExistingEntry(index)) {
        const int32_t slot = sound->GetHardwareId();
        LegacySound_Play(sound->fileName.c_str(), slot, loop);
        LegacySound_SetVolume(slot, sound->volume, 1);
    }
}

} // namespace

void LegacySound_PlayEntry(int32_t index)
{
    PlayEntry(index, false);
}

void LegacySound_LoopEntry(int32_t index)
{
    PlayEntry(index, true);
}

void LegacySound_StopEntry(int32_t index)
{
    if (CLegacySound* sound = ExistingEntry(index)) LegacySound_Stop(sound->fileName.c_str(), sound->GetHardwareId());
}

bool LegacySound_EntryIsPlaying(int32_t index)
{
    // Asks the list directly, so a missing index answers false without a runtime error.
    CLegacySound* sound = SoundList_Get(index);
    return sound && LegacySound_IsPlaying(sound->fileName.c_str(), sound->GetHardwareId());
}

void LegacySound_SetEntryVolume(int32_t index, double volume)
{
    if (CLegacySound* sound = ExistingEntry(index)) {
        // Kept in the entry, so the next play uses it again.
        sound->volume = volume;
        LegacySound_SetVolume(sound->GetHardwareId(), sound->volume, 1);
    }
}

void LegacySound_FadeEntry(int32_t index, double volume, int32_t milliseconds)
{
    // The entry's stored volume is not changed, so a sound faded to 0 returns to its old volume
    // when played again.
    if (CLegacySound* sound = ExistingEntry(index)) LegacySound_SetVolume(sound->GetHardwareId(), volume, milliseconds);
}

void LegacySound_CheckEntry(int32_t index)
{
    // The result is dropped; the call is made for its runtime error.
    ExistingEntry(index);
}

/*
 * Answers script questions about a sound index and passes on changes to legacy sounds. An index
 * that finds no sound gets a fallback: false, -1, a placeholder name or no action.
 */
#include "Sound/SoundResource_Script.h"

#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"

bool SoundResource_Exists(int32_t index)
{
    return Audio_InUse() ? Audio_SoundExists(index) : SoundList_Exists(index);
}

const char* SoundResource_NameOf(int32_t index)
{
    const char* name = nullptr;
    if (Audio_InUse())
        name = Audio_SoundExists(index) ? Audio_GetSoundName(index) : nullptr;
    else
        name = SoundList_GetName(index);
    // Also covers a sound that exists but has a null name, so the result is never null.
    return name ? name : "<undefined>";
}

int32_t LegacySound_KindOf(int32_t index)
{
    const CLegacySound* sound = SoundList_Get(index);
    return sound ? sound->kind : -1;
}

bool LegacySound_PreloadOf(int32_t index)
{
    const CLegacySound* sound = SoundList_Get(index);
    return sound && sound->preload;
}

void LegacySound_DiscardOf(int32_t index)
{
    if (CLegacySound* sound = SoundList_Get(index)) sound->Discard();
}

void LegacySound_RestoreOf(int32_t index)
{
    if (CLegacySound* sound = SoundList_Get(index)) sound->GetHardwareId();
}

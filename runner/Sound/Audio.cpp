#include "Sound/Audio.h"

void LegacySound_Init() {}
void SoundHardware_Stop() {}
void Audio_FreeSounds() {}
void Audio_Update() {}
void Audio_OptionsLoaded() {}

void Sound_ClearAll()
{
}

bool Sound_Init(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

bool Audio_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

bool AudioGroup_Load(const uint8_t*)
{
    return true;
}

bool Audio_WAVs(const uint8_t*, size_t, const uint8_t*, int)
{
    return true;
}

bool Wave_Init(const uint8_t*)
{
    return true;
}

void Sound_InitHardware()
{
}

bool Sound_Prepare()
{
    return true;
}

void Audio_PrepareSounds()
{
}

void Audio_StopAll() {}

#include "Sound/Audio.h"

#include "Option/Switches.h"
#include "Sound/AL_Loaders.h"

void LegacySound_Init() {}
// The AL device and context that both sound systems use close with the hardware.
void SoundHardware_Stop()
{
    AL_Exit();
}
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

// Opens the output (or the null device); "-noaudio" opens nothing.
void Sound_InitHardware()
{
    if (!g_Switches.noAudio && !AL_IsStarted()) AL_Init();
}

bool Sound_Prepare()
{
    return true;
}

void Audio_PrepareSounds()
{
}

void Audio_StopAll() {}

#include "Sound/Audio.h"

#include "Option/Switches.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Audio_System.h"

void LegacySound_Init() {}
// The AL device and context that both sound systems use close with the hardware.
void SoundHardware_Stop()
{
    Audio_Shutdown();
    AL_Exit();
}
void Audio_FreeSounds() {}
void Audio_OptionsLoaded() {}

void Sound_ClearAll()
{
}

bool Sound_Init(const uint8_t*, size_t, const uint8_t*)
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
    Audio_Init();
}

bool Sound_Prepare()
{
    return true;
}


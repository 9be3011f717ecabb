#include "Sound/Audio.h"

#include "Option/Switches.h"
#include "Sound/AL_Device.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Audio_Streams.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"
#include "Sound/MusicCommands.h"

void LegacySound_Init() {}
// The AL device and context that both sound systems use close with the hardware.
void SoundHardware_Stop()
{
    Audio_Shutdown();
    LegacySlots_Free();
    SoundList_Clear();
    Mp3_Close();
    MusicCommands_Reset();
    AL_Exit();
}
void Audio_FreeSounds() {}
void Audio_OptionsLoaded() {}

// Opens the output (or the null device); "-noaudio" opens nothing.
void Sound_InitHardware()
{
    if (!Switches_Get().noAudio && !AL_IsStarted()) AL_Init();
    LegacySlots_Free();
    Audio_Init();
}

void Sound_Reset()
{
    Audio_Reset();
    AudioRecord_SetCapture(nullptr);
    LegacySlots_Free();
    SoundList_Clear();
    MusicCommands_Reset();
    Mci_Reset();
    AL_Exit();
    AL_ResetClocks();
    AL_SetSpeakerLayoutText("");
    AL_SetAudioOutputOpener(nullptr);
}

// Registration of the audio builtins. Under "-noaudio" every handler leaves
// its result as the call gave it; the back ends answer their empty value
// when the game uses the legacy sound system.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"

FUNCTION_BUILTIN(F_AudioPlaySound)
{
    if (g_Switches.noAudio) return;
    const int32_t sound = Arg_GetInt32(args, 0);
    const double priority = Arg_GetReal(args, 1);
    const int32_t loop = Arg_GetInt32(args, 2);
    RValue_SetReal(result, double(Audio_PlaySimpleSound(sound, float(priority), loop)));
}

FUNCTION_BUILTIN(F_AudioStopSound)
{
    if (g_Switches.noAudio) return;
    Audio_StopSound(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioIsPlaying)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_IsPlaying(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioExists)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_SoundExists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioSoundGain)
{
    if (g_Switches.noAudio) return;
    Audio_SetGain(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_AudioSoundGetGain)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetGain(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioSoundLength)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetLength(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioChannelNum)
{
    if (g_Switches.noAudio) return;
    Audio_SetChannelCount(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioSystem)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_InUse() ? 1.0 : 0.0);
}

void Audio_RegisterBuiltins()
{
    Builtin_Register("audio_play_sound", F_AudioPlaySound, 3, 1);
    Builtin_Register("audio_stop_sound", F_AudioStopSound, 1, 1);
    Builtin_Register("audio_is_playing", F_AudioIsPlaying, 1, 1);
    Builtin_Register("audio_exists", F_AudioExists, 1, 1);
    Builtin_Register("audio_sound_gain", F_AudioSoundGain, 3, 1);
    Builtin_Register("audio_sound_get_gain", F_AudioSoundGetGain, 1, 1);
    Builtin_Register("audio_sound_length", F_AudioSoundLength, 1, 1);
    Builtin_Register("audio_channel_num", F_AudioChannelNum, 1, 1);
    Builtin_Register("audio_system", F_AudioSystem, 0, 1);
}

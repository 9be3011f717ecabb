// The audio-group builtins. Under "-noaudio" each leaves its result as the
// call gave it.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/AudioGroup_Load.h"
#include "Sound/Audio_System.h"

// Passes audio-group calls from scripts to the group loader and the audio system. Argument 0 is
// the group number throughout, and the no-audio switch is tested before it is read. Yes-or-no
// answers become 1 or 0, the progress is passed on as a number and the name as a string. Stopping
// a group and setting its gain write no result.
FUNCTION_BUILTIN(F_AudioGroupLoad)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, AudioGroup_LoadGroup(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioGroupUnload)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, AudioGroup_Unload(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioGroupIsLoaded)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, AudioGroup_IsLoaded(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioGroupLoadProgress)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(AudioGroup_LoadProgress(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioGroupName)
{
    if (g_Switches.noAudio) return;
    RValue_SetString(result, AudioGroup_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_AudioGroupStopAll)
{
    if (g_Switches.noAudio) return;
    // The result is not written here, so the script sees what the call put there beforehand.
    Audio_StopGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioGroupSetGain)
{
    if (g_Switches.noAudio) return;
    // The gain is read as a float, while the value after it is cut to an integer.
    Audio_SetGroupGain(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
}

void AudioGroup_RegisterBuiltins()
{
    Builtin_Register("audio_group_load", F_AudioGroupLoad, 1, 0);
    Builtin_Register("audio_group_unload", F_AudioGroupUnload, 1, 0);
    Builtin_Register("audio_group_is_loaded", F_AudioGroupIsLoaded, 1, 0);
    Builtin_Register("audio_group_load_progress", F_AudioGroupLoadProgress, 1, 0);
    Builtin_Register("audio_group_name", F_AudioGroupName, 1, 0);
    Builtin_Register("audio_group_stop_all", F_AudioGroupStopAll, 1, 0);
    Builtin_Register("audio_group_set_gain", F_AudioGroupSetGain, 3, 0);
}

// The legacy sound builtins, which serve only games that do not use the
// audio system (and never under "-noaudio"), and the CD and multimedia
// command builtins, which always run.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"

namespace {

// Lets game scripts drive the legacy sound back end, the CD player and the multimedia command
// interface. A sound handler with work to do first asks LegacyServes and, when refused, returns
// with result untouched. It then turns the script's index into a CLegacySound, through SoundArg
// where a missing sound is an error, and passes the file name, hardware id or both to the
// LegacySound functions. The volume kept in the sound object links the handlers: sound_volume
// stores it, and play and loop apply it again. The CD and command handlers skip the gate and
// forward directly. Scripts reach the handlers through the names bound by
// SoundLegacy_RegisterBuiltins.
bool LegacyServes()
{
    // Asked on every call instead of at registration, so the names stay bound even when the
    // handlers behind them are idle.
    return !g_Switches.noAudio && !Audio_InUse();
}

// The sound of the first argument; a runtime error when there is none.
CLegacySound* SoundArg(const RValue* args)
{
    CLegacySound* sound = SoundList_Get(Arg_GetInt32(args, 0));
    // The null sound is still returned after the report, so callers must test the pointer before
    // using it.
    if (!sound) Error_Runtime("Sound does not exist.");
    return sound;
}

} // namespace

FUNCTION_BUILTIN(F_SoundPlay)
{
    if (!LegacyServes()) return;
    if (CLegacySound* sound = SoundArg(args)) {
        // One fetch serves both calls below, so the volume is set on the very slot that was
        // started.
        const int32_t slot = sound->GetHardwareId();
        LegacySound_Play(sound->fileName.c_str(), slot, false);
        // Play takes no volume, so the stored one is applied after it. A level set earlier with
        // sound_volume therefore holds for this playback too.
        LegacySound_SetVolume(slot, sound->volume, 1);
    }
}

FUNCTION_BUILTIN(F_SoundLoop)
{
    if (!LegacyServes()) return;
    if (CLegacySound* sound = SoundArg(args)) {
        const int32_t slot = sound->GetHardwareId();
        // The last argument asks for looping; it is the one difference from F_SoundPlay.
        LegacySound_Play(sound->fileName.c_str(), slot, true);
        LegacySound_SetVolume(slot, sound->volume, 1);
    }
}

FUNCTION_BUILTIN(F_SoundStop)
{
    if (!LegacyServes()) return;
    if (CLegacySound* sound = SoundArg(args)) LegacySound_Stop(sound->fileName.c_str(), sound->GetHardwareId());
}

FUNCTION_BUILTIN(F_SoundStopAll)
{
    if (!LegacyServes()) return;
    LegacySound_StopAll();
}

FUNCTION_BUILTIN(F_SoundIsPlaying)
{
    if (!LegacyServes()) return;
    // Looks in the list directly and not through SoundArg: asking about a missing sound is no
    // error here, it just answers 0.
    CLegacySound* sound = SoundList_Get(Arg_GetInt32(args, 0));
    const bool playing = sound && LegacySound_IsPlaying(sound->fileName.c_str(), sound->GetHardwareId());
    RValue_SetReal(result, playing ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_SoundVolume)
{
    if (!LegacyServes()) return;
    if (CLegacySound* sound = SoundArg(args)) {
        // Stored before it is applied, because later play and loop calls read it back from the
        // sound object.
        sound->volume = Arg_GetReal(args, 1);
        LegacySound_SetVolume(sound->GetHardwareId(), sound->volume, 1);
    }
}

FUNCTION_BUILTIN(F_SoundFade)
{
    if (!LegacyServes()) return;
    // The target goes to the back end but not into sound->volume. With a stored volume of 0.8, a
    // fade to 0 followed by sound_play starts again at 0.8.
    if (CLegacySound* sound = SoundArg(args))
        LegacySound_SetVolume(sound->GetHardwareId(), Arg_GetReal(args, 1), Arg_GetInt32(args, 2));
}

// Pan, effects and 3D settings have no back end: they only check the sound.
FUNCTION_BUILTIN(F_SoundCheckOnly)
{
    if (!LegacyServes()) return;
    // Called for its error report alone; the returned sound is dropped.
    SoundArg(args);
}

// Reads no argument and leaves result as it was, so even a missing sound raises no error.
FUNCTION_BUILTIN(F_SoundNoEffect) {}

FUNCTION_BUILTIN(F_SoundGlobalVolume)
{
    if (!LegacyServes()) return;
    Sound_SetMasterVolume(Arg_GetFloat(args, 0));
}

FUNCTION_BUILTIN(F_CdInit)
{
    Cd_Init();
}

FUNCTION_BUILTIN(F_CdPresent)
{
    RValue_SetReal(result, Cd_Present() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_CdNumber)
{
    RValue_SetReal(result, double(Cd_TrackCount()));
}

FUNCTION_BUILTIN(F_CdPlaying)
{
    RValue_SetReal(result, Cd_IsPlaying() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_CdPaused)
{
    RValue_SetReal(result, Cd_IsPaused() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_CdTrack)
{
    RValue_SetReal(result, double(Cd_Track()));
}

FUNCTION_BUILTIN(F_CdLength)
{
    RValue_SetReal(result, double(Cd_Length()));
}

FUNCTION_BUILTIN(F_CdTrackLength)
{
    RValue_SetReal(result, double(Cd_TrackLength(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_CdPosition)
{
    RValue_SetReal(result, double(Cd_Position()));
}

FUNCTION_BUILTIN(F_CdTrackPosition)
{
    RValue_SetReal(result, double(Cd_TrackPosition()));
}

FUNCTION_BUILTIN(F_CdPlay)
{
    Cd_Play(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_CdStop)
{
    Cd_Stop();
}

FUNCTION_BUILTIN(F_CdPause)
{
    Cd_Pause();
}

FUNCTION_BUILTIN(F_CdResume)
{
    Cd_Resume();
}

FUNCTION_BUILTIN(F_CdSetPosition)
{
    Cd_SetPosition(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_CdSetTrackPosition)
{
    Cd_SetTrackPosition(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_CdOpenDoor)
{
    Cd_OpenDoor();
}

FUNCTION_BUILTIN(F_CdCloseDoor)
{
    Cd_CloseDoor();
}

FUNCTION_BUILTIN(F_MciCommand)
{
    // A null argument becomes an empty command, so Mci_Command gets a valid pointer.
    const char* command = Arg_GetString(args, 0);
    // The text behind c_str() has to outlive the RValue_SetString call; a temporary returned by
    // Mci_Command does, as it lasts to the end of the statement.
    RValue_SetString(result, Mci_Command(command ? command : "").c_str());
}

// The number after the handler is the argument count. Handlers index args without looking at argc,
// so the count must cover the highest index read: F_SoundFade reads args 0 to 2 and is bound with
// 3.
void SoundLegacy_RegisterBuiltins()
{
    Builtin_Register("sound_play", F_SoundPlay, 1, 0);
    Builtin_Register("sound_loop", F_SoundLoop, 1, 0);
    Builtin_Register("sound_stop", F_SoundStop, 1, 0);
    Builtin_Register("sound_stop_all", F_SoundStopAll, 0, 0);
    Builtin_Register("sound_isplaying", F_SoundIsPlaying, 1, 0);
    Builtin_Register("sound_volume", F_SoundVolume, 2, 0);
    Builtin_Register("sound_fade", F_SoundFade, 3, 0);
    Builtin_Register("sound_pan", F_SoundCheckOnly, 2, 0);
    Builtin_Register("sound_background_tempo", F_SoundNoEffect, 1, 0);
    Builtin_Register("sound_global_volume", F_SoundGlobalVolume, 1, 0);
    Builtin_Register("sound_set_search_directory", F_SoundNoEffect, 1, 0);
    // From here to the cone setting one handler serves every name. The counts differ to match what
    // scripts pass, but argument 0 is the only one read.
    Builtin_Register("sound_effect_set", F_SoundCheckOnly, 2, 1);
    Builtin_Register("sound_effect_chorus", F_SoundCheckOnly, 8, 1);
    Builtin_Register("sound_effect_compressor", F_SoundCheckOnly, 7, 1);
    Builtin_Register("sound_effect_echo", F_SoundCheckOnly, 6, 1);
    Builtin_Register("sound_effect_flanger", F_SoundCheckOnly, 8, 1);
    Builtin_Register("sound_effect_gargle", F_SoundCheckOnly, 3, 1);
    Builtin_Register("sound_effect_equalizer", F_SoundCheckOnly, 4, 1);
    Builtin_Register("sound_effect_reverb", F_SoundCheckOnly, 5, 1);
    Builtin_Register("sound_3d_set_sound_position", F_SoundCheckOnly, 4, 1);
    Builtin_Register("sound_3d_set_sound_velocity", F_SoundCheckOnly, 4, 1);
    Builtin_Register("sound_3d_set_sound_distance", F_SoundCheckOnly, 3, 1);
    Builtin_Register("sound_3d_set_sound_cone", F_SoundCheckOnly, 7, 1);

    Builtin_Register("cd_init", F_CdInit, 0, 1);
    Builtin_Register("cd_present", F_CdPresent, 0, 1);
    Builtin_Register("cd_number", F_CdNumber, 0, 1);
    Builtin_Register("cd_playing", F_CdPlaying, 0, 1);
    Builtin_Register("cd_paused", F_CdPaused, 0, 1);
    Builtin_Register("cd_track", F_CdTrack, 0, 1);
    Builtin_Register("cd_length", F_CdLength, 0, 1);
    Builtin_Register("cd_track_length", F_CdTrackLength, 1, 1);
    Builtin_Register("cd_position", F_CdPosition, 0, 1);
    Builtin_Register("cd_track_position", F_CdTrackPosition, 0, 1);
    Builtin_Register("cd_play", F_CdPlay, 2, 1);
    Builtin_Register("cd_stop", F_CdStop, 0, 1);
    Builtin_Register("cd_pause", F_CdPause, 0, 1);
    Builtin_Register("cd_resume", F_CdResume, 0, 1);
    Builtin_Register("cd_set_position", F_CdSetPosition, 1, 1);
    Builtin_Register("cd_set_track_position", F_CdSetTrackPosition, 1, 1);
    Builtin_Register("cd_open_door", F_CdOpenDoor, 0, 1);
    Builtin_Register("cd_close_door", F_CdCloseDoor, 0, 1);
    Builtin_Register("MCI_command", F_MciCommand, 1, 1);
}

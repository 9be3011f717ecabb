// Streams, recording and sync groups for scripts. Under "-noaudio" each
// handler leaves its result as the call gave it, except
// audio_stop_recording, which always answers.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/Audio_Streams.h"

namespace {

// Connects the script calls for streams, recorders and sync groups to the audio stream layer. The
// handlers keep no state of their own: each converts its arguments, makes the matching call and,
// where that call has an answer, writes it as a number. Destroying, starting, stopping, pausing
// and resuming a sync group write no result. The debug handler also changes the debug overlay, for
// which this constant is the value that selects the sync-group view.
constexpr int kSyncGroupOverlay = 32;

} // namespace

FUNCTION_BUILTIN(F_AudioCreateStream)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_CreateStream(Arg_GetString(args, 0))));
}

FUNCTION_BUILTIN(F_AudioDestroyStream)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_DestroyStream(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioStartRecording)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_StartRecording(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioStopRecording)
{
    // There is no test of the switch here, so Audio_StopRecording is also reached in a run where
    // audio_start_recording returned early and started nothing.
    RValue_SetReal(result, double(Audio_StopRecording(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioGetRecorderCount)
{
    if (g_Switches.noAudio) return;
    // The count is the return value of Audio_ListRecorders; no argument is read, which fits the
    // registered count of 0.
    RValue_SetReal(result, double(Audio_ListRecorders()));
}

FUNCTION_BUILTIN(F_AudioGetRecorderInfo)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetRecorderInfo(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioCreateSyncGroup)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_CreateSyncGroup(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioDestroySyncGroup)
{
    if (g_Switches.noAudio) return;
    // Audio_DestroySyncGroup gets the group number and nothing is written to the result, unlike
    // audio_destroy_stream, which reports a number.
    Audio_DestroySyncGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioPlayInSyncGroup)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_PlayInSyncGroup(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1))));
}

FUNCTION_BUILTIN(F_AudioStartSyncGroup)
{
    if (g_Switches.noAudio) return;
    Audio_StartSyncGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioStopSyncGroup)
{
    if (g_Switches.noAudio) return;
    Audio_StopSyncGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioPauseSyncGroup)
{
    if (g_Switches.noAudio) return;
    Audio_PauseSyncGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioResumeSyncGroup)
{
    if (g_Switches.noAudio) return;
    Audio_ResumeSyncGroup(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioSyncGroupGetTrackPos)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_GetSyncGroupTrackPos(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_AudioSyncGroupIsPlaying)
{
    if (g_Switches.noAudio) return;
    // The yes-or-no answer is written as 1 or 0, since the result is set as a number.
    RValue_SetReal(result, Audio_IsSyncGroupPlaying(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

// The sync-group view replaces every other view of the debug overlay.
FUNCTION_BUILTIN(F_AudioSyncGroupDebug)
{
    if (g_Switches.noAudio) return;
    const int32_t group = Arg_GetInt32(args, 0);
    // Group -1 turns the overlay off: it sets the value 0, which drops the other views as well.
    // Any other number selects the sync-group view, so group 3 sets the overlay to 32 and then
    // makes 3 the group to show. The group is passed on in both cases, so -1 reaches
    // Audio_SetSyncGroupDebug too.
    Switches_SetDebugOverlay(group != -1 ? kSyncGroupOverlay : 0);
    Audio_SetSyncGroupDebug(group);
}

// Scripts reach these handlers by the names given here. A handler that reads a further argument
// needs its count raised with it.
void AudioSync_RegisterBuiltins()
{
    Builtin_Register("audio_create_stream", F_AudioCreateStream, 1, 0);
    Builtin_Register("audio_destroy_stream", F_AudioDestroyStream, 1, 0);
    Builtin_Register("audio_start_recording", F_AudioStartRecording, 1, 0);
    Builtin_Register("audio_stop_recording", F_AudioStopRecording, 1, 0);
    Builtin_Register("audio_get_recorder_count", F_AudioGetRecorderCount, 0, 0);
    Builtin_Register("audio_get_recorder_info", F_AudioGetRecorderInfo, 1, 0);
    Builtin_Register("audio_create_sync_group", F_AudioCreateSyncGroup, 1, 0);
    Builtin_Register("audio_destroy_sync_group", F_AudioDestroySyncGroup, 1, 0);
    Builtin_Register("audio_play_in_sync_group", F_AudioPlayInSyncGroup, 4, 0);
    Builtin_Register("audio_start_sync_group", F_AudioStartSyncGroup, 1, 0);
    Builtin_Register("audio_stop_sync_group", F_AudioStopSyncGroup, 1, 0);
    Builtin_Register("audio_pause_sync_group", F_AudioPauseSyncGroup, 1, 0);
    Builtin_Register("audio_resume_sync_group", F_AudioResumeSyncGroup, 1, 0);
    Builtin_Register("audio_sync_group_get_track_pos", F_AudioSyncGroupGetTrackPos, 1, 0);
    Builtin_Register("audio_sync_group_is_playing", F_AudioSyncGroupIsPlaying, 1, 0);
    Builtin_Register("audio_sync_group_debug", F_AudioSyncGroupDebug, 1, 0);
}

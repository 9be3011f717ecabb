// The audio builtins, one declaration each, in the order of their ids: the
// audio system, groups, buffer sounds and queues, streams, recording and
// sync groups, then the legacy sound, CD and multimedia commands.
//
// Under "-noaudio" every audio builtin leaves its result as the call gave it
// (audio_stop_recording alone always answers). The legacy sound builtins
// serve only games that do not use the audio system; the CD and multimedia
// commands always run.
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/AudioGroup_Load.h"
#include "Sound/Audio_DebugInfo.h"
#include "Sound/Audio_Music.h"
#include "Sound/Audio_Streams.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"

using namespace binding;

namespace {

// The switch is read on each call, not at registration, so the names are registered with or
// without it. It does not ask whether the audio system is in use.
struct IfAudio {
    static bool Runs(RValue*) { return !Switches_Get().noAudio; }
};

// Also needs the audio system running; when it is not, the answer is given.
template <int Answer>
struct IfAudioInUse {
    // There are three outcomes: under the switch the call is skipped and the result stays
    // untouched; with the system in use it goes on; otherwise it is skipped with Answer as its
    // result, so IfAudioInUse<-1> hands the script -1.
    static bool Runs(RValue* result)
    {
        // Tested first so that the switch wins over the answer below; with the two tests swapped,
        // a call under the switch would get a number whenever the system is not in use.
        if (Switches_Get().noAudio) return false;
        if (Audio_InUse()) return true;
        RValue_SetReal(result, double(Answer));
        return false;
    }
};

// Passes only with no switch and no audio system; otherwise the function is skipped and, unlike
// IfAudioInUse, no answer is written. It is not the opposite of IfAudio: without the switch,
// IfAudio rows run in a legacy sound game too.
struct IfLegacySound {
    static bool Runs(RValue*) { return !Switches_Get().noAudio && !Audio_InUse(); }
};

// A row that lists readers after its guard spells out how the parameters are filled, in their
// order; a row without them leaves that to Bind. Fixed readers take nothing from the script, so
// they do not add to the argument count after the name.
void AudioSystem_Bind()
{
    // The real number is the second argument here but the last in the next two rows, so a reader
    // list cannot be copied from one play builtin to another.
    Bind<Audio_PlaySimpleSound, IfAudio, Int, Real, Int>("audio_play_sound", 3, 1);
    Bind<Audio_PlaySound, IfAudio, Int, Int, Int, Real>("audio_play_sound_on", 4, 1);
    Bind<Audio_PlaySoundAt, IfAudio, Int, Real, Real, Real, Real, Real, Real, Int, Real>("audio_play_sound_at", 9, 1);
    Bind<Audio_StopSound, IfAudio>("audio_stop_sound", 1, 1);
    Bind<Audio_StopAllVoices, IfAudio, Fixed<false>>("audio_stop_all", 0, 1);
    Bind<Audio_PauseSound, IfAudio>("audio_pause_sound", 1, 1);
    Bind<Audio_ResumeSound, IfAudio>("audio_resume_sound", 1, 1);
    Bind<Audio_PauseAll, IfAudio>("audio_pause_all", 0, 1);
    Bind<Audio_ResumeAll, IfAudio>("audio_resume_all", 0, 1);
    Bind<Audio_IsPlaying, IfAudio>("audio_is_playing", 1, 1);
    Bind<Audio_IsPaused, IfAudio>("audio_is_paused", 1, 1);
    Bind<Audio_SoundExists, IfAudio>("audio_exists", 1, 1);
    Bind<Audio_GetType, IfAudio>("audio_get_type", 1, 1);
    Bind<Audio_GetName, IfAudio>("audio_get_name", 1, 1);
    Bind<Audio_SetGain, IfAudio>("audio_sound_gain", 3, 1);
    Bind<Audio_SetPitch, IfAudio>("audio_sound_pitch", 2, 1);
    Bind<Audio_GetGain, IfAudio>("audio_sound_get_gain", 1, 1);
    Bind<Audio_GetPitch, IfAudio>("audio_sound_get_pitch", 1, 1);
    Bind<Audio_GetLength, IfAudio>("audio_sound_length", 1, 1);
    Bind<Audio_SetTrackPosition, IfAudio>("audio_sound_set_track_position", 2, 1);
    Bind<Audio_GetTrackPos, IfAudio>("audio_sound_get_track_position", 1, 1);
    // Both master gain builtins share one function, and this one pins the first parameter to 0:
    // audio_master_gain(0.5) does the same as audio_set_master_gain(0, 0.5).
    Bind<Audio_SetMasterGain, IfAudio, Fixed<0>, Real>("audio_master_gain", 1, 1);
    Bind<Audio_SetMasterGain, IfAudio, Int, Real>("audio_set_master_gain", 2, 1);
    Bind<Audio_GetMasterGain, IfAudio>("audio_get_master_gain", 1, 1);
    Bind<Audio_SetChannelCount, IfAudio>("audio_channel_num", 1, 1);
    Bind<Audio_InUse, IfAudio>("audio_system", 0, 1);
    Bind<Audio_SetFalloffModel, IfAudio>("audio_falloff_set_model", 1, 1);
    Bind<Audio_SetDebugView, IfAudio>("audio_debug", 1, 0);
    Bind<Audio_PlayMusic, IfAudio>("audio_play_music", 2, 0);
    Bind<Audio_StopMusic, IfAudio>("audio_stop_music", 0, 1);
    Bind<Audio_PauseMusic, IfAudio>("audio_pause_music", 0, 1);
    Bind<Audio_ResumeMusic, IfAudio>("audio_resume_music", 0, 1);
    Bind<Audio_MusicIsPlaying, IfAudio>("audio_music_is_playing", 0, 1);
    Bind<Audio_MusicGain, IfAudio>("audio_music_gain", 2, 1);
}

// The rows that set real values name their readers, an integer for the emitter and then one real
// for each value: velocity takes 1 + 3 = 4 arguments, gain 1 + 1 = 2. The getters and the mask
// rows leave the reading to Bind.
void AudioEmitters_Bind()
{
    Bind<Audio_CreateEmitter, IfAudio>("audio_emitter_create", 0, 1);
    Bind<Audio_FreeEmitter, IfAudio>("audio_emitter_free", 1, 1);
    Bind<Audio_EmitterExists, IfAudio>("audio_emitter_exists", 1, 1);
    Bind<Audio_SetEmitterPosition, IfAudio, Int, Real, Real, Real>("audio_emitter_position", 4, 1);
    Bind<Audio_SetEmitterVelocity, IfAudio, Int, Real, Real, Real>("audio_emitter_velocity", 4, 1);
    Bind<Audio_SetEmitterGain, IfAudio, Int, Real>("audio_emitter_gain", 2, 1);
    Bind<Audio_SetEmitterPitch, IfAudio, Int, Real>("audio_emitter_pitch", 2, 1);
    Bind<Audio_SetEmitterFalloff, IfAudio, Int, Real, Real, Real>("audio_emitter_falloff", 4, 1);
    Bind<Audio_GetEmitterGain, IfAudio>("audio_emitter_get_gain", 1, 1);
    Bind<Audio_GetEmitterPitch, IfAudio>("audio_emitter_get_pitch", 1, 1);
    Bind<Audio_GetEmitterX, IfAudio>("audio_emitter_get_x", 1, 1);
    Bind<Audio_GetEmitterY, IfAudio>("audio_emitter_get_y", 1, 1);
    Bind<Audio_GetEmitterZ, IfAudio>("audio_emitter_get_z", 1, 1);
    Bind<Audio_GetEmitterVx, IfAudio>("audio_emitter_get_vx", 1, 1);
    Bind<Audio_GetEmitterVy, IfAudio>("audio_emitter_get_vy", 1, 1);
    Bind<Audio_GetEmitterVz, IfAudio>("audio_emitter_get_vz", 1, 1);
    Bind<Audio_GetEmitterMask, IfAudio>("audio_emitter_get_listener_mask", 1, 1);
    Bind<Audio_SetEmitterMask, IfAudio>("audio_emitter_set_listener_mask", 2, 1);
}

// Position, velocity and orientation are each bound twice to one function: a short form for
// listener 0 and a set form that takes the listener first. A change to such a function reaches
// both builtins.
void AudioListener_Bind()
{
    // audio_listener_position(1, 2, 3) calls the function with 0, 1, 2, 3, just as
    // audio_listener_set_position(0, 1, 2, 3) does.
    Bind<Audio_SetListenerPosition, IfAudio, Fixed<0>, Real, Real, Real>("audio_listener_position", 3, 1);
    Bind<Audio_SetListenerVelocity, IfAudio, Fixed<0>, Real, Real, Real>("audio_listener_velocity", 3, 1);
    Bind<Audio_SetListenerOrientation, IfAudio, Fixed<0>, Real, Real, Real, Real, Real, Real>(
        "audio_listener_orientation", 6, 1);
    Bind<Audio_SetListenerPosition, IfAudio, Int, Real, Real, Real>("audio_listener_set_position", 4, 1);
    Bind<Audio_SetListenerVelocity, IfAudio, Int, Real, Real, Real>("audio_listener_set_velocity", 4, 1);
    Bind<Audio_SetListenerOrientation, IfAudio, Int, Real, Real, Real, Real, Real, Real>(
        "audio_listener_set_orientation", 7, 1);
    Bind<Audio_GetListenerDataMap, IfAudio>("audio_listener_get_data", 1, 1);
    Bind<Audio_GetDefaultListenerMask, IfAudio>("audio_get_listener_mask", 0, 1);
    Bind<Audio_SetDefaultListenerMask, IfAudio>("audio_set_listener_mask", 1, 1);
    // Registered without arguments, yet a call may name the listener.
    Bind<Audio_GetListenerInfoMap, IfAudio, OptionalInt<0>>("audio_get_listener_info", 0, 1);
    Bind<Audio_GetListenerCount, IfAudio>("audio_get_listener_count", 0, 1);
    Bind<Audio_GetSoundMask, IfAudio>("audio_sound_get_listener_mask", 1, 1);
    Bind<Audio_SetSoundMask, IfAudio>("audio_sound_set_listener_mask", 2, 1);
}

// Loading and the queries that watch it share the guard, so under the switch no load is started,
// and audio_group_is_loaded and audio_group_load_progress do not answer either.
void AudioGroups_Bind()
{
    Bind<AudioGroup_LoadGroup, IfAudio>("audio_group_load", 1, 0);
    Bind<AudioGroup_Unload, IfAudio>("audio_group_unload", 1, 0);
    Bind<AudioGroup_IsLoaded, IfAudio>("audio_group_is_loaded", 1, 0);
    Bind<AudioGroup_LoadProgress, IfAudio>("audio_group_load_progress", 1, 0);
    Bind<AudioGroup_GetName, IfAudio>("audio_group_name", 1, 0);
    Bind<Audio_StopGroup, IfAudio>("audio_group_stop_all", 1, 0);
    Bind<Audio_SetGroupGain, IfAudio>("audio_group_set_gain", 3, 0);
}

// The two guards mixed here differ when the switch is off but the system is not in use: the
// IfAudio rows still reach their functions, while the others answer at once.
void AudioBuffers_Bind()
{
    Bind<Audio_CreateBufferSound, IfAudio>("audio_create_buffer_sound", 6, 0);
    Bind<Audio_FreeBufferSound, IfAudioInUse<0>>("audio_free_buffer_sound", 1, 0);
    // Without a running system this answers -1, not the 0 of the two free builtins: the result
    // stands for a new queue, and 0 could be taken for an id.
    Bind<Audio_CreatePlayQueue, IfAudioInUse<-1>>("audio_create_play_queue", 3, 0);
    Bind<Audio_FreePlayQueue, IfAudioInUse<0>>("audio_free_play_queue", 1, 0);
    Bind<Audio_QueueBufferSound, IfAudio>("audio_queue_sound", 4, 0);
}

void AudioStreams_Bind()
{
    Bind<Audio_CreateStream, IfAudio>("audio_create_stream", 1, 0);
    Bind<Audio_DestroyStream, IfAudio>("audio_destroy_stream", 1, 0);
    Bind<Audio_StartRecording, IfAudio>("audio_start_recording", 1, 0);
    // No guard is named, so this runs even under the switch. Giving it IfAudio like its neighbours
    // would leave the result unwritten there.
    Bind<Audio_StopRecording>("audio_stop_recording", 1, 0);
    Bind<Audio_ListRecorders, IfAudio>("audio_get_recorder_count", 0, 0);
    Bind<Audio_GetRecorderInfo, IfAudio>("audio_get_recorder_info", 1, 0);
    Bind<Audio_CreateSyncGroup, IfAudio>("audio_create_sync_group", 1, 0);
    Bind<Audio_DestroySyncGroup, IfAudio>("audio_destroy_sync_group", 1, 0);
    Bind<Audio_PlayInSyncGroup, IfAudio>("audio_play_in_sync_group", 4, 0);
    Bind<Audio_StartSyncGroup, IfAudio>("audio_start_sync_group", 1, 0);
    Bind<Audio_StopSyncGroup, IfAudio>("audio_stop_sync_group", 1, 0);
    Bind<Audio_PauseSyncGroup, IfAudio>("audio_pause_sync_group", 1, 0);
    Bind<Audio_ResumeSyncGroup, IfAudio>("audio_resume_sync_group", 1, 0);
    Bind<Audio_GetSyncGroupTrackPos, IfAudio>("audio_sync_group_get_track_pos", 1, 0);
    Bind<Audio_IsSyncGroupPlaying, IfAudio>("audio_sync_group_is_playing", 1, 0);
    Bind<Audio_SetSyncGroupDebug, IfAudio>("audio_sync_group_debug", 1, 0);
}

void LegacySound_Bind()
{
    Bind<LegacySound_PlayEntry, IfLegacySound>("sound_play", 1, 0);
    Bind<LegacySound_LoopEntry, IfLegacySound>("sound_loop", 1, 0);
    Bind<LegacySound_StopEntry, IfLegacySound>("sound_stop", 1, 0);
    Bind<LegacySound_StopAll, IfLegacySound>("sound_stop_all", 0, 0);
    Bind<LegacySound_EntryIsPlaying, IfLegacySound>("sound_isplaying", 1, 0);
    Bind<LegacySound_SetEntryVolume, IfLegacySound>("sound_volume", 2, 0);
    Bind<LegacySound_FadeEntry, IfLegacySound>("sound_fade", 3, 0);
    // LegacySound_CheckEntry also serves the effect and 3D rows below, with counts from 2 to 8.
    // They all reach the same code, so a change made there for sound_pan changes the others too.
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_pan", 2, 0);
    // Has no guard, so unlike the rows around it the call depends on neither the switch nor the
    // audio system. The name stays registered so that scripts using it still find it.
    Bind<NoEffect>("sound_background_tempo", 1, 0);
    Bind<Sound_SetMasterVolume, IfLegacySound>("sound_global_volume", 1, 0);
    Bind<NoEffect>("sound_set_search_directory", 1, 0);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_set", 2, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_chorus", 8, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_compressor", 7, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_echo", 6, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_flanger", 8, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_gargle", 3, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_equalizer", 4, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_effect_reverb", 5, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_3d_set_sound_position", 4, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_3d_set_sound_velocity", 4, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_3d_set_sound_distance", 3, 1);
    Bind<LegacySound_CheckEntry, IfLegacySound>("sound_3d_set_sound_cone", 7, 1);
}

// None of these rows has a guard; adding IfAudio or IfLegacySound would stop the commands in games
// where they run now.
void Cd_Bind()
{
    Bind<Cd_Init>("cd_init", 0, 1);
    Bind<Cd_Present>("cd_present", 0, 1);
    Bind<Cd_TrackCount>("cd_number", 0, 1);
    Bind<Cd_IsPlaying>("cd_playing", 0, 1);
    Bind<Cd_IsPaused>("cd_paused", 0, 1);
    Bind<Cd_Track>("cd_track", 0, 1);
    Bind<Cd_Length>("cd_length", 0, 1);
    Bind<Cd_TrackLength>("cd_track_length", 1, 1);
    Bind<Cd_Position>("cd_position", 0, 1);
    Bind<Cd_TrackPosition>("cd_track_position", 0, 1);
    Bind<Cd_Play>("cd_play", 2, 1);
    Bind<Cd_Stop>("cd_stop", 0, 1);
    Bind<Cd_Pause>("cd_pause", 0, 1);
    Bind<Cd_Resume>("cd_resume", 0, 1);
    Bind<Cd_SetPosition>("cd_set_position", 1, 1);
    Bind<Cd_SetTrackPosition>("cd_set_track_position", 1, 1);
    Bind<Cd_OpenDoor>("cd_open_door", 0, 1);
    Bind<Cd_CloseDoor>("cd_close_door", 0, 1);
    Bind<Mci_Command>("MCI_command", 1, 1);
}

} // namespace

// Nothing is tested here: the guards decide when a script calls a builtin, so the audio system
// need not be in use yet.
void Audio_RegisterBuiltins()
{
    // The rows keep id order across all these calls, so swapping two calls, or adding a row in the
    // middle of a helper, would shift the place of the rows after it.
    AudioSystem_Bind();
    AudioEmitters_Bind();
    AudioListener_Bind();
    AudioGroups_Bind();
    AudioBuffers_Bind();
    AudioStreams_Bind();
    LegacySound_Bind();
    Cd_Bind();
}

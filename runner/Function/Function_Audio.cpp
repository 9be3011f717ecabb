// Registration of the audio builtins. Under "-noaudio" every handler leaves
// its result as the call gave it; the back ends answer their empty value
// when the game uses the legacy sound system.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"

FUNCTION_BUILTIN(F_AudioPlaySound)
{
    // The switch is tested before an argument is read or the audio system is touched. Every
    // handler here starts this way, and a new one must do the same.
    if (g_Switches.noAudio) return;
    const int32_t sound = Arg_GetInt32(args, 0);
    const double priority = Arg_GetReal(args, 1);
    const int32_t loop = Arg_GetInt32(args, 2);
    // Script numbers are doubles, so the value returned by the audio call is widened before it
    // becomes the result.
    RValue_SetReal(result, double(Audio_PlaySimpleSound(sound, float(priority), loop)));
}

FUNCTION_BUILTIN(F_AudioPlaySoundOn)
{
    if (g_Switches.noAudio) return;
    const int32_t emitter = Arg_GetInt32(args, 0);
    const int32_t sound = Arg_GetInt32(args, 1);
    // Loop comes before priority here, the reverse of F_AudioPlaySound, where priority is argument
    // 1 and loop is argument 2.
    const int32_t loop = Arg_GetInt32(args, 2);
    const double priority = Arg_GetReal(args, 3);
    RValue_SetReal(result, double(Audio_PlaySound(emitter, sound, loop, float(priority))));
}

FUNCTION_BUILTIN(F_AudioStopSound)
{
    if (g_Switches.noAudio) return;
    Audio_StopSound(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioPlaySoundAt)
{
    if (g_Switches.noAudio) return;
    float v[6];
    // The offset of 1 skips the sound index: arguments 1 to 6 land in v[0] to v[5]. Arguments 7
    // and 8 are then read directly in the call, which makes nine in all.
    for (int i = 0; i < 6; ++i) v[i] = float(Arg_GetReal(args, i + 1));
    RValue_SetReal(result, double(Audio_PlaySoundAt(Arg_GetInt32(args, 0), v[0], v[1], v[2], v[3], v[4], v[5],
                                                    Arg_GetInt32(args, 7), float(Arg_GetReal(args, 8)))));
}

FUNCTION_BUILTIN(F_AudioStopAll)
{
    if (g_Switches.noAudio) return;
    Audio_StopAllVoices(false);
}

FUNCTION_BUILTIN(F_AudioPauseSound)
{
    if (g_Switches.noAudio) return;
    Audio_PauseSound(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioResumeSound)
{
    if (g_Switches.noAudio) return;
    Audio_ResumeSound(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioPauseAll)
{
    if (g_Switches.noAudio) return;
    Audio_PauseAll();
}

FUNCTION_BUILTIN(F_AudioResumeAll)
{
    if (g_Switches.noAudio) return;
    Audio_ResumeAll();
}

FUNCTION_BUILTIN(F_AudioIsPlaying)
{
    if (g_Switches.noAudio) return;
    // The answer is the number 1 or 0, not a value of the bool kind. The other yes-or-no handlers
    // here answer in the same way.
    RValue_SetReal(result, Audio_IsPlaying(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioIsPaused)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_IsPaused(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioExists)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_SoundExists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioGetType)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetType(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioGetName)
{
    if (g_Switches.noAudio) return;
    RValue_SetString(result, Audio_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_AudioSoundGain)
{
    if (g_Switches.noAudio) return;
    // Argument 1 is read as a float and argument 2 as an integer, so a fraction in the last
    // argument does not reach the audio system.
    Audio_SetGain(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_AudioSoundPitch)
{
    if (g_Switches.noAudio) return;
    Audio_SetPitch(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_AudioSoundGetGain)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetGain(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioSoundGetPitch)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetPitch(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioSoundLength)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetLength(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioSoundSetTrackPosition)
{
    if (g_Switches.noAudio) return;
    Audio_SetTrackPosition(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_AudioSoundGetTrackPosition)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetTrackPos(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioMasterGain)
{
    if (g_Switches.noAudio) return;
    // The form without an index always sets listener 0: a call with 0.5 does the same as
    // F_AudioSetMasterGain with 0 and 0.5.
    Audio_SetMasterGain(0, float(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_AudioSetMasterGain)
{
    if (g_Switches.noAudio) return;
    // Here the index comes first and the gain second, so the gain is argument 1 and not argument 0
    // as in the shorter form.
    Audio_SetMasterGain(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_AudioGetMasterGain)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetMasterGain(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioChannelNum)
{
    if (g_Switches.noAudio) return;
    Audio_SetChannelCount(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioSystem)
{
    if (g_Switches.noAudio) return;
    // Answers 1 when the newer system is in use and 0 when the game runs on the legacy one. With
    // audio switched off the result is left alone, so that case is not reported as 0.
    RValue_SetReal(result, Audio_InUse() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioFalloffSetModel)
{
    if (g_Switches.noAudio) return;
    Audio_SetFalloffModel(Arg_GetInt32(args, 0));
}

// The source view replaces every other view of the debug overlay.
FUNCTION_BUILTIN(F_AudioDebug)
{
    if (g_Switches.noAudio) return;
    // Any positive number, 1 or 5 alike, gives the same single flag. Zero and negative numbers
    // pass 0, which clears the overlay's other views along with this one.
    Switches_SetDebugOverlay(Arg_GetInt32(args, 0) > 0 ? 0x10 : 0);
}

// The music functions of an older audio interface only say they are gone.
#define DEPRECATED_MUSIC(name, text)                                  \
    FUNCTION_BUILTIN(name)                                            \
    {                                                                 \
        if (g_Switches.noAudio) return;                               \
        OutputConsoleOutput("%s :: deprecated function\n", text);    \
    }

// Each line defines a complete handler that ignores its arguments and leaves the result alone. The
// text is only what the console prints, so it has to be kept in step by hand with the name
// registered below.
DEPRECATED_MUSIC(F_AudioPlayMusic, "audio_play_music")
DEPRECATED_MUSIC(F_AudioStopMusic, "audio_stop_music")
DEPRECATED_MUSIC(F_AudioPauseMusic, "audio_pause_music")
DEPRECATED_MUSIC(F_AudioResumeMusic, "audio_resume_music")
DEPRECATED_MUSIC(F_AudioMusicGain, "audio_music_gain")

FUNCTION_BUILTIN(F_AudioMusicIsPlaying)
{
    if (g_Switches.noAudio) return;
    OutputConsoleOutput("audio_music_is_playing :: deprecated function\n");
    // Written out instead of using the macro because it has a result to give: a script that polls
    // it reads 0, meaning not playing.
    RValue_SetReal(result, 0.0);
}

FUNCTION_BUILTIN(F_AudioEmitterCreate)
{
    if (g_Switches.noAudio) return;
    // The number answered here is what the other emitter handlers expect as their emitter
    // argument.
    RValue_SetReal(result, double(Audio_CreateEmitter()));
}

FUNCTION_BUILTIN(F_AudioEmitterFree)
{
    if (g_Switches.noAudio) return;
    Audio_FreeEmitter(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_AudioEmitterExists)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_EmitterExists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_AudioEmitterPosition)
{
    if (g_Switches.noAudio) return;
    // The coordinates are narrowed from double to float. Whole numbers are exact up to 16777216;
    // 16777217 already arrives as 16777216, so positions very far from the origin lose precision.
    Audio_SetEmitterPosition(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)),
                             float(Arg_GetReal(args, 3)));
}

FUNCTION_BUILTIN(F_AudioEmitterVelocity)
{
    if (g_Switches.noAudio) return;
    Audio_SetEmitterVelocity(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)),
                             float(Arg_GetReal(args, 3)));
}

FUNCTION_BUILTIN(F_AudioEmitterGain)
{
    if (g_Switches.noAudio) return;
    // The narrowing to float also shows in small values: 0.1 is passed on as about 0.100000001,
    // which matters to a script that compares gains for exact equality.
    Audio_SetEmitterGain(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_AudioEmitterPitch)
{
    if (g_Switches.noAudio) return;
    Audio_SetEmitterPitch(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_AudioEmitterFalloff)
{
    if (g_Switches.noAudio) return;
    // The three values after the emitter index are passed on in the order the script gives them,
    // with no range check here.
    Audio_SetEmitterFalloff(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)),
                            float(Arg_GetReal(args, 3)));
}

namespace {

// The emitter of the first argument when the system runs, else null.
const AudioEmitter* EmitterArg(const RValue* args)
{
    // The system test comes first, so no emitter is looked up while the legacy sound system is in
    // use. The lookup itself may also give null, so callers have to test the pointer. It is only
    // borrowed for the one read and must not be freed.
    if (!Audio_InUse()) return nullptr;
    return Audio_GetEmitter(Arg_GetInt32(args, 0));
}

} // namespace

// Builds a handler that reads one member of the emitter. The fallback covers both the legacy
// system and an emitter that is not found, so a script cannot tell a missing emitter from one that
// really holds that value.
#define EMITTER_GETTER(name, field, fallback)                           \
    FUNCTION_BUILTIN(name)                                              \
    {                                                                   \
        if (g_Switches.noAudio) return;                                 \
        const AudioEmitter* e = EmitterArg(args);                       \
        RValue_SetReal(result, e ? double(e->field) : double(fallback)); \
    }

// The fallbacks are neutral values: 0 for gain, position and velocity, but 1 for pitch, since
// pitch is a factor and 1 leaves a sound unchanged.
EMITTER_GETTER(F_AudioEmitterGetGain, gain, 0.0)
EMITTER_GETTER(F_AudioEmitterGetPitch, pitch, 1.0)
EMITTER_GETTER(F_AudioEmitterGetX, x, 0.0)
EMITTER_GETTER(F_AudioEmitterGetY, y, 0.0)
EMITTER_GETTER(F_AudioEmitterGetZ, z, 0.0)
EMITTER_GETTER(F_AudioEmitterGetVx, vx, 0.0)
EMITTER_GETTER(F_AudioEmitterGetVy, vy, 0.0)
EMITTER_GETTER(F_AudioEmitterGetVz, vz, 0.0)

FUNCTION_BUILTIN(F_AudioEmitterGetListenerMask)
{
    if (g_Switches.noAudio) return;
    // A double holds whole numbers exactly up to 2 to the power 53, so a 32-bit mask passes
    // through the result without losing a bit.
    RValue_SetReal(result, double(Audio_GetEmitterMask(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioEmitterSetListenerMask)
{
    if (g_Switches.noAudio) return;
    // Read as unsigned because the mask may use its top bit: 0x80000000 is 2147483648, one more
    // than a signed 32-bit integer can hold.
    Audio_SetEmitterMask(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

FUNCTION_BUILTIN(F_AudioListenerPosition)
{
    if (g_Switches.noAudio) return;
    // The forms without an index work on listener 0, so their coordinates start at argument 0. The
    // "Set" forms further down take the listener first and read everything one place later.
    Audio_SetListenerPosition(0, float(Arg_GetReal(args, 0)), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)));
}

FUNCTION_BUILTIN(F_AudioListenerVelocity)
{
    if (g_Switches.noAudio) return;
    Audio_SetListenerVelocity(0, float(Arg_GetReal(args, 0)), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)));
}

FUNCTION_BUILTIN(F_AudioListenerOrientation)
{
    if (g_Switches.noAudio) return;
    float v[6];
    // No offset here, since there is no listener argument: the six arguments fill v[0] to v[5]
    // directly.
    for (int i = 0; i < 6; ++i) v[i] = float(Arg_GetReal(args, i));
    Audio_SetListenerOrientation(0, v[0], v[1], v[2], v[3], v[4], v[5]);
}

FUNCTION_BUILTIN(F_AudioListenerSetPosition)
{
    if (g_Switches.noAudio) return;
    Audio_SetListenerPosition(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)),
                              float(Arg_GetReal(args, 3)));
}

FUNCTION_BUILTIN(F_AudioListenerSetVelocity)
{
    if (g_Switches.noAudio) return;
    Audio_SetListenerVelocity(Arg_GetInt32(args, 0), float(Arg_GetReal(args, 1)), float(Arg_GetReal(args, 2)),
                              float(Arg_GetReal(args, 3)));
}

FUNCTION_BUILTIN(F_AudioListenerSetOrientation)
{
    if (g_Switches.noAudio) return;
    float v[6];
    // Argument 0 is the listener, so the values start one place later than in
    // F_AudioListenerOrientation: argument 6 ends up in v[5].
    for (int i = 0; i < 6; ++i) v[i] = float(Arg_GetReal(args, i + 1));
    Audio_SetListenerOrientation(Arg_GetInt32(args, 0), v[0], v[1], v[2], v[3], v[4], v[5]);
}

FUNCTION_BUILTIN(F_AudioListenerGetData)
{
    if (g_Switches.noAudio) return;
    float v[12];
    // The array is not initialised, so it may only be read after a successful call. On failure the
    // script gets -1 in place of a map id.
    if (!Audio_GetListenerData(Arg_GetInt32(args, 0), v)) {
        RValue_SetReal(result, -1.0);
        return;
    }
    // The order must follow the layout in which the listener data is filled, as key and value are
    // matched by position alone: v[3] goes under "vx" and v[9] under "up_x".
    const char* keys[12] = {"x",        "y",        "z",        "vx",   "vy",   "vz",
                            "lookat_x", "lookat_y", "lookat_z", "up_x", "up_y", "up_z"};
    DsMapPair pairs[12];
    // These entries are numbers, so the text member stays null; the "name" entry in
    // F_AudioGetListenerInfo is one that uses it.
    for (int i = 0; i < 12; ++i) pairs[i] = DsMapPair{keys[i], double(v[i]), nullptr};
    // Builds a map on each successful call and answers its id. Nothing here keeps or frees it, so
    // a script that asks every step has to destroy the maps itself.
    RValue_SetReal(result, double(DsMap_CreateFromPairs(pairs, 12)));
}

FUNCTION_BUILTIN(F_AudioGetListenerMask)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetDefaultListenerMask()));
}

FUNCTION_BUILTIN(F_AudioSetListenerMask)
{
    if (g_Switches.noAudio) return;
    // Unsigned for the same reason as the emitter mask: the top bit has to be usable.
    Audio_SetDefaultListenerMask(Arg_GetUInt32(args, 0));
}

// Registered without arguments yet asked for a listener: a call without
// one asks about listener 0 rather than reading past the arguments given.
FUNCTION_BUILTIN(F_AudioGetListenerInfo)
{
    if (g_Switches.noAudio) return;
    const int32_t index = argc >= 1 ? Arg_GetInt32(args, 0) : 0;
    // Listener 0 is the only one described. Another index, or a game on the legacy system, gets
    // -1, so the script should test the answer before using it as a map.
    if (!Audio_InUse() || index != 0) {
        RValue_SetReal(result, -1.0);
        return;
    }
    // The entries are constants: the name "default", mask 1 and index 0. As above, the new map is
    // left for the script to destroy.
    RValue_SetReal(result, double(DsMap_CreateFromPairs({{"name", 0.0, "default"}, {"mask", 1.0, nullptr},
                                                         {"index", 0.0, nullptr}})));
}

FUNCTION_BUILTIN(F_AudioGetListenerCount)
{
    if (g_Switches.noAudio) return;
    // A fixed count that agrees with F_AudioGetListenerInfo accepting index 0 alone; the two have
    // to change together. It does not ask which sound system is in use, so a legacy game also
    // reads 1.
    RValue_SetReal(result, 1.0);
}

FUNCTION_BUILTIN(F_AudioSoundGetListenerMask)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_GetSoundMask(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_AudioSoundSetListenerMask)
{
    if (g_Switches.noAudio) return;
    // Takes the sound index first and the mask second, the same order as the emitter version.
    Audio_SetSoundMask(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

void Audio_RegisterBuiltins()
{
    // The first number is the argument count and has to cover the highest argument the handler
    // reads, because the handlers do not check argc themselves, apart from F_AudioGetListenerInfo.
    // F_AudioPlaySoundAt reads up to argument 8 and is therefore registered with 9.
    Builtin_Register("audio_play_sound", F_AudioPlaySound, 3, 1);
    Builtin_Register("audio_play_sound_on", F_AudioPlaySoundOn, 4, 1);
    Builtin_Register("audio_play_sound_at", F_AudioPlaySoundAt, 9, 1);
    Builtin_Register("audio_stop_sound", F_AudioStopSound, 1, 1);
    Builtin_Register("audio_stop_all", F_AudioStopAll, 0, 1);
    Builtin_Register("audio_pause_sound", F_AudioPauseSound, 1, 1);
    Builtin_Register("audio_resume_sound", F_AudioResumeSound, 1, 1);
    Builtin_Register("audio_pause_all", F_AudioPauseAll, 0, 1);
    Builtin_Register("audio_resume_all", F_AudioResumeAll, 0, 1);
    Builtin_Register("audio_is_playing", F_AudioIsPlaying, 1, 1);
    Builtin_Register("audio_is_paused", F_AudioIsPaused, 1, 1);
    Builtin_Register("audio_exists", F_AudioExists, 1, 1);
    Builtin_Register("audio_get_type", F_AudioGetType, 1, 1);
    Builtin_Register("audio_get_name", F_AudioGetName, 1, 1);
    Builtin_Register("audio_sound_gain", F_AudioSoundGain, 3, 1);
    Builtin_Register("audio_sound_pitch", F_AudioSoundPitch, 2, 1);
    Builtin_Register("audio_sound_get_gain", F_AudioSoundGetGain, 1, 1);
    Builtin_Register("audio_sound_get_pitch", F_AudioSoundGetPitch, 1, 1);
    Builtin_Register("audio_sound_length", F_AudioSoundLength, 1, 1);
    Builtin_Register("audio_sound_set_track_position", F_AudioSoundSetTrackPosition, 2, 1);
    Builtin_Register("audio_sound_get_track_position", F_AudioSoundGetTrackPosition, 1, 1);
    Builtin_Register("audio_master_gain", F_AudioMasterGain, 1, 1);
    Builtin_Register("audio_set_master_gain", F_AudioSetMasterGain, 2, 1);
    Builtin_Register("audio_get_master_gain", F_AudioGetMasterGain, 1, 1);
    Builtin_Register("audio_channel_num", F_AudioChannelNum, 1, 1);
    Builtin_Register("audio_system", F_AudioSystem, 0, 1);
    Builtin_Register("audio_falloff_set_model", F_AudioFalloffSetModel, 1, 1);
    Builtin_Register("audio_debug", F_AudioDebug, 1, 0);
    // The deprecated music names remain registered with their argument counts, so a script that
    // still calls them reaches the console message.
    Builtin_Register("audio_play_music", F_AudioPlayMusic, 2, 0);
    Builtin_Register("audio_stop_music", F_AudioStopMusic, 0, 1);
    Builtin_Register("audio_pause_music", F_AudioPauseMusic, 0, 1);
    Builtin_Register("audio_resume_music", F_AudioResumeMusic, 0, 1);
    Builtin_Register("audio_music_is_playing", F_AudioMusicIsPlaying, 0, 1);
    Builtin_Register("audio_music_gain", F_AudioMusicGain, 2, 1);

    Builtin_Register("audio_emitter_create", F_AudioEmitterCreate, 0, 1);
    Builtin_Register("audio_emitter_free", F_AudioEmitterFree, 1, 1);
    Builtin_Register("audio_emitter_exists", F_AudioEmitterExists, 1, 1);
    Builtin_Register("audio_emitter_position", F_AudioEmitterPosition, 4, 1);
    Builtin_Register("audio_emitter_velocity", F_AudioEmitterVelocity, 4, 1);
    Builtin_Register("audio_emitter_gain", F_AudioEmitterGain, 2, 1);
    Builtin_Register("audio_emitter_pitch", F_AudioEmitterPitch, 2, 1);
    Builtin_Register("audio_emitter_falloff", F_AudioEmitterFalloff, 4, 1);
    Builtin_Register("audio_emitter_get_gain", F_AudioEmitterGetGain, 1, 1);
    Builtin_Register("audio_emitter_get_pitch", F_AudioEmitterGetPitch, 1, 1);
    Builtin_Register("audio_emitter_get_x", F_AudioEmitterGetX, 1, 1);
    Builtin_Register("audio_emitter_get_y", F_AudioEmitterGetY, 1, 1);
    Builtin_Register("audio_emitter_get_z", F_AudioEmitterGetZ, 1, 1);
    Builtin_Register("audio_emitter_get_vx", F_AudioEmitterGetVx, 1, 1);
    Builtin_Register("audio_emitter_get_vy", F_AudioEmitterGetVy, 1, 1);
    Builtin_Register("audio_emitter_get_vz", F_AudioEmitterGetVz, 1, 1);
    Builtin_Register("audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1, 1);
    Builtin_Register("audio_emitter_set_listener_mask", F_AudioEmitterSetListenerMask, 2, 1);
    Builtin_Register("audio_listener_position", F_AudioListenerPosition, 3, 1);
    Builtin_Register("audio_listener_velocity", F_AudioListenerVelocity, 3, 1);
    // Six arguments here against seven for audio_listener_set_orientation below; the extra one is
    // the listener index.
    Builtin_Register("audio_listener_orientation", F_AudioListenerOrientation, 6, 1);
    Builtin_Register("audio_listener_set_position", F_AudioListenerSetPosition, 4, 1);
    Builtin_Register("audio_listener_set_velocity", F_AudioListenerSetVelocity, 4, 1);
    Builtin_Register("audio_listener_set_orientation", F_AudioListenerSetOrientation, 7, 1);
    Builtin_Register("audio_listener_get_data", F_AudioListenerGetData, 1, 1);
    Builtin_Register("audio_get_listener_mask", F_AudioGetListenerMask, 0, 1);
    Builtin_Register("audio_set_listener_mask", F_AudioSetListenerMask, 1, 1);
    // Registered with 0 arguments although the handler can use one, which is why it looks at argc
    // before reading a listener index.
    Builtin_Register("audio_get_listener_info", F_AudioGetListenerInfo, 0, 1);
    Builtin_Register("audio_get_listener_count", F_AudioGetListenerCount, 0, 1);
    Builtin_Register("audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1, 1);
    Builtin_Register("audio_sound_set_listener_mask", F_AudioSoundSetListenerMask, 2, 1);
    // The audio group, buffer, sync and legacy sound builtins are registered by their own
    // functions, called from here so that a single call covers the whole audio set.
    AudioGroup_RegisterBuiltins();
    AudioBuffer_RegisterBuiltins();
    AudioSync_RegisterBuiltins();
    SoundLegacy_RegisterBuiltins();
}

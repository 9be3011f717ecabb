// Sound resource builtins: queries of the sound table, and adding,
// replacing, deleting, discarding and restoring legacy sounds. Games on the
// audio system answer the queries from its records; the legacy changes are
// then idle.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"

namespace {

// Answers questions about sounds and changes the legacy sound list while the game runs. Existence
// and name come from the audio system or the legacy list, as Audio_InUse decides; kind and preload
// are read from the legacy list through Arg0. The handlers that change sounds return at once when
// the audio system is in use, before reading an argument or writing result.
CLegacySound* Arg0(const RValue* args)
{
    return SoundList_Get(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_SoundExists)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const bool exists = Audio_InUse() ? Audio_SoundExists(index) : SoundList_Exists(index);
    RValue_SetReal(result, exists ? 1 : 0);
}

FUNCTION_BUILTIN(F_SoundGetName)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Stays null for an index the audio system does not know, whose name is then not asked for.
    // Null from either source ends as "<undefined>".
    const char* name = nullptr;
    if (Audio_InUse())
        name = Audio_SoundExists(index) ? Audio_GetSoundName(index) : nullptr;
    else
        name = SoundList_GetName(index);
    RValue_SetString(result, name ? name : "<undefined>");
}

FUNCTION_BUILTIN(F_SoundGetKind)
{
    const CLegacySound* sound = Arg0(args);
    // -1 marks a missing sound, whereas the preload query answers 0 both for a missing sound and
    // for one without preload.
    RValue_SetReal(result, sound ? sound->kind : -1);
}

FUNCTION_BUILTIN(F_SoundGetPreload)
{
    const CLegacySound* sound = Arg0(args);
    RValue_SetReal(result, sound && sound->preload ? 1 : 0);
}

FUNCTION_BUILTIN(F_SoundDiscard)
{
    if (Audio_InUse()) return;
    if (CLegacySound* sound = Arg0(args)) sound->Discard();
}

FUNCTION_BUILTIN(F_SoundRestore)
{
    if (Audio_InUse()) return;
    // The id is dropped: the call is wanted for its effect on the sound, and is the same one the
    // play builtins make before they use a slot.
    if (CLegacySound* sound = Arg0(args)) sound->GetHardwareId();
}

FUNCTION_BUILTIN(F_SoundAdd)
{
    if (Audio_InUse()) return;
    RValue_SetReal(result, Sound_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetBool(args, 2)));
}

FUNCTION_BUILTIN(F_SoundReplace)
{
    if (Audio_InUse()) return;
    const int32_t index = Arg_GetInt32(args, 0);
    // The existence test comes first, so for a missing index the other arguments are not read and
    // the answer is 0.
    const bool replaced = SoundList_Exists(index) &&
                          SoundList_Replace(index, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3));
    RValue_SetReal(result, replaced ? 1 : 0);
}

FUNCTION_BUILTIN(F_SoundDelete)
{
    if (Audio_InUse()) return;
    const int32_t index = Arg_GetInt32(args, 0);
    // A missing sound is both reported and answered with 0, the same answer as a delete that
    // fails.
    if (!SoundList_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing sound.", false);
        RValue_SetReal(result, 0);
        return;
    }
    RValue_SetReal(result, Sound_Delete(index) ? 1 : 0);
}

} // namespace

void Function_SoundResource_Register()
{
    // An alias: sound_get_name below runs the same handler.
    Builtin_Register("sound_name", F_SoundGetName, 1, 0);
    Builtin_Register("sound_exists", F_SoundExists, 1, 0);
    Builtin_Register("sound_get_name", F_SoundGetName, 1, 0);
    Builtin_Register("sound_get_kind", F_SoundGetKind, 1, 0);
    Builtin_Register("sound_get_preload", F_SoundGetPreload, 1, 0);
    Builtin_Register("sound_discard", F_SoundDiscard, 1, 0);
    Builtin_Register("sound_restore", F_SoundRestore, 1, 0);
    Builtin_Register("sound_add", F_SoundAdd, 3, 0);
    Builtin_Register("sound_replace", F_SoundReplace, 4, 0);
    Builtin_Register("sound_delete", F_SoundDelete, 1, 0);
    Builtin_Register("audio_delete", F_SoundDelete, 1, 0);
}

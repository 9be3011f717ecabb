// Sound resource builtins: queries of the sound table, and adding,
// replacing, deleting, discarding and restoring legacy sounds
// (Sound/SoundResource_Script, Sound/LegacySound). Games on the audio system
// answer the queries from its records; the legacy changes are then idle.
#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/SoundResource_Script.h"

namespace {

using namespace binding;

constexpr char kDeleteMissing[] = "Trying to delete non-existing sound.";

// The legacy changes do nothing (the result left, no argument read) on the
// audio system.
struct OnLegacy {
    static bool Runs(RValue*) { return !Audio_InUse(); }
};

// Replacing: on the legacy system, a sound of the list, else 0 before the
// rest is read.
struct OnLegacySound {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        return OnLegacy::Runs(result) && IfFound<0, SoundList_Exists, 0>::Runs(result, argc, args);
    }
};

// Deleting: the same, reporting a sound that is not there.
struct OnLegacySoundReported {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        return OnLegacy::Runs(result) && IfExists<0, SoundList_Exists, kDeleteMissing, 0>::Runs(result, argc, args);
    }
};

} // namespace

void Function_SoundResource_Register()
{
    Bind<SoundResource_NameOf>("sound_name", 1, 0);
    Bind<SoundResource_Exists>("sound_exists", 1, 0);
    Bind<SoundResource_NameOf>("sound_get_name", 1, 0);
    Bind<LegacySound_KindOf>("sound_get_kind", 1, 0);
    Bind<LegacySound_PreloadOf>("sound_get_preload", 1, 0);
    Bind<LegacySound_DiscardOf, OnLegacy>("sound_discard", 1, 0);
    Bind<LegacySound_RestoreOf, OnLegacy>("sound_restore", 1, 0);
    Bind<Sound_Add, OnLegacy>("sound_add", 3, 0);
    Bind<SoundList_Replace, OnLegacySound>("sound_replace", 4, 0);
    Bind<Sound_Delete, OnLegacySoundReported>("sound_delete", 1, 0);
    Bind<Sound_Delete, OnLegacySoundReported>("audio_delete", 1, 0);
}

// ds_map_* builtins. Every handler holds "DsMutex" for its whole body.
#include "Code/Builtin_Table.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Data_Structures.h"

namespace {
FUNCTION_BUILTIN(F_DsMapCreate)
{
    // One argument is taken as a size; with any other count the map is created empty. The
    // registered count is 0, so the size is optional.
    DsResult_Real(result, argc == 1 ? DsMap_CreateSized(Arg_GetInt32(args, 0)) : DsMap_CreateEmpty());
}

FUNCTION_BUILTIN(F_DsMapDestroy)
{
    // Passes the bare id on to the DsMap entry point; like create, clear and add, this body takes
    // no DsScopedLock and does no table lookup itself.
    DsMap_Destroy(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_DsMapClear)
{
    DsMap_Clear(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_DsMapAdd)
{
    // The answer is 0 until DsMap_Add returns true, so a refused add can be told from a stored
    // one.
    DsResult_Real(result, 0.0);
    if (DsMap_Add(Arg_GetInt32(args, 0), &args[1], &args[2])) DsResult_Real(result, 1.0);
}
} // namespace

// Stands outside the anonymous namespaces around it, so it has external linkage and other source
// files can call it by name.
FUNCTION_BUILTIN(F_DsMapFindValue)
{
    // Taken before the lookup and held until the copy is done, because both the map pointer and
    // the entry pointer refer to shared data that must not change in between.
    DsScopedLock lock;
    Result_SetUndefined(result);
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    if (!m) return;
    if (KeyMapEntry* e = m->Find(&args[1])) DsResult_Copy(result, &e->value, true);
}

namespace {
// Checks a nested id; on success the marked copy of the value is in marked.
bool MakeNested(RValue* args, bool replace, bool map, RValue* marked)
{
    // The two modes read the id differently: replace uses the general argument reader, add accepts
    // just a value of kind 0.
    int32_t id;
    if (replace) {
        id = Arg_GetInt32(args, 2);
        // Refuses to store a map inside itself: replacing a key of map 3 with map 3 is reported
        // and fails. Lists are exempt because their ids come from another table, so list 3 and map
        // 3 are different structures.
        if (map && id == Arg_GetInt32(args, 0)) {
            DsError_Report("Unable to use same map for replace");
            return false;
        }
    } else {
        // A value of any kind but 0 is given the id -1 instead of being converted. Kind 0 keeps
        // its number in val, which is cut to an integer, so 3.0 becomes id 3.
        if (args[2].kind != 0) id = -1;
        else id = Real_TruncToInt32(args[2].val);
    }
    // args[2] is the value to be marked and id the structure it is meant to name. The returned
    // bool decides whether the caller goes on to store marked.
    return DsNested_MakeMarked(&args[2], id, map ? DsNested::Map : DsNested::List, marked);
}

// Shared body of the four add and replace builtins for nested structures. The checks run in order:
// outer map, nested id, then the store itself; a failure at any of them leaves the answer 0 and
// the map without the new value.
void AddNested(RValue* result, RValue* args, bool replace, bool map)
{
    DsScopedLock lock;
    DsResult_Real(result, 0.0);
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    if (!m) return;
    RValue marked;
    if (!MakeNested(args, replace, map, &marked)) return;
    // The marked copy is stored rather than args[2], since the mark is what tells a nested
    // structure from a plain number.
    bool ok = replace ? m->Replace(&args[1], &marked) : m->Add(&args[1], &marked);
    if (ok) DsResult_Real(result, 1.0);
}

FUNCTION_BUILTIN(F_DsMapAddList)
{
    // The two flags are replace and map, in that order; the four wrappers differ in nothing else.
    AddNested(result, args, false, false);
}

FUNCTION_BUILTIN(F_DsMapAddMap)
{
    AddNested(result, args, false, true);
}

FUNCTION_BUILTIN(F_DsMapReplaceList)
{
    AddNested(result, args, true, false);
}

FUNCTION_BUILTIN(F_DsMapReplaceMap)
{
    AddNested(result, args, true, true);
}

FUNCTION_BUILTIN(F_DsMapCopy)
{
    DsScopedLock lock;
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    if (!m) return;
    // One lock covers both lookups and the copy, so neither map is looked up under one lock and
    // used under another. The first argument is the target.
    if (CDS_KeyMap* source = DsArg_Get(g_DsMapTable, args, 1)) m->Copy(source);
}

FUNCTION_BUILTIN(F_DsMapSize)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) DsResult_Real(result, m->Size());
}

FUNCTION_BUILTIN(F_DsMapEmpty)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) DsResult_Real(result, m->Empty() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DsMapSet)
{
    DsScopedLock lock;
    // The nullptr says that nothing is to be handed back; ds_map_set_post passes result in its
    // place.
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) m->Set(&args[1], &args[2], nullptr);
}

FUNCTION_BUILTIN(F_DsMapSetPre)
{
    DsScopedLock lock;
    // Copied before the lookup, so the caller gets the new value back even when the id names no
    // map.
    DsResult_Copy(result, &args[2], false);
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) m->Set(&args[1], &args[2], nullptr);
}

FUNCTION_BUILTIN(F_DsMapSetPost)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) m->Set(&args[1], &args[2], result);
}

FUNCTION_BUILTIN(F_DsMapReplace)
{
    DsScopedLock lock;
    DsResult_Real(result, 0.0);
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    // The answer is 1 only when the map exists and Replace reports success; the && keeps a null
    // map from being used.
    if (m && m->Replace(&args[1], &args[2])) DsResult_Real(result, 1.0);
}

FUNCTION_BUILTIN(F_DsMapDelete)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) m->Delete(&args[1]);
}

FUNCTION_BUILTIN(F_DsMapExists)
{
    DsScopedLock lock;
    // Exists is asked about the key alone, so a key that holds undefined can be told from a
    // missing one, which ds_map_find_value cannot do.
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) DsResult_Real(result, m->Exists(&args[1]) ? 1.0 : 0.0);
}

// Copies the key of an entry, not its value, since the find builtins walk over keys. A null entry
// writes nothing, so the caller must have set result to undefined beforehand.
void KeyResult(RValue* result, KeyMapEntry* entry)
{
    if (entry) DsResult_Copy(result, &entry->key, true);
}

FUNCTION_BUILTIN(F_DsMapFindPrevious)
{
    DsScopedLock lock;
    Result_SetUndefined(result);
    // The key to start from is args[1]. Undefined is the answer when FindPrevious gives no entry,
    // which ends a backward walk.
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) KeyResult(result, m->FindPrevious(&args[1]));
}

FUNCTION_BUILTIN(F_DsMapFindNext)
{
    DsScopedLock lock;
    // A walk ends on undefined, also on a map that has gone.
    Result_SetUndefined(result);
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) KeyResult(result, m->FindNext(&args[1]));
}

FUNCTION_BUILTIN(F_DsMapFindFirst)
{
    DsScopedLock lock;
    Result_SetUndefined(result);
    // Starts a walk: the key returned here is what a script passes to ds_map_find_next for the
    // following one. Undefined means there was no first entry or no such map.
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) KeyResult(result, m->FindFirst());
}

FUNCTION_BUILTIN(F_DsMapFindLast)
{
    DsScopedLock lock;
    Result_SetUndefined(result);
    if (CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0)) KeyResult(result, m->FindLast());
}

FUNCTION_BUILTIN(F_DsMapWrite)
{
    DsScopedLock lock;
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    if (!m) return;
    char* text = nullptr;
    // The text is built under the lock; afterwards DsResult_TakeText receives the pointer and this
    // handler does not free it.
    m->WriteText(&text);
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsMapRead)
{
    DsScopedLock lock;
    CDS_KeyMap* m = DsArg_Get(g_DsMapTable, args, 0);
    if (!m) return;
    // No legacy flag is read or passed here, unlike the list, queue, stack and priority readers.
    m->ReadText(Arg_GetString(args, 1));
}
} // namespace

// Also registers the four ds_map_secure_ handlers, whose bodies are in
// Function_Data_Structures_MapSecure.cpp, so that file needs no registration function of its own.
void DsBuiltins_RegisterMap()
{
    Builtin_Register("ds_map_create", F_DsMapCreate, 0, 1);
    Builtin_Register("ds_map_destroy", F_DsMapDestroy, 1, 1);
    Builtin_Register("ds_map_clear", F_DsMapClear, 1, 1);
    Builtin_Register("ds_map_copy", F_DsMapCopy, 2, 1);
    Builtin_Register("ds_map_size", F_DsMapSize, 1, 1);
    Builtin_Register("ds_map_empty", F_DsMapEmpty, 1, 1);
    Builtin_Register("ds_map_add", F_DsMapAdd, 3, 1);
    Builtin_Register("ds_map_set", F_DsMapSet, 3, 1);
    Builtin_Register("ds_map_set_pre", F_DsMapSetPre, 3, 1);
    Builtin_Register("ds_map_set_post", F_DsMapSetPost, 3, 1);
    Builtin_Register("ds_map_add_list", F_DsMapAddList, 3, 1);
    Builtin_Register("ds_map_add_map", F_DsMapAddMap, 3, 1);
    Builtin_Register("ds_map_replace", F_DsMapReplace, 3, 1);
    Builtin_Register("ds_map_replace_list", F_DsMapReplaceList, 3, 1);
    Builtin_Register("ds_map_replace_map", F_DsMapReplaceMap, 3, 1);
    Builtin_Register("ds_map_delete", F_DsMapDelete, 2, 1);
    Builtin_Register("ds_map_exists", F_DsMapExists, 2, 1);
    Builtin_Register("ds_map_find_value", F_DsMapFindValue, 2, 1);
    Builtin_Register("ds_map_find_previous", F_DsMapFindPrevious, 2, 1);
    Builtin_Register("ds_map_find_next", F_DsMapFindNext, 2, 1);
    Builtin_Register("ds_map_find_first", F_DsMapFindFirst, 1, 1);
    Builtin_Register("ds_map_find_last", F_DsMapFindLast, 1, 1);
    Builtin_Register("ds_map_write", F_DsMapWrite, 1, 1);
    Builtin_Register("ds_map_read", F_DsMapRead, 2, 1);
    Builtin_Register("ds_map_secure_save", F_DsMapSecureSave, 2, 1);
    Builtin_Register("ds_map_secure_load", F_DsMapSecureLoad, 1, 1);
    Builtin_Register("ds_map_secure_load_buffer", F_DsMapSecureLoadBuffer, 1, 1);
    Builtin_Register("ds_map_secure_save_buffer", F_DsMapSecureSaveBuffer, 2, 1);
}

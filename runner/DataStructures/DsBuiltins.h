// The handlers of the ds_* builtins and the helpers they share. Other
// subsystems call some handlers directly (map and list results of the
// purchase, Steam and networking code).
#pragma once
#include <cstdint>

#include "Code/ArgReaders.h"
#include "Code/RValue.h"
#include "DataStructures/DsIdTable.h"

class CInstance;

#define DS_BUILTIN(name)                                                                  \
    void name([[maybe_unused]] RValue* result, [[maybe_unused]] CInstance* self,           \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,            \
              [[maybe_unused]] RValue* args)

// The structure named by argument index, or null after the bad-id report.
template <typename T>
T* DsArg_Get(DsIdTable<T>& table, const RValue* args, int index)
{
    T* structure = table.Get(Arg_GetInt32(args, index));
    if (!structure) DsError_BadId();
    return structure;
}

inline void DsResult_Real(RValue* result, double v)
{
    RValue_Release(result);
    RValue_SetReal(result, v);
}

// Copies a stored value into the result; with clearMarks the top byte of the
// kind word is dropped, so no nested mark reaches a script.
void DsResult_Copy(RValue* result, const RValue* value, bool clearMarks);
// A new string holding the text, which is then freed.
void DsResult_TakeText(RValue* result, char* text);
// The legacy flag of the _read builtins: exactly three arguments and the
// third read as int32 above 0.
bool DsArg_LegacyFlag(int32_t argc, const RValue* args);

// Registration of each family, in the order of the builtin table.
void DsBuiltins_RegisterCommon();
void DsBuiltins_RegisterStack();
void DsBuiltins_RegisterQueue();
void DsBuiltins_RegisterList();
void DsBuiltins_RegisterMap();
void DsBuiltins_RegisterPriority();
void DsBuiltins_RegisterGrid();

// Handlers called directly by other code.
DS_BUILTIN(F_DsQueueCreate);
DS_BUILTIN(F_DsQueueEnqueue);
DS_BUILTIN(F_DsQueueDequeue);
DS_BUILTIN(F_DsQueueSize);
DS_BUILTIN(F_DsQueueClear);
DS_BUILTIN(F_DsListCreate);
DS_BUILTIN(F_DsListDestroy);
DS_BUILTIN(F_DsListSize);
DS_BUILTIN(F_DsListFindValue);
DS_BUILTIN(F_DsListMarkAsMap);
DS_BUILTIN(F_DsMapCreate);
DS_BUILTIN(F_DsMapDestroy);
DS_BUILTIN(F_DsMapClear);
DS_BUILTIN(F_DsMapAdd);
DS_BUILTIN(F_DsMapAddList);
DS_BUILTIN(F_DsMapFindValue);
DS_BUILTIN(F_DsGridSet);
DS_BUILTIN(F_DsGridGet);
DS_BUILTIN(F_DsGridSetUnchecked);
DS_BUILTIN(F_DsGridGetUnchecked);
DS_BUILTIN(F_DsMapSecureSave);
DS_BUILTIN(F_DsMapSecureLoad);
DS_BUILTIN(F_DsMapSecureSaveBuffer);
DS_BUILTIN(F_DsMapSecureLoadBuffer);

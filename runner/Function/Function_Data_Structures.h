// What the ds_* builtins' files share: the registration of each structure's
// rows (Bind_DataStructures*.cpp) and the argument helpers of the handlers
// that read a structure id. Native code reaches the structures through
// DataStructures/DsEntryPoints.h.
#pragma once
#include <cstdint>

#include "Code/ArgReaders.h"
#include "Code/RValue.h"
#include "DataStructures/DsIdTable.h"
#include "Function/Function_Builtin.h"

// The structure named by argument index, or null after the bad-id report.
template <typename T>
T* DsArg_Get(DsIdTable<T>& table, const RValue* args, int index)
{
    return DsIdTable_Find(table, Arg_GetInt32(args, index));
}

inline void DsResult_Real(RValue* result, double v)
{
    RValue_Release(result);
    RValue_SetReal(result, v);
}

// Registration of each family, in the order of the builtin table.
void DsBuiltins_RegisterCommon();
void DsBuiltins_RegisterStack();
void DsBuiltins_RegisterQueue();
void DsBuiltins_RegisterList();
void DsBuiltins_RegisterMap();
void DsBuiltins_RegisterPriority();
void DsBuiltins_RegisterGrid();

// The grid-check switch (Main installs it for DataStructures_SetGridChecks):
// true puts the checked ds_grid_set and ds_grid_get in their rows, false
// the release-mode pair without messages.
void DsBuiltins_SetGridChecks(bool checked);

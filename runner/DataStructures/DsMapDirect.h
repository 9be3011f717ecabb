// ds_map's common calls answered straight from the VM's stack (the rows'
// direct forms, see BuiltinDirect): the map named by a real id that is
// there, a key of a number kind or a string with text. Anything else
// declines with nothing changed, and the call takes the row's handler,
// which answers and reports as it always has. Each holds "DsMutex" while it
// reads the table and the map.
#pragma once
#include "Code/RValue.h"

// (id, key)
bool DsMapDirect_FindValue(RValue* result, const RValue* args);
bool DsMapDirect_Exists(RValue* result, const RValue* args);
// (id, key, value)
bool DsMapDirect_Add(RValue* result, const RValue* args);
bool DsMapDirect_Set(RValue* result, const RValue* args);
bool DsMapDirect_Replace(RValue* result, const RValue* args);
// (id)
bool DsMapDirect_Size(RValue* result, const RValue* args);

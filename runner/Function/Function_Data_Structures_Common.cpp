// Helpers of every ds_* handler, and ds_exists and ds_set_precision.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsPrecision.h"
#include "Function/Function_Data_Structures.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

void DsResult_Copy(RValue* result, const RValue* value, bool clearMarks)
{
    RValue_Release(result);
    RValue_Copy(result, value);
    if (clearMarks) result->kind &= KIND_MASK;
}

void DsResult_TakeText(RValue* result, char* text)
{
    RValue_SetString(result, text ? text : "");
    MemoryManager_Free(text);
}

bool DsArg_LegacyFlag(int32_t argc, const RValue* args)
{
    return argc == 3 && Arg_GetInt32(args, 2) > 0;
}

namespace {
FUNCTION_BUILTIN(F_DsSetPrecision)
{
    DsPrecision_Set(Arg_GetReal(args, 0));
}

FUNCTION_BUILTIN(F_DsExists)
{
    DsScopedLock lock;
    DsResult_Real(result, 1.0);
    int32_t id = Arg_GetInt32(args, 0);
    bool exists = false;
    switch (Arg_GetInt32(args, 1)) {
    case DS_KIND_MAP: exists = g_DsMapTable.Get(id) != nullptr; break;
    case DS_KIND_LIST: exists = g_DsListTable.Get(id) != nullptr; break;
    case DS_KIND_STACK: exists = g_DsStackTable.Get(id) != nullptr; break;
    case DS_KIND_QUEUE: exists = g_DsQueueTable.Get(id) != nullptr; break;
    case DS_KIND_GRID: exists = g_DsGridTable.Get(id) != nullptr; break;
    case DS_KIND_PRIORITY: exists = g_DsPriorityTable.Get(id) != nullptr; break;
    default: break;
    }
    if (!exists) DsResult_Real(result, 0.0);
}
} // namespace

void DsBuiltins_RegisterCommon()
{
    Builtin_Register("ds_set_precision", F_DsSetPrecision, 1, 1);
    Builtin_Register("ds_exists", F_DsExists, 2, 1);
}

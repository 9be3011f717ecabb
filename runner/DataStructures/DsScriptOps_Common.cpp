// The operations every structure shares, and the answers' stored copies.
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsScriptOps.h"
#include "Platform/MemoryManager.h"

DsAnswer DsAnswer::Stored(const RValue* stored, bool clearMarks)
{
    if (!stored) return Undefined();
    DsAnswer a;
    a.kind = Kind::Value;
    RValue_Copy(&a.value, stored);
    if (clearMarks) a.value.kind &= KIND_MASK;
    return a;
}

void DsAnswer_Deliver(const DsAnswer& answer, RValue* result)
{
    switch (answer.kind) {
    case DsAnswer::Kind::Keep: return;
    case DsAnswer::Kind::Undefined:
        RValue_Release(result);
        RValue_SetUndefined(result);
        return;
    case DsAnswer::Kind::Number:
        RValue_Release(result);
        RValue_SetReal(result, answer.number);
        return;
    case DsAnswer::Kind::Value:
        RValue_Release(result);
        *result = answer.value;
        return;
    case DsAnswer::Kind::Text:
        RValue_SetString(result, answer.text ? answer.text : "");
        MemoryManager_Free(answer.text);
        return;
    }
}

void DsOp_SetPrecision(double epsilon)
{
    DsPrecision_Set(epsilon);
}

bool DsOp_Exists(int32_t id, int32_t kind)
{
    DsScopedLock lock;
    switch (kind) {
    case DS_KIND_MAP: return g_DsMapTable.Get(id) != nullptr;
    case DS_KIND_LIST: return g_DsListTable.Get(id) != nullptr;
    case DS_KIND_STACK: return g_DsStackTable.Get(id) != nullptr;
    case DS_KIND_QUEUE: return g_DsQueueTable.Get(id) != nullptr;
    case DS_KIND_GRID: return g_DsGridTable.Get(id) != nullptr;
    case DS_KIND_PRIORITY: return g_DsPriorityTable.Get(id) != nullptr;
    default: return false;
    }
}

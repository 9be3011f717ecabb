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

void DsOp_SetPrecision(double epsilon)
{
    DsPrecision_Set(epsilon);
}

bool DsOp_Exists(int32_t id, int32_t kind)
{
    // Held for the lookup and released on return, so a true answer does not keep the structure
    // alive afterwards.
    DsScopedLock lock;
    // Each kind has its own table, so id 3 may name a list and a map at once and means nothing
    // without its kind.
    switch (kind) {
    case DS_KIND_MAP: return Ds_MapTable().Get(id) != nullptr;
    case DS_KIND_LIST: return Ds_ListTable().Get(id) != nullptr;
    case DS_KIND_STACK: return Ds_StackTable().Get(id) != nullptr;
    case DS_KIND_QUEUE: return Ds_QueueTable().Get(id) != nullptr;
    case DS_KIND_GRID: return Ds_GridTable().Get(id) != nullptr;
    case DS_KIND_PRIORITY: return Ds_PriorityTable().Get(id) != nullptr;
    // An unknown kind answers false, just like an empty slot.
    default: return false;
    }
}

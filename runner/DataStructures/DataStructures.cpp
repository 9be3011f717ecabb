/*
 * Tears down the ds_* structures, resets the tables that name them, and switches release mode.
 * DataStructures_FreeAll empties the six tables under the lock but keeps their id arrays.
 * DataStructures_Reset has to run it first, since freeing an array that still holds entries would
 * lose the structures they point to.
 */
#include "DataStructures/DataStructures.h"

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsGrid.h"
#include "DataStructures/DsIdTable.h"
#include "IO/AsyncRequest.h"

namespace {
template <typename T>
void DeleteAll(DsIdTable<T>& table)
{
    // The count is read again on each pass, and an id whose structure already went with its parent
    // is skipped.
    for (int32_t id = 0; id < table.count; ++id) {
        T* structure = table.Release(id);
        if (!structure) continue;
        delete structure;
    }
}

template <typename T>
void FreeTable(DsIdTable<T>& table)
{
    MemoryManager_Free(table.entries);
    // Until this assignment, entries still points at the freed array.
    table = DsIdTable<T>{};
}
} // namespace

void DataStructures_FreeAll()
{
    DsScopedLock lock;
    // Maps and lists first: their marked children go with them, and every
    // slot is emptied before its structure is deleted.
    DeleteAll(Ds_MapTable());
    DeleteAll(Ds_ListTable());
    DeleteAll(Ds_StackTable());
    DeleteAll(Ds_QueueTable());
    // The cells of every grid are released while all grids still stand in their slots; the deletes
    // follow in a second pass.
    for (int32_t id = 0; id < Ds_GridTable().count; ++id)
        if (CDS_Table* grid = Ds_GridTable().entries[id]) grid->FreeCells();
    DeleteAll(Ds_GridTable());
    DeleteAll(Ds_PriorityTable());
    AsyncLoad_ClearMapId();
    DsMap_SetNetworkEventMapId(-1);
}

void DataStructures_Reset()
{
    // FreeAll takes and drops the lock itself before it is taken again below for the arrays.
    DataStructures_FreeAll();
    DsScopedLock lock;
    FreeTable(Ds_MapTable());
    FreeTable(Ds_ListTable());
    FreeTable(Ds_StackTable());
    FreeTable(Ds_QueueTable());
    FreeTable(Ds_GridTable());
    FreeTable(Ds_PriorityTable());
    g_Ds.settings = Ds_Settings{};
}

void DataStructures_SetReleaseMode(bool releaseMode)
{
    g_Ds.settings.warnMixedKinds = !releaseMode;
    DataStructures_SetGridChecks(!releaseMode);
}

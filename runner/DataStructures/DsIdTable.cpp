#include "DataStructures/DsIdTable.h"

#include <mutex>

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Platform/Mutex.h"

DsIdTable<CDS_KeyMap> g_DsMapTable;
DsIdTable<CDS_List> g_DsListTable;
DsIdTable<CDS_Stack> g_DsStackTable;
DsIdTable<CDS_Queue> g_DsQueueTable;
DsIdTable<CDS_Table> g_DsGridTable;
DsIdTable<CDS_Priority> g_DsPriorityTable;

namespace {
// Made once, guarded against two threads making it together, never destroyed.
CMutex* DsMutex()
{
    static CMutex* s_mutex = new CMutex("DsMutex");
    return s_mutex;
}
} // namespace

void DsMutex_Lock()
{
    DsMutex()->Lock();
}

void DsMutex_Unlock()
{
    DsMutex()->Unlock();
}

int32_t DsList_NewSlot()
{
    return g_DsListTable.NewSlot();
}

int32_t DsMap_NewSlot()
{
    DsScopedLock lock;
    return g_DsMapTable.NewSlot();
}

CDS_Stack** DataStructures_GetStackTable(int32_t* count)
{
    *count = g_DsStackTable.count;
    return g_DsStackTable.entries;
}

CDS_Queue** DataStructures_GetQueueTable(int32_t* count)
{
    *count = g_DsQueueTable.count;
    return g_DsQueueTable.entries;
}

CDS_Priority** DataStructures_GetPriorityTable(int32_t* count)
{
    *count = g_DsPriorityTable.count;
    return g_DsPriorityTable.entries;
}

CDS_Table** DataStructures_GetGridTable(int32_t* count)
{
    *count = g_DsGridTable.count;
    return g_DsGridTable.entries;
}

void DsError_Report(const char* message)
{
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, false);
}

void DsError_BadId()
{
    DsError_Report("Data structure with index does not exist.");
}

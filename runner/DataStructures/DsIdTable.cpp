#include "DataStructures/DsIdTable.h"

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"

Ds_State g_Ds;

std::atomic<uint32_t> g_dsHeld{0};
constinit thread_local int32_t t_dsDepth = 0;

void DsMutex_Wait()
{
    do g_dsHeld.wait(1, std::memory_order_relaxed);
    while (g_dsHeld.exchange(1, std::memory_order_acquire) != 0);
}

void DsMutex_Wake()
{
    g_dsHeld.notify_one();
}

int32_t DsList_NewSlot()
{
    return Ds_ListTable().NewSlot();
}

int32_t DsMap_NewSlot()
{
    DsScopedLock lock;
    return Ds_MapTable().NewSlot();
}

CDS_Stack** DataStructures_GetStackTable(int32_t* count)
{
    *count = Ds_StackTable().count;
    return Ds_StackTable().entries;
}

CDS_Queue** DataStructures_GetQueueTable(int32_t* count)
{
    *count = Ds_QueueTable().count;
    return Ds_QueueTable().entries;
}

CDS_Priority** DataStructures_GetPriorityTable(int32_t* count)
{
    *count = Ds_PriorityTable().count;
    return Ds_PriorityTable().entries;
}

CDS_Table** DataStructures_GetGridTable(int32_t* count)
{
    *count = Ds_GridTable().count;
    return Ds_GridTable().entries;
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

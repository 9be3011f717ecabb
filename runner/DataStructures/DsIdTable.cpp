#include "DataStructures/DsIdTable.h"

#include <atomic>

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"

Ds_State g_Ds;

namespace {
// "DsMutex": held (1) or free (0), taken once per thread; nested entries on
// the thread that holds it only count, so the lock is re-entrant and its
// common case, one thread entering it around each builtin, is one atomic
// exchange in and one store out. A thread that finds it held sleeps on it.
std::atomic<uint32_t> s_dsHeld{0};
thread_local int32_t t_dsDepth = 0;

// Out of line, so the common case takes no stack frame of its own.
[[gnu::noinline]] void WaitForDsMutex()
{
    do s_dsHeld.wait(1, std::memory_order_relaxed);
    while (s_dsHeld.exchange(1, std::memory_order_acquire) != 0);
}
} // namespace

void DsMutex_Lock()
{
    if (t_dsDepth++ != 0) return;
    if (s_dsHeld.exchange(1, std::memory_order_acquire) != 0) WaitForDsMutex();
}

void DsMutex_Unlock()
{
    if (--t_dsDepth != 0) return;
    s_dsHeld.store(0, std::memory_order_release);
    s_dsHeld.notify_one();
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

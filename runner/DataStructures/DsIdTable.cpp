/*
 * Holds the shared id tables and the slow paths of the lock that guards maps. The in-line entry in
 * the header handles the uncontended fast thread; what falls through lands here, where g_dsHeld
 * picks one thread of the full way and g_dsFastWanted and g_dsFastHeld settle it against the fast
 * thread. The rest reserves ids, hands out raw tables and reports errors.
 */
#include "DataStructures/DsIdTable.h"

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Host/Host_Process.h"

Ds_State g_Ds;

std::atomic<uint32_t> g_dsHeld{0};
std::atomic<uint32_t> g_dsFastHeld{0};
std::atomic<uint32_t> g_dsFastWanted{0};
constinit thread_local DsThreadLock t_dsLock;

namespace {
// Set by the first exchange that finds it false, so at most one thread gets the fast way.
std::atomic<bool> g_dsFastChosen{false};

// The thread that starts the process, the game's, takes the fast way; it
// is chosen here, before any other thread can enter.
bool ChooseStartingThread()
{
    if (!Host_ProcessBarrierReady() || g_dsFastChosen.exchange(true)) return false;
    t_dsLock.way = DS_WAY_FAST;
    return true;
}
[[maybe_unused]] const bool g_dsStartingThreadFast = ChooseStartingThread();
} // namespace

void DsMutex_Wait()
{
    // A wake is no grant: another thread may take the lock first, so the exchange decides and a
    // loser sleeps again.
    do g_dsHeld.wait(1, std::memory_order_relaxed);
    while (g_dsHeld.exchange(1, std::memory_order_acquire) != 0);
}

void DsMutex_Wake()
{
    g_dsHeld.notify_one();
}

void DsMutex_WaitFast()
{
    for (;;) {
        // Out again while the other thread has it.
        g_dsFastHeld.store(0, std::memory_order_release);
        g_dsFastHeld.notify_all();
        while (g_dsFastWanted.load(std::memory_order_acquire) != 0)
            g_dsFastWanted.wait(1, std::memory_order_acquire);
        // The mark goes back up before the request is read again; a thread that asked in between
        // is seen here, and the loop steps out once more.
        g_dsFastHeld.store(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (g_dsFastWanted.load(std::memory_order_acquire) == 0) return;
    }
}

void DsMutex_WakeFull()
{
    g_dsFastHeld.notify_all();
}

void DsMutex_LockFull()
{
    if (t_dsLock.way == DS_WAY_UNCHOSEN) {
        // (Where no thread was chosen at start, the first to enter is.)
        if (Host_ProcessBarrierReady() && !g_dsFastChosen.exchange(true)) {
            t_dsLock.way = DS_WAY_FAST;
            g_dsFastHeld.store(1, std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (g_dsFastWanted.load(std::memory_order_acquire) != 0) DsMutex_WaitFast();
            return;
        }
        t_dsLock.way = DS_WAY_FULL;
    }
    // Winning g_dsHeld first leaves one full-way thread at a time to raise g_dsFastWanted.
    if (g_dsHeld.exchange(1, std::memory_order_acquire) != 0) DsMutex_Wait();
    if (!Host_ProcessBarrierReady()) return; // no thread takes the fast way
    g_dsFastWanted.store(1, std::memory_order_relaxed);
    Host_ProcessBarrier();
    while (g_dsFastHeld.load(std::memory_order_acquire) != 0) g_dsFastHeld.wait(1, std::memory_order_acquire);
}

void DsMutex_UnlockFull()
{
    if (Host_ProcessBarrierReady()) {
        // Withdrawn while g_dsHeld is still owned; after its release this store could erase the
        // next owner's request.
        g_dsFastWanted.store(0, std::memory_order_release);
        g_dsFastWanted.notify_all();
    }
    g_dsHeld.store(0, std::memory_order_release);
    DsMutex_Wake();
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

// The array may move when NewSlot grows the table, so fetch it again after creating a structure.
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

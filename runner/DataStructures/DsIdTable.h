// The six id tables of the data structures and "DsMutex", the one
// re-entrant lock of the map table, of every map and of the request list.
// An id is an index into its kind's table; the lowest free id is reused.
#pragma once
#include <atomic>
#include <cstdint>

#include "Platform/MemoryManager.h"

class CDS_Stack;
class CDS_Queue;
class CDS_List;
class CDS_KeyMap;
class CDS_Priority;
class CDS_Table;

template <typename T>
struct DsIdTable {
    int32_t capacity = 0;
    T** entries = nullptr;
    int32_t count = 0; // ids handed out so far; never decreases
    // Every id below this one is in use, so the search for the lowest free
    // id starts here: creating many structures stays linear. Entries are
    // emptied only through Release, which keeps it true.
    int32_t firstFree = 0;
    // The structure a lookup by a real id found last, by the id's eight
    // bytes (a map's direct forms keep it, so the next call by the same id
    // reads no entry); any release forgets it. No id's bits match it before
    // the first lookup, and a match with no structure is looked up anew.
    uint64_t lastIdBits = ~uint64_t(0);
    T* lastEntry = nullptr;

    // The first null entry, else a new one at the end (left null).
    int32_t NewSlot()
    {
        int32_t id = firstFree < count ? firstFree : count;
        while (id < count && entries[id]) ++id;
        if (id == count) {
            if (count >= capacity) {
                // Doubling keeps the copies of a growing table linear.
                const int32_t grown = capacity < 16 ? count + 16 : capacity * 2;
                MemoryManager_ReallocInto(reinterpret_cast<void**>(&entries), sizeof(T*) * (size_t)grown,
                                          __FILE__, __LINE__);
                capacity = grown;
            }
            entries[count++] = nullptr;
        }
        firstFree = id;  // the caller fills it at once; the next search steps over it
        return id;
    }
    // Puts a new structure under the first free id and returns the id.
    int32_t Add(T* item)
    {
        const int32_t id = NewSlot();
        entries[id] = item;
        return id;
    }
    // Empties a valid id; the caller now owns what was there (null when
    // the id was free or out of range).
    T* Release(int32_t id)
    {
        if (!InRange(id)) return nullptr;
        T* item = entries[id];
        entries[id] = nullptr;
        lastIdBits = ~uint64_t(0);
        lastEntry = nullptr;
        if (id < firstFree) firstFree = id;
        return item;
    }
    // The structure under a valid id, else null.
    T* Get(int32_t id) const { return (id >= 0 && id < count) ? entries[id] : nullptr; }
    bool InRange(int32_t id) const { return id >= 0 && id < count; }
};

// The settings every data structure reads (see DsPrecision.h).
struct Ds_Settings {
    // 1e-08 at start; ds_set_precision stores the absolute value of its
    // argument.
    double precision = 1e-08;
    // Nonzero while the precision is NaN (no real key is then within it of
    // another), so one test of a whole word tells a map's in-line finds.
    uint32_t precisionUnordered = 0;
    // The mixed strings and numbers warnings of min and max print while this
    // is on; release mode switches it off.
    bool warnMixedKinds = true;
};

// The module's state: the six id tables, the settings and the map of the
// network event under way. The module owns it; others reach it through the
// inline accessors below (every ds_* builtin looks its structure up here,
// sorts read the precision per element) and the module's functions.
struct Ds_State {
    // (The settings and the map table first: a map's direct forms read
    // both, in one line.)
    Ds_Settings settings;
    DsIdTable<CDS_KeyMap> maps;
    DsIdTable<CDS_List> lists;
    DsIdTable<CDS_Stack> stacks;
    DsIdTable<CDS_Queue> queues;
    DsIdTable<CDS_Table> grids;
    DsIdTable<CDS_Priority> priorities;
    // The map a network event is delivered in, -1 outside one.
    int32_t networkEventMapId = -1;
};
extern Ds_State g_Ds;

inline DsIdTable<CDS_KeyMap>& Ds_MapTable()
{
    return g_Ds.maps;
}
inline DsIdTable<CDS_List>& Ds_ListTable()
{
    return g_Ds.lists;
}
inline DsIdTable<CDS_Stack>& Ds_StackTable()
{
    return g_Ds.stacks;
}
inline DsIdTable<CDS_Queue>& Ds_QueueTable()
{
    return g_Ds.queues;
}
inline DsIdTable<CDS_Table>& Ds_GridTable()
{
    return g_Ds.grids;
}
inline DsIdTable<CDS_Priority>& Ds_PriorityTable()
{
    return g_Ds.priorities;
}

// Kind codes of ds_exists and the ds_type_* constants.
enum DsKind : int32_t {
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};

// "DsMutex": re-entrant, nested entries on the thread that holds it only
// count. The thread that starts the process (the game's) takes it the fast way,
// with no locked instruction: it marks itself in (g_dsFastHeld) and then
// reads whether another thread wants the lock (g_dsFastWanted), the two
// ordered only against the compiler. Every other thread takes it the full
// way: by an exchange among those threads (g_dsHeld, sleeping while it is
// held), then saying it wants it and running a barrier on every thread of
// the process, which orders the fast thread's mark and read as a fence of
// its own would, and waiting until the fast thread is out; it leaves in the
// reverse order, waking a fast thread that waits. (An exchange on each
// entry would wait for every store of the builtin before it to reach
// memory.) Where the system has no such barrier, every thread takes the
// full way.
extern std::atomic<uint32_t> g_dsHeld;
extern std::atomic<uint32_t> g_dsFastHeld;
extern std::atomic<uint32_t> g_dsFastWanted;
// The thread's way: fast, full, or not chosen yet (its first entry
// chooses). The fast way is 0, so the fast thread at no depth is the one
// whose state is 0 as a whole, one word to read.
enum : int32_t { DS_WAY_FAST = 0, DS_WAY_FULL = 1, DS_WAY_UNCHOSEN = 2 };
struct alignas(8) DsThreadLock {
    int32_t depth = 0;
    int32_t way = DS_WAY_UNCHOSEN;
};
extern constinit thread_local DsThreadLock t_dsLock;
void DsMutex_Wait();
void DsMutex_Wake();
void DsMutex_LockFull();
void DsMutex_UnlockFull();
// The fast thread's entry when another thread wants the lock or holds it.
void DsMutex_WaitFast();
// Wakes a thread of the full way waiting for the fast thread to leave.
void DsMutex_WakeFull();

[[gnu::always_inline]] inline void DsMutex_Lock()
{
    if (t_dsLock.depth++ != 0) return;
    if (t_dsLock.way == DS_WAY_FAST) [[likely]] {
        g_dsFastHeld.store(1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (g_dsFastWanted.load(std::memory_order_acquire) == 0) [[likely]]
            return;
        DsMutex_WaitFast();
        return;
    }
    DsMutex_LockFull();
}

[[gnu::always_inline]] inline void DsMutex_Unlock()
{
    if (--t_dsLock.depth != 0) return;
    if (t_dsLock.way == DS_WAY_FAST) [[likely]] {
        g_dsFastHeld.store(0, std::memory_order_release);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (g_dsFastWanted.load(std::memory_order_relaxed) != 0) DsMutex_WakeFull();
        return;
    }
    DsMutex_UnlockFull();
}

// The thread's depth and way as one word: 0 on the fast thread at no depth.
[[gnu::always_inline]] inline uint64_t DsMutex_ThreadState()
{
    uint64_t state;
    __builtin_memcpy(&state, &t_dsLock, sizeof state);
    return state;
}

// The fast thread's way in for a caller whose work under the lock runs in
// line without a call, once it has seen DsMutex_ThreadState() be 0 (else it
// takes DsMutex_Lock's way): taken as DsMutex_Lock takes it when the thread
// holds it at no depth, less the depth. False when another thread wants
// it: the caller then runs DsMutex_WaitFast before it goes on, as
// DsMutex_Lock does. The depth stays 0 while the caller calls nothing;
// before it calls anything that may enter the lock again it counts itself
// in (DsMutex_CountInLine).
[[gnu::always_inline]] inline bool DsMutex_EnterAtNoDepth()
{
    g_dsFastHeld.store(1, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return g_dsFastWanted.load(std::memory_order_acquire) == 0;
}
// The depth of what DsMutex_EnterAtNoDepth took, for a caller that goes on
// out of line: then nested entries count, and it leaves through
// DsMutex_LeaveCounted.
[[gnu::always_inline]] inline void DsMutex_CountInLine()
{
    t_dsLock.depth = 1;
}
// Leaves what DsMutex_EnterAtNoDepth took (not counted), as DsMutex_Unlock
// leaves: false when a thread of the full way waits for it, which the
// caller then wakes (DsMutex_WakeFull).
[[gnu::always_inline]] inline bool DsMutex_LeaveInLine()
{
    g_dsFastHeld.store(0, std::memory_order_release);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return g_dsFastWanted.load(std::memory_order_relaxed) == 0;
}
// DsMutex_LeaveInLine after DsMutex_CountInLine.
[[gnu::always_inline]] inline bool DsMutex_LeaveCounted()
{
    t_dsLock.depth = 0;
    return DsMutex_LeaveInLine();
}

class DsScopedLock {
public:
    [[gnu::always_inline]] DsScopedLock() { DsMutex_Lock(); }
    [[gnu::always_inline]] ~DsScopedLock() { DsMutex_Unlock(); }
    DsScopedLock(const DsScopedLock&) = delete;
    DsScopedLock& operator=(const DsScopedLock&) = delete;
};

// Reserve the first free id; the caller stores its structure there at once
// (for maps while still holding "DsMutex").
int32_t DsList_NewSlot();
int32_t DsMap_NewSlot();

CDS_Stack** DataStructures_GetStackTable(int32_t* count);
CDS_Queue** DataStructures_GetQueueTable(int32_t* count);
CDS_Priority** DataStructures_GetPriorityTable(int32_t* count);
CDS_Table** DataStructures_GetGridTable(int32_t* count);

// The family's non-fatal runtime errors; the message is also recorded as the
// last runtime message.
void DsError_Report(const char* message);
// "Data structure with index does not exist."
void DsError_BadId();

// The structure under an id, else null after the bad-id report.
template <typename T>
T* DsIdTable_Find(const DsIdTable<T>& table, int32_t id)
{
    T* structure = table.Get(id);
    if (!structure) DsError_BadId();
    return structure;
}

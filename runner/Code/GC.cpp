#include "Code/GC.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "Code/GlobalScriptObject.h"
#include "Code/ObjectHooks.h"
#include "Code/PropertyMap.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"
#include "Platform/MemoryManager.h"

ObjectTable g_ObjectTable;
GC_State g_GC;

namespace {

constexpr int32_t INITIAL_TABLE_CAPACITY = 128;

bool NoInstance(const ZuObjectBase*)
{
    return false;
}

// What the layers above install in the collector: the markers of the roots
// they hold, and the test that tells instances from other objects.
struct GC_Entries {
    std::vector<GC_RootMarker> rootMarkers;
    GC_InstanceTest isInstance = &NoInstance;
};
constinit GC_Entries s_gcEntries;

// Marking state of the running collection. Objects wait on an explicit
// stack (deep object chains must not exhaust the call stack); arrays already
// walked in this collection are remembered so shared and cyclic arrays are
// visited once.
struct MarkState {
    std::vector<ZuObjectBase*> pending;
    std::vector<ValueArray*> pendingArrays;
    std::unordered_set<ValueArray*> seenArrays;
    bool active = false;
};
MarkState s_mark;

void EnsureTable()
{
    if (g_ObjectTable.entries) return;
    g_ObjectTable.capacity = INITIAL_TABLE_CAPACITY;
    g_ObjectTable.entries = static_cast<ZuObjectBase**>(
        MM_Alloc(sizeof(ZuObjectBase*) * INITIAL_TABLE_CAPACITY, true));
}

inline void SetBit(uint32_t* bitmap, int32_t index)
{
    bitmap[index >> 5] |= 1u << (index & 31);
}

inline bool TestBit(const uint32_t* bitmap, int32_t index)
{
    return (bitmap[index >> 5] >> (index & 31)) & 1u;
}

void QueueValue(const RValue* value)
{
    uint32_t kind = RValue_Kind(value);
    if ((kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->pObj) {
        s_mark.pending.push_back(value->pObj);
    } else if (kind == VALUE_ARRAY && value->pArr) {
        if (s_mark.seenArrays.insert(value->pArr).second) s_mark.pendingArrays.push_back(value->pArr);
    }
}

// Marks one object and queues what it refers to.
void Visit(ZuObjectBase* object, uint32_t* bitmap, int32_t bitCount)
{
    if (!g_GC.oneShot && object->m_generation > g_GC.generationLimit) return;
    g_GC.oneShot = false;
    if (object->m_lastVisited >= g_GC.collectionNumber) return;
    object->m_lastVisited = g_GC.collectionNumber;
    ++g_GC.visitedCount;
    if (object->m_classKind == OBJECT_KIND_FUNCTION) {
        auto* ref = static_cast<CScriptRef*>(object);
        QueueValue(&ref->m_scope);
        QueueValue(&ref->m_boundThis);
    }
    if (object->m_collectorIndex >= 0 && object->m_collectorIndex < bitCount) {
        SetBit(bitmap, object->m_collectorIndex);
    }
    if (object->m_prototype) s_mark.pending.push_back(object->m_prototype);
    // A kept locals object reaches the scope it continues: a closure made
    // two levels down still reads the outer code's variables through it.
    if (object->m_scopeParent) s_mark.pending.push_back(object->m_scopeParent);
    if (object->m_map) {
        int32_t cursor = 0;
        int32_t key = 0;
        while (RValue* node = object->m_map->Next(&cursor, &key)) QueueValue(node);
    }
    if (object->m_slots) {
        for (int32_t i = 0; i < object->m_slotCount; ++i) QueueValue(&object->m_slots[i]);
    }
}

void Drain(uint32_t* bitmap, int32_t bitCount)
{
    for (;;) {
        if (!s_mark.pending.empty()) {
            ZuObjectBase* object = s_mark.pending.back();
            s_mark.pending.pop_back();
            Visit(object, bitmap, bitCount);
        } else if (!s_mark.pendingArrays.empty()) {
            ValueArray* array = s_mark.pendingArrays.back();
            s_mark.pendingArrays.pop_back();
            for (int32_t r = 0; r < array->rowCount; ++r) {
                const ValueArrayRow& row = array->rows[r];
                for (int32_t c = 0; c < row.length; ++c) QueueValue(&row.items[c]);
            }
        } else {
            return;
        }
    }
}

// Marking from outside a collection's own loop (root markers, direct calls):
// queue and drain unless a drain is already running.
void MarkFrom(uint32_t* bitmap, int32_t bitCount)
{
    if (s_mark.active) return;
    s_mark.active = true;
    Drain(bitmap, bitCount);
    s_mark.active = false;
}

} // namespace

int32_t ObjectTable_Add(ZuObjectBase* object)
{
    EnsureTable();
    ObjectTable& t = g_ObjectTable;
    if (t.liveCount >= t.capacity) {
        int32_t grown = t.capacity * 3 / 2;
        t.entries = static_cast<ZuObjectBase**>(
            MM_Realloc(t.entries, sizeof(ZuObjectBase*) * (size_t)grown));
        std::fill(t.entries + t.capacity, t.entries + grown, nullptr);
        t.capacity = grown;
    }
    int32_t index = t.hint < t.capacity && t.hint >= 0 ? t.hint : 0;
    for (int32_t n = 0; n < t.capacity; ++n) {
        if (!t.entries[index]) break;
        if (++index == t.capacity) index = 0;
    }
    t.entries[index] = object;
    ++t.liveCount;
    t.hint = index;
    return index;
}

void ZuObjectBase::GCMark(uint32_t* bitmap, int32_t bitCount)
{
    s_mark.pending.push_back(this);
    MarkFrom(bitmap, bitCount);
}

void GC_MarkValue(const RValue* value, uint32_t* bitmap, int32_t bitCount)
{
    QueueValue(value);
    MarkFrom(bitmap, bitCount);
}

void GC_AddRootMarker(GC_RootMarker marker)
{
    s_gcEntries.rootMarkers.push_back(marker);
}

void GC_RemoveRootMarker(GC_RootMarker marker)
{
    auto it = std::find(s_gcEntries.rootMarkers.begin(), s_gcEntries.rootMarkers.end(), marker);
    if (it != s_gcEntries.rootMarkers.end()) s_gcEntries.rootMarkers.erase(it);
}

namespace {

// Set on an object whose "dispose" method the collector has called: it is
// never called twice, even when the method kept the object alive.
constexpr uint32_t OBJECT_FLAG_DISPOSE_CALLED = 0x40000000u;

// An object whose "dispose" method is looked for when it is freed.
bool MayHaveDisposeMethod(const ZuObjectBase* object)
{
    return g_GC.disposeCalls && object->m_classKind == OBJECT_KIND_ORDINARY && !object->m_slots &&
           !(object->m_flags & OBJECT_FLAG_DISPOSE_CALLED);
}

// A new collection number and a bitmap of bitCount bits holding what the
// roots reach.
uint32_t* MarkRoots(int32_t bitCount)
{
    ++g_GC.collectionNumber;
    const int32_t words = (bitCount + 31) / 32;
    auto* bitmap = static_cast<uint32_t*>(MM_Alloc(sizeof(uint32_t) * (size_t)words, true));
    s_mark.seenArrays.clear();
    if (GlobalScriptObject()) GlobalScriptObject()->GCMark(bitmap, bitCount);
    for (GC_RootMarker marker : std::vector<GC_RootMarker>(s_gcEntries.rootMarkers)) marker(bitmap, bitCount);
    s_mark.seenArrays.clear();
    // Bits past the table in the last word count as marked.
    for (int32_t i = bitCount; i < words * 32; ++i) SetBit(bitmap, i);
    return bitmap;
}

// The unreachable object of a table entry (entries are re-read each time: a
// "dispose" method may create objects and grow the table); objects made
// during this collection are left alone.
ZuObjectBase* Unreachable(const uint32_t* bitmap, int32_t index, uint32_t firstCollection)
{
    if (TestBit(bitmap, index) || index >= g_ObjectTable.capacity) return nullptr;
    ZuObjectBase* object = g_ObjectTable.entries[index];
    if (!object || object->m_createdAt >= firstCollection) return nullptr;
    return object;
}

// Calls the "dispose" methods of the unreachable objects before any of them
// is freed, so that a method still finds its prototype and whatever else
// goes with it. True when a method ran.
bool CallDisposeMethods(const uint32_t* bitmap, int32_t bitCount, uint32_t firstCollection)
{
    auto callDispose = Code_GetObjectHooks().callDispose;
    if (!callDispose || !g_GC.disposeCalls) return false;
    bool ran = false;
    for (int32_t index = 0; index < bitCount; ++index) {
        ZuObjectBase* object = Unreachable(bitmap, index, firstCollection);
        if (!object || s_gcEntries.isInstance(object) || !MayHaveDisposeMethod(object)) continue;
        object->m_flags |= OBJECT_FLAG_DISPOSE_CALLED;
        ran |= callDispose(object);
    }
    return ran;
}

} // namespace

bool GC_Collect()
{
    if (!ScriptObjectMode()) return false;
    EnsureTable();
    const uint32_t first = g_GC.collectionNumber + 1;
    const int32_t bitCount = g_ObjectTable.capacity;
    uint32_t* bitmap = MarkRoots(bitCount);
    // A method may have stored its object (or others) where the roots reach
    // it: mark again, and what is reachable now stays.
    if (CallDisposeMethods(bitmap, bitCount, first)) {
        MemoryManager_Free(bitmap);
        bitmap = MarkRoots(bitCount);
    }
    const int32_t words = (bitCount + 31) / 32;
    for (int32_t w = 0; w < words; ++w) {
        if (bitmap[w] == 0xFFFFFFFFu) continue;
        for (int32_t b = 0; b < 32; ++b) {
            if (ZuObjectBase* object = Unreachable(bitmap, w * 32 + b, first)) ZuObjectBase_Dispose(object);
        }
    }
    MemoryManager_Free(bitmap);
    return false;
}

void GC_ResetState()
{
    const uint32_t number = g_GC.collectionNumber;
    g_GC = GC_State{};
    g_GC.collectionNumber = number;
}

void GC_SetInstanceTest(GC_InstanceTest isInstance)
{
    s_gcEntries.isInstance = isInstance ? isInstance : &NoInstance;
}

void ZuObjectBase_Dispose(ZuObjectBase* object)
{
    ObjectTable& t = g_ObjectTable;
    int32_t index = object->m_collectorIndex;
    if (index >= 0 && index < t.capacity && t.entries[index] == object) {
        t.entries[index] = nullptr;
        if (index < t.hint) t.hint = index;
        --t.liveCount;
    }
    if (object->m_classKind == OBJECT_KIND_FUNCTION) {
        delete object;
        return;
    }
    object->m_collectorIndex = -1;
    // An instance belongs to its room, which deletes it: it only leaves the
    // table here and never goes to the free list.
    if (s_gcEntries.isInstance(object)) return;
    object->m_generation = 0;
    if (MayHaveDisposeMethod(object)) {
        object->m_flags |= OBJECT_FLAG_DISPOSE_CALLED;
        if (auto callDispose = Code_GetObjectHooks().callDispose) callDispose(object);
    }
    object->m_className = nullptr;
    object->m_prototype = nullptr;
    ZuObjectBase_ClearProperties(object);
    object->m_scopeParent = nullptr;
    object->m_nextFree = g_ObjectTable.freeList;
    g_ObjectTable.freeList = object;
}

void Object_DisposeAll()
{
    if (!ScriptObjectMode()) return;
    g_GC.disposeCalls = false;
    while (g_ObjectTable.liveCount > 0) {
        int32_t before = g_ObjectTable.liveCount;
        for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
            if (ZuObjectBase* object = g_ObjectTable.entries[i]) ZuObjectBase_Dispose(object);
        }
        if (g_ObjectTable.liveCount >= before) break;
    }
    GlobalScriptObject_Set(nullptr);
    g_GC.disposeCalls = true;
}

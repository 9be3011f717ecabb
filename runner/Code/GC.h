// The object table and the mark-and-sweep collector of script objects.
// Collections run only in script object mode; outside it objects are still
// registered but never collected.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class ZuObjectBase;

struct ObjectTable {
    ZuObjectBase** entries;  // null entries are free
    int32_t capacity;        // 128 at first
    int32_t liveCount;
    int32_t hint;            // where the search for a free entry starts
    // Disposed ordinary objects, reused by ZuObjectBase_Alloc.
    ZuObjectBase* freeList;
};
extern ObjectTable g_ObjectTable;

// The collector's counters and switches, owned by the collector and put
// back by GC_ResetState.
struct GC_State {
    // Current collection number: raised at the start of every collection.
    // Never set back: live objects keep stamps taken from it.
    uint32_t collectionNumber = 0;
    // Objects marked, cumulative.
    uint32_t visitedCount = 0;
    // Objects whose generation exceeds the limit are not marked (unless the
    // one-shot flag, set at start and cleared by the first mark, lifts it).
    int32_t generationLimit = 4;
    bool oneShot = true;
    // Whether disposing an object may call its "dispose" method.
    bool disposeCalls = true;
};
extern GC_State g_GC;
// The switches and the visited count as at start (the collection number
// goes on rising).
void GC_ResetState();

// Returns the object's entry; grows the table by half when full.
int32_t ObjectTable_Add(ZuObjectBase* object);

// Every copy of an object value reports it; the collector does not need it.
inline void GC_NoteReference(ZuObjectBase*, ZuObjectBase*) {}

// Marks the object of an object or accessor value, and the objects held in
// the elements of an array value.
void GC_MarkValue(const RValue* value, uint32_t* bitmap, int32_t bitCount);

// Extra roots (room instances, data structures...): each marker marks what it
// holds with GC_MarkValue or ZuObjectBase::GCMark during a collection.
using GC_RootMarker = void (*)(uint32_t* bitmap, int32_t bitCount);
void GC_AddRootMarker(GC_RootMarker marker);
void GC_RemoveRootMarker(GC_RootMarker marker);

// One collection (script object mode only); returns false.
bool GC_Collect();

// Instances belong to the object model, whose rooms delete them. It installs
// the test that tells them apart at start-up; until then no object is one.
using GC_InstanceTest = bool (*)(const ZuObjectBase* object);
void GC_SetInstanceTest(GC_InstanceTest isInstance);

// Takes one object out of the world: function objects are deleted, an
// instance only leaves the table, others are cleared and go to the free list.
void ZuObjectBase_Dispose(ZuObjectBase* object);
// End-of-game clean-up (script object mode only): disposes every registered
// object and forgets the global object.
void Object_DisposeAll();

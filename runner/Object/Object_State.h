// The object module's state in one record: the instance queues, the
// instance table's counters and the per-event object lists. The module owns
// it; others reach it through the accessors of Object/Instance_Queues.h,
// Object/Instance_Table.h and Object/Object_Lists.h (inline: every event
// dispatch and instance walk reads it).
#pragma once
#include <cstdint>

#include "Platform/PointerList.h"

class CObjectType;

// The instance queues (Object/Instance_Queues.h): reached through its
// accessors (inline: every activation, object change and depth change
// queues here).
struct InstanceQueues_State {
    PointerList activation;
    PointerList objectChange;
    // Never holds an instance twice; changed only through the queue functions.
    PointerList reorder;
};

// The instance table's counters (Object/Instance_Table.h): read through
// its functions (inline ones run for every instance a pass or a draw walks).
struct InstanceTable_Counters {
    // The last id given; a new instance takes last + 1 (set from the header).
    int32_t lastInstanceId = 100000;
    // Each pass of events over instances takes the counter's value as its
    // stamp and raises it; an instance made later than a pass's stamp is
    // skipped by it.
    uint64_t dispatchCounter = 0;
    // Instances destroyed since the last purge.
    int32_t destroyedCount = 0;
    // Instances deleted so far (raised by every instance's destructor). A
    // walk that holds instances across event handlers reads it before and
    // after: while it is unchanged, every instance it holds still lives.
    uint64_t instancesFreed = 0;
    // Moves on with every write of any instance's destroyed or deactivated
    // flag.
    uint64_t livenessStamp = 0;
};

struct ObjectEventList {
    int32_t capacity;
    int32_t* items;
};

struct CollisionPair {
    int32_t a, b;
    CObjectType* objectA;
    CObjectType* objectB;
    uint8_t flag;
};

struct CollisionPairList {
    int32_t capacity;
    CollisionPair* items;
    int32_t count;
};

// The per-event object lists (Object/Object_Lists.h): read through their
// inline accessors (every event dispatch asks for its list).
struct ObjectLists_State {
    ObjectEventList eventLists[15][256] = {};
    int32_t eventCounts[15][256] = {};
    // Types whose counts may be other than 0: a type nothing was appended
    // to since its last clear is not cleared again, so a game with no
    // object touches none of the 15 KiB of counts.
    bool typeCounted[15] = {};
    CollisionPairList collisionPairs = {};
};

// Constant-initialised: no start-up code runs before it holds its values.
struct Object_State {
    InstanceQueues_State queues;
    InstanceTable_Counters counters;
    ObjectLists_State lists;
};
extern Object_State g_Object;

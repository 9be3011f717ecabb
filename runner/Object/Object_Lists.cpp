/*
 * Flattens handler inheritance into lists of object indices by event type and subtype, held in
 * g_Object. A refill zeroes a type's counts, then asks GetEventInherited of each object in the
 * table and appends those that answer. Collision handlers are recorded as pairs of objects
 * instead, built at the end of a full rebuild.
 */
#include "Object/Object_Lists.h"

#include <algorithm>

#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Option/GameOptions.h"
#include "Platform/MemoryManager.h"


namespace {

constexpr int32_t GROW_BY = 5;

void Append(int32_t type, int32_t subtype, int32_t index)
{
    ObjectEventList& list = g_Object.lists.eventLists[type][subtype];
    int32_t& count = g_Object.lists.eventCounts[type][subtype];
    // Room is added five at a time: the sixth item raises the capacity from 5 to 10.
    if (count >= list.capacity) {
        list.capacity += GROW_BY;
        list.items = static_cast<int32_t*>(MemoryManager_Realloc(
            list.items, sizeof(int32_t) * size_t(list.capacity), "Files/Object/Object_Lists", 0));
    }
    list.items[count++] = index;
    // Without this mark the next ClearType would skip the type, and a refill would append after
    // the old entries.
    g_Object.lists.typeCounted[type] = true;
}

void ClearType(int32_t type)
{
    if (!g_Object.lists.typeCounted[type]) return;
    // Only the counts drop to 0; the item arrays keep their capacity for the next fill.
    for (int32_t s = 0; s < 256; ++s) g_Object.lists.eventCounts[type][s] = 0;
    g_Object.lists.typeCounted[type] = false;
}

void FillSubtype(int32_t type, int32_t subtype)
{
    const int32_t n = Object_GetCount();
    // Walking upwards by index is what keeps each list in ascending order.
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* o = ObjectType_Find(i);
        if (o && o->GetEventInherited(type, subtype)) Append(type, subtype, i);
    }
}

void BuildSubtypeZero(int32_t type)
{
    ClearType(type);
    FillSubtype(type, 0);
}

void AppendPair(int32_t a, int32_t b, CObjectType* oa, CObjectType* ob)
{
    CollisionPairList& l = g_Object.lists.collisionPairs;
    if (l.count >= l.capacity) {
        l.capacity += GROW_BY;
        l.items = static_cast<CollisionPair*>(MemoryManager_Realloc(
            l.items, sizeof(CollisionPair) * size_t(l.capacity), "Files/Object/Object_Lists", 0));
    }
    l.items[l.count++] = CollisionPair{a, b, oa, ob, 1};
}

} // namespace

void ObjectLists_BuildForType(int32_t type, int32_t lastSubtype)
{
    ClearType(type);
    for (int32_t s = 0; s <= lastSubtype && s < 256; ++s) FillSubtype(type, s);
}

void ObjectLists_Rebuild()
{
    BuildSubtypeZero(0);
    BuildSubtypeZero(1);
    ObjectLists_BuildForType(2, 12);
    ObjectLists_BuildForType(3, 16);
    ClearType(4);
    ObjectLists_BuildForType(5, 128);
    ObjectLists_BuildForType(6, 128);
    ObjectLists_BuildForType(7, 128);
    BuildSubtypeZero(8);
    ObjectLists_BuildForType(9, 128);
    ObjectLists_BuildForType(10, 128);
    ObjectLists_BuildForType(13, 128);
    BuildSubtypeZero(14);
    ObjectLists_BuildCollisionPairs();
}

void ObjectLists_BuildCollisionPairs()
{
    g_Object.lists.collisionPairs.count = 0;
    const int32_t n = Object_GetCount();
    bool allPhysics = true;
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* o = ObjectType_Find(i);
        if (o && !o->m_physicsEnabled) allPhysics = false;
    }
    // With the collision tree option on, pairs are built only when every existing object uses
    // physics; one without it leaves the list empty.
    if (!allPhysics && Options_Get().Flag(Option_CollisionTree)) return;
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* oi = ObjectType_Find(i);
        if (!oi) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (!oi->GetEventInherited(4, j)) continue;
            // A pair comes up at most twice, first from its lower index. Pair (2, 5) stored at i =
            // 2 is recognised when i = 5 reaches j = 2. If only 5 has the handler, it is stored as
            // (5, 2) and does not come up again.
            const int32_t a = std::min(i, j), b = std::max(i, j);
            bool seen = false;
            for (int32_t k = 0; k < g_Object.lists.collisionPairs.count && !seen; ++k)
                seen = g_Object.lists.collisionPairs.items[k].a == a && g_Object.lists.collisionPairs.items[k].b == b;
            // The second pointer is null when a handler exists for an index that has no
            // definition.
            if (!seen) AppendPair(i, j, oi, ObjectType_Find(j));
        }
    }
}

void ObjectLists_ForgetObject(const CObjectType* object)
{
    CollisionPairList& l = g_Object.lists.collisionPairs;
    // Closes the gaps in place: kept pairs move down in their order and the capacity stays.
    int32_t kept = 0;
    for (int32_t k = 0; k < l.count; ++k)
        if (l.items[k].objectA != object && l.items[k].objectB != object) l.items[kept++] = l.items[k];
    l.count = kept;
}

void ObjectLists_Free()
{
    for (int32_t t = 0; t < 15; ++t) {
        for (int32_t s = 0; s < 256; ++s) {
            MemoryManager_Free(g_Object.lists.eventLists[t][s].items);
            // Back to the starting state, so a later Append allocates afresh.
            g_Object.lists.eventLists[t][s] = ObjectEventList{0, nullptr};
            g_Object.lists.eventCounts[t][s] = 0;
        }
        g_Object.lists.typeCounted[t] = false;
    }
}

// DeleteAll calls this before it deletes the definitions, since the pairs hold pointers to them.
void ObjectLists_FreeSpare()
{
    MemoryManager_Free(g_Object.lists.collisionPairs.items);
    g_Object.lists.collisionPairs = CollisionPairList{0, nullptr, 0};
}

void ObjectLists_End() {}

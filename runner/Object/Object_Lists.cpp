#include "Object/Object_Lists.h"

#include <algorithm>

#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Option/GameOptions.h"
#include "Platform/MemoryManager.h"

ObjectEventList g_ObjectEventLists[15][256];
int32_t g_ObjectEventCounts[15][256];
CollisionPairList g_CollisionPairs;

namespace {

constexpr int32_t GROW_BY = 5;

// Types whose counts may be other than 0: a type nothing was appended to
// since its last clear is not cleared again, so a game with no object
// touches none of the 15 KiB of counts.
bool s_typeCounted[15];

void Append(int32_t type, int32_t subtype, int32_t index)
{
    ObjectEventList& list = g_ObjectEventLists[type][subtype];
    int32_t& count = g_ObjectEventCounts[type][subtype];
    if (count >= list.capacity) {
        list.capacity += GROW_BY;
        list.items = static_cast<int32_t*>(MemoryManager_Realloc(
            list.items, sizeof(int32_t) * size_t(list.capacity), "Files/Object/Object_Lists", 0));
    }
    list.items[count++] = index;
    s_typeCounted[type] = true;
}

void ClearType(int32_t type)
{
    if (!s_typeCounted[type]) return;
    for (int32_t s = 0; s < 256; ++s) g_ObjectEventCounts[type][s] = 0;
    s_typeCounted[type] = false;
}

void FillSubtype(int32_t type, int32_t subtype)
{
    const int32_t n = Object_GetCount();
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
    CollisionPairList& l = g_CollisionPairs;
    if (l.count >= l.capacity) {
        l.capacity += GROW_BY;
        l.items = static_cast<CollisionPair*>(MemoryManager_Realloc(
            l.items, sizeof(CollisionPair) * size_t(l.capacity), "Files/Object/Object_Lists", 0));
    }
    l.items[l.count++] = CollisionPair{a, b, oa, ob, 1};
}

} // namespace

int32_t ObjectLists_Count(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= 15 || subtype < 0 || subtype >= 256) return 0;
    return g_ObjectEventCounts[type][subtype];
}

const int32_t* ObjectLists_Items(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= 15 || subtype < 0 || subtype >= 256) return nullptr;
    return g_ObjectEventLists[type][subtype].items;
}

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
    g_CollisionPairs.count = 0;
    const int32_t n = Object_GetCount();
    bool allPhysics = true;
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* o = ObjectType_Find(i);
        if (o && !o->m_physicsEnabled) allPhysics = false;
    }
    if (!allPhysics && g_GameOptions.Flag(Option_CollisionTree)) return;
    for (int32_t i = 0; i < n; ++i) {
        CObjectType* oi = ObjectType_Find(i);
        if (!oi) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (!oi->GetEventInherited(4, j)) continue;
            const int32_t a = std::min(i, j), b = std::max(i, j);
            bool seen = false;
            for (int32_t k = 0; k < g_CollisionPairs.count && !seen; ++k)
                seen = g_CollisionPairs.items[k].a == a && g_CollisionPairs.items[k].b == b;
            if (!seen) AppendPair(i, j, oi, ObjectType_Find(j));
        }
    }
}

void ObjectLists_ForgetObject(const CObjectType* object)
{
    CollisionPairList& l = g_CollisionPairs;
    int32_t kept = 0;
    for (int32_t k = 0; k < l.count; ++k)
        if (l.items[k].objectA != object && l.items[k].objectB != object) l.items[kept++] = l.items[k];
    l.count = kept;
}

void ObjectLists_Free()
{
    for (int32_t t = 0; t < 15; ++t) {
        for (int32_t s = 0; s < 256; ++s) {
            MemoryManager_Free(g_ObjectEventLists[t][s].items);
            g_ObjectEventLists[t][s] = ObjectEventList{0, nullptr};
            g_ObjectEventCounts[t][s] = 0;
        }
        s_typeCounted[t] = false;
    }
}

void ObjectLists_FreeSpare()
{
    MemoryManager_Free(g_CollisionPairs.items);
    g_CollisionPairs = CollisionPairList{0, nullptr, 0};
}

void ObjectLists_End() {}

// The per-event object lists: for each (type, subtype) the indices, in
// ascending order, of the objects that have a handler for it (their own or
// an ancestor's); and the list of object pairs with collision handlers.
#pragma once
#include <cstdint>

#include "Object/Object_State.h"

class CObjectType;


// The objects of (type, subtype) and their number (0 outside the tables).
inline int32_t ObjectLists_Count(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= 15 || subtype < 0 || subtype >= 256) return 0;
    return g_Object.lists.eventCounts[type][subtype];
}
inline const int32_t* ObjectLists_Items(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= 15 || subtype < 0 || subtype >= 256) return nullptr;
    return g_Object.lists.eventLists[type][subtype].items;
}
// The object pairs with collision handlers.
inline const CollisionPairList& ObjectLists_CollisionPairs()
{
    return g_Object.lists.collisionPairs;
}

// Refills every list from the object table (game start, parent or event
// table changes).
void ObjectLists_Rebuild();
// Fills subtypes 0 .. lastSubtype of a type.
void ObjectLists_BuildForType(int32_t type, int32_t lastSubtype);
void ObjectLists_BuildCollisionPairs();
// Drops the pairs that name a definition about to be deleted.
void ObjectLists_ForgetObject(const CObjectType* object);

// Start-up and shutdown steps.
void ObjectLists_Free();
void ObjectLists_FreeSpare();
void ObjectLists_End();

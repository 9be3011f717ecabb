// The per-event object lists: for each (type, subtype) the indices, in
// ascending order, of the objects that have a handler for it (their own or
// an ancestor's); and the list of object pairs with collision handlers.
#pragma once
#include <cstdint>

class CObjectType;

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

extern ObjectEventList g_ObjectEventLists[15][256];
extern int32_t g_ObjectEventCounts[15][256];
extern CollisionPairList g_CollisionPairs;

// The objects of (type, subtype) and their number (0 outside the tables).
int32_t ObjectLists_Count(int32_t type, int32_t subtype);
const int32_t* ObjectLists_Items(int32_t type, int32_t subtype);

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

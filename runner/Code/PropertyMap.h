// Integer-keyed open-addressing map with robin-hood insertion: the property
// store of script objects, keyed by variable id. Values are value nodes taken
// from the shared node pool.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// The two ints lie side by side: 16 bytes an entry, so a new object's
// table of eight is a 128-byte block (with the pointer between them it was
// 24 bytes an entry and a 256-byte block).
struct PropertyMapEntry {
    int32_t key;
    int32_t hash;  // (key + 1) & 0x7FFFFFFF; 0 marks an empty entry
    RValue* value;
};
static_assert(sizeof(PropertyMapEntry) == 16, "a property map entry is 16 bytes");

class PropertyMap {
public:
    int32_t capacity = 0;  // a power of two
    int32_t used = 0;
    int32_t mask = 0;
    int32_t growLimit = 0;
    PropertyMapEntry* entries = nullptr;

    // Allocates zeroed entries for capacity (a power of two).
    void Init(int32_t newCapacity);
    // Frees the entries (not the nodes).
    void Free();
    // Stores node under key, replacing the node of an equal key.
    void Insert(int32_t key, RValue* node);
    void Grow();
    // Walks occupied entries: cursor starts at 0; null past the end.
    RValue* Next(int32_t* cursor, int32_t* outKey) const;
};

inline int32_t PropertyMap_Hash(int32_t key)
{
    return (int32_t)(((uint32_t)key + 1u) & 0x7FFFFFFFu);
}

void SlotMap_Init(PropertyMap* map, int32_t capacity);
// Entry position of key, -1 when absent.
int32_t SlotMap_FindIndex(const PropertyMap* map, int32_t key);
RValue* SlotMap_FindValue(const PropertyMap* map, int32_t key);
// The n-th occupied entry in table order; null when n is negative or not
// below the used count.
RValue* SlotMap_GetNth(const PropertyMap* map, int32_t n, int32_t* outKey);

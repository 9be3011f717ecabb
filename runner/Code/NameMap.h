// Name-keyed open-addressing hash map with robin-hood displacement. Keys are
// text pointers the map does not own; values are row or slot numbers.
#pragma once
#include <cstdint>

struct NameMapEntry {
    const char* key;
    int32_t value;
    int32_t hash;  // 0: empty
};

struct NameMap {
    int32_t capacity;  // a power of two
    int32_t count;
    int32_t mask;
    int32_t growLimit;
    NameMapEntry* entries;
};

// The 31-bit hash of a name (never 0 for a stored entry: 0 becomes 1).
int32_t NameMap_Hash(const char* key);
// capacity must be a power of two.
void NameMap_Init(NameMap* map, int32_t capacity);
void NameMap_Free(NameMap* map);
// Keys are told apart by pointer: an equal text under another pointer adds a
// second entry, found after the first.
void NameMap_Insert(NameMap* map, const char* key, int32_t value);
// The value stored under an equal text, -1 when absent.
int32_t NameMap_Find(const NameMap* map, const char* key);
int32_t NameMap_FindText(const NameMap* map, const char* key);
void NameMap_Grow(NameMap* map);
// Grows an initialised map at once to hold count names without growing
// again (a map that holds them already is left as it is).
void NameMap_Reserve(NameMap* map, int32_t count);
// The position of the entry stored under exactly this key pointer; -1 when
// absent.
int32_t NameMap_PositionOf(const NameMap* map, const char* key);
// Removes the entry at a position, shifting the entries displaced behind it
// back so every other name stays findable.
void NameMap_Remove(NameMap* map, int32_t position);
// The n-th occupied entry in position order (0-based), null outside 0 .. count-1.
const NameMapEntry* NameMap_EntryAt(const NameMap* map, int32_t n, const char** outKey);

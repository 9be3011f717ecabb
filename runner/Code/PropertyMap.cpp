/*
 * Keeps nodes by integer key in one flat table, where a stored hash of 0 means an empty place. A
 * key's home is its hash masked with capacity - 1, and inserting shifts entries so that lookups
 * can stop early. Init must run before the first insert. Growing rebuilds the table, so positions
 * and cursors taken earlier lose their meaning.
 */
#include "Code/PropertyMap.h"

#include "Platform/MemoryManager.h"

namespace {
int32_t GrowLimitFor(int32_t capacity)
{
    return (int32_t)((float)capacity * 0.6f);
}
} // namespace

void PropertyMap::Init(int32_t newCapacity)
{
    capacity = newCapacity;
    mask = newCapacity - 1;
    used = 0;
    growLimit = GrowLimitFor(newCapacity);
    entries = static_cast<PropertyMapEntry*>(
        MM_Alloc(sizeof(PropertyMapEntry) * (size_t)newCapacity, true));
}

void PropertyMap::Free()
{
    if (entries) MemoryManager_Free(entries);
    entries = nullptr;
    capacity = used = mask = growLimit = 0;
}

void PropertyMap::Insert(int32_t key, RValue* node)
{
    // The test comes before the key is looked for, so replacing a value can grow the table too.
    // With capacity 8 the limit is 4 (4.8 cut down), so an insert that finds 5 used grows to 16.
    if (used > growLimit) Grow();
    ++used;
    PropertyMapEntry carried{key, PropertyMap_Hash(key), node};
    int32_t pos = carried.hash & mask;
    int32_t dist = 0;
    for (;;) {
        PropertyMapEntry& resident = entries[pos];
        if (resident.hash == 0) {
            resident = carried;
            return;
        }
        // How far the resident sits from its home, wrapping at the table's end: capacity 8, home
        // 6, position 1 gives (8 + 1 - 6) & 7 = 3.
        int32_t r = (capacity + pos - (resident.hash & mask)) & mask;
        if (r < dist) {
            PropertyMapEntry swapped = resident;
            resident = carried;
            carried = swapped;
            dist = r;
        } else if (r == dist && resident.hash == carried.hash && resident.key == carried.key) {
            resident.value = carried.value;
            // Takes back the early count, as a replacement adds no entry.
            --used;
            return;
        }
        pos = (pos + 1) & mask;
        ++dist;
    }
}

void PropertyMap::Grow()
{
    // Init overwrites entries and sets used to 0, so the old table is held here and each Insert
    // counts again.
    PropertyMapEntry* old = entries;
    int32_t oldCapacity = capacity;
    Init(oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash != 0) Insert(old[i].key, old[i].value);
    }
    if (old) MemoryManager_Free(old);
}

RValue* PropertyMap::Next(int32_t* cursor, int32_t* outKey) const
{
    while (*cursor < capacity) {
        const PropertyMapEntry& e = entries[(*cursor)++];
        if (e.hash == 0) continue;
        if (outKey) *outKey = e.key;
        return e.value;
    }
    return nullptr;
}

void SlotMap_Init(PropertyMap* map, int32_t capacity)
{
    map->Init(capacity);
}

int32_t SlotMap_FindIndex(const PropertyMap* map, int32_t key)
{
    if (!map->entries) return -1;
    int32_t h = PropertyMap_Hash(key);
    int32_t pos = h & map->mask;
    for (int32_t steps = 0;; ++steps) {
        const PropertyMapEntry& e = map->entries[pos];
        if (e.hash == 0) return -1;
        if (e.hash == h) return pos;
        // Insert would have displaced a resident closer to its home than this, so the key is
        // absent.
        if (steps > ((map->capacity + pos - (e.hash & map->mask)) & map->mask)) return -1;
        pos = (pos + 1) & map->mask;
    }
}

RValue* SlotMap_FindValue(const PropertyMap* map, int32_t key)
{
    int32_t pos = SlotMap_FindIndex(map, key);
    return pos < 0 ? nullptr : map->entries[pos].value;
}

RValue* SlotMap_GetNth(const PropertyMap* map, int32_t n, int32_t* outKey)
{
    if (n < 0 || n >= map->used) return nullptr;
    int32_t seen = 0;
    for (int32_t i = 0; i < map->capacity; ++i) {
        const PropertyMapEntry& e = map->entries[i];
        if (e.hash == 0) continue;
        if (seen++ == n) {
            if (outKey) *outKey = e.key;
            return e.value;
        }
    }
    return nullptr;
}

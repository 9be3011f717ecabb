/*
 * Maps names to numbers in one flat array whose power-of-two size lets hash & mask pick a name's
 * home position. Insertion walks forward from home and displaces entries that lie nearer their own
 * home. Lookups use that ordering to stop early, and removal shifts entries back to keep it.
 * Insertion and NameMap_PositionOf tell keys apart by pointer, NameMap_FindText by text.
 */
#include "Code/NameMap.h"

#include <cstring>

#include "Code/Hash_String.h"
#include "Platform/MemoryManager.h"

namespace {

int32_t GrowLimitFor(int32_t capacity)
{
    return (int32_t)((float)capacity * 0.6f);
}

int32_t ProbeDistance(const NameMap* map, int32_t position, int32_t hash)
{
    // Adding capacity keeps the sum from going negative after a wrap: capacity 8, position 1, home
    // 6 gives (8 + 1 - 6) & 7 = 3 steps.
    return (map->capacity + position - (hash & map->mask)) & map->mask;
}

void AllocateEntries(NameMap* map, int32_t capacity)
{
    map->capacity = capacity;
    map->mask = capacity - 1;
    map->count = 0;
    map->growLimit = GrowLimitFor(capacity);
    // Hash 0 means empty, so the new array has to start zeroed.
    map->entries = static_cast<NameMapEntry*>(
        MM_Alloc(sizeof(NameMapEntry) * (size_t)capacity, true));
}

// Places an entry; count is already accounted for by the caller.
void Place(NameMap* map, const char* key, int32_t value, int32_t hash)
{
    NameMapEntry carried{key, value, hash};
    int32_t pos = hash & map->mask;
    int32_t dist = 0;
    for (;;) {
        NameMapEntry& resident = map->entries[pos];
        if (resident.hash == 0) {
            resident = carried;
            return;
        }
        int32_t d = ProbeDistance(map, pos, resident.hash);
        // The resident is nearer its home than the carried entry, so they trade places and the
        // loop goes on to seat the one pushed out, counting from its distance d.
        if (d < dist) {
            NameMapEntry swapped = resident;
            resident = carried;
            carried = swapped;
            dist = d;
        } else if (d == dist && resident.hash == carried.hash && resident.key == carried.key) {
            // The same key pointer is already stored: only its value changes, and the count the
            // caller raised in advance is taken back.
            resident.value = carried.value;
            --map->count;
            return;
        }
        pos = (pos + 1) & map->mask;
        ++dist;
    }
}

} // namespace

int32_t NameMap_Hash(const char* key)
{
    // Clearing the top bit keeps hashes positive, which the tests for occupied entries in Rehash
    // and NameMap_EntryAt depend on.
    int32_t h = (int32_t)(Hash_Murmur3(key, std::strlen(key), 0) & 0x7FFFFFFFu);
    // 0 marks an empty entry; a name that hashes to it would never be found.
    return h == 0 ? 1 : h;
}

void NameMap_Init(NameMap* map, int32_t capacity)
{
    AllocateEntries(map, capacity);
}

void NameMap_Free(NameMap* map)
{
    if (map->entries) MemoryManager_Free(map->entries);
    // With the pointer cleared, later lookups return -1 and a second free does nothing.
    map->entries = nullptr;
    map->capacity = map->count = map->mask = map->growLimit = 0;
}

void NameMap_Insert(NameMap* map, const char* key, int32_t value)
{
    // Tested before the new entry is counted: capacity 8 has limit 4, takes five entries and grows
    // on the sixth insertion.
    if (map->growLimit < map->count) NameMap_Grow(map);
    ++map->count;
    Place(map, key, value, NameMap_Hash(key));
}

namespace {

void Rehash(NameMap* map, int32_t capacity)
{
    NameMapEntry* old = map->entries;
    int32_t oldCapacity = map->capacity;
    AllocateEntries(map, capacity);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash > 0) {
            // AllocateEntries set the count to 0, so moved entries are counted again. Their stored
            // hashes are reused; only the mask, and so the home position, changes.
            ++map->count;
            Place(map, old[i].key, old[i].value, old[i].hash);
        }
    }
    if (old) MemoryManager_Free(old);
}

} // namespace

void NameMap_Grow(NameMap* map)
{
    Rehash(map, map->capacity * 2);
}

void NameMap_Reserve(NameMap* map, int32_t count)
{
    // A capacity of 0 is turned away because doubling it would never end the loop below.
    if (map->capacity <= 0 || count <= map->growLimit) return;
    // For count 20 and capacity 16, the limits 9 and 19 are too small and 38 is enough, so the
    // table goes straight to 64.
    int32_t capacity = map->capacity;
    while (GrowLimitFor(capacity) < count && capacity <= (1 << 29)) capacity *= 2;
    Rehash(map, capacity);
}

int32_t NameMap_FindText(const NameMap* map, const char* key)
{
    if (!map->entries || !key) return -1;
    int32_t h = NameMap_Hash(key);
    int32_t pos = h & map->mask;
    for (int32_t i = 0;; ++i) {
        const NameMapEntry& e = map->entries[pos];
        if (e.hash == 0) return -1;
        // Names that share a hash are different variables: the text decides.
        if (e.hash == h && std::strcmp(e.key, key) == 0) return e.value;
        // An entry nearer its home than the steps walked so far would have been displaced by this
        // name on insertion, so the name is absent.
        if (i > ProbeDistance(map, pos, e.hash)) return -1;
        pos = (pos + 1) & map->mask;
    }
}

int32_t NameMap_Find(const NameMap* map, const char* key)
{
    return NameMap_FindText(map, key);
}

const NameMapEntry* NameMap_EntryAt(const NameMap* map, int32_t n, const char** outKey)
{
    if (n < 0 || n >= map->count) return nullptr;
    int32_t seen = 0;
    // Each call walks from the start, and an insertion or removal can change which entry a given n
    // names.
    for (int32_t i = 0; i < map->capacity; ++i) {
        const NameMapEntry& e = map->entries[i];
        if (e.hash <= 0) continue;
        if (seen++ == n) {
            if (outKey) *outKey = e.key;
            return &e;
        }
    }
    return nullptr;
}

int32_t NameMap_PositionOf(const NameMap* map, const char* key)
{
    if (!map->entries || !key) return -1;
    const int32_t h = NameMap_Hash(key);
    int32_t pos = h & map->mask;
    for (int32_t i = 0;; ++i) {
        const NameMapEntry& e = map->entries[pos];
        if (e.hash == 0 || i > ProbeDistance(map, pos, e.hash)) return -1;
        if (e.hash == h && e.key == key) return pos;
        pos = (pos + 1) & map->mask;
    }
}

void NameMap_Remove(NameMap* map, int32_t position)
{
    if (!map->entries || position < 0 || position >= map->capacity || map->entries[position].hash == 0) return;
    // Backward shift: pull each displaced follower one step nearer its home.
    int32_t p = position;
    for (;;) {
        const int32_t q = (p + 1) & map->mask;
        const NameMapEntry& next = map->entries[q];
        // An empty entry, or one already at home, ends the run; moved back, the latter would lie
        // before its home, where no search looks.
        if (next.hash == 0 || ProbeDistance(map, q, next.hash) == 0) break;
        map->entries[p] = next;
        p = q;
    }
    // The hole is now behind the last entry moved; emptying it removes that entry's leftover copy.
    map->entries[p] = NameMapEntry{nullptr, 0, 0};
    --map->count;
}

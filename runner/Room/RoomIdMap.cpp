/*
 * Stores entries in one flat array by linear probing, with each probe run ordered by distance from
 * the home slot. Insert maintains that order, FindIndex relies on it to give up early, and Remove
 * closes gaps instead of leaving markers. Buckets are allocated by Init, which the first Insert
 * calls if needed.
 */
#include "Room/RoomIdMap.h"

#include <utility>

#include "Platform/MemoryManager.h"

void RoomIdMap::Init(int32_t newCapacity)
{
    Free();
    capacity = newCapacity;
    mask = newCapacity - 1;
    // At 128 slots this gives 76, so the insertion that finds 77 entries doubles the array.
    threshold = int32_t(float(newCapacity) * 0.6f);
    count = 0;
    buckets = static_cast<RoomIdMapBucket*>(MM_Alloc(sizeof(RoomIdMapBucket) * size_t(newCapacity), true));
}

void RoomIdMap::Free()
{
    if (buckets) MemoryManager_Free(buckets);
    buckets = nullptr;
    capacity = count = mask = threshold = 0;
}

void RoomIdMap::Reset()
{
    Init(capacity > 0 ? capacity : 128);
}

int32_t RoomIdMap::FindIndex(int32_t key) const
{
    if (!buckets || capacity <= 0) return -1;
    const uint32_t h = HashOf(key);
    const uint32_t m = uint32_t(mask);
    uint32_t at = h & m;
    for (uint32_t probes = 0; probes <= m; ++probes) {
        const RoomIdMapBucket& b = buckets[at];
        if (b.hash == 0) return -1;
        if (b.hash == h && b.key == key) return int32_t(at);
        // An entry nearer its home than this probe would have been displaced by the key, so the
        // key is absent.
        if (probes > DistanceAt(at)) return -1;
        at = (at + 1) & m;
    }
    return -1;
}

void* RoomIdMap::Find(int32_t key) const
{
    const int32_t at = FindIndex(key);
    return at < 0 ? nullptr : buckets[at].element;
}

void RoomIdMap::Insert(int32_t key, void* value)
{
    if (!buckets) Init(128);
    if (count > threshold) Grow();
    ++count;
    const uint32_t m = uint32_t(mask);
    RoomIdMapBucket entry{key, value, HashOf(key)};
    uint32_t at = entry.hash & m;
    uint32_t distance = 0;
    for (;;) {
        RoomIdMapBucket& b = buckets[at];
        if (b.hash == 0) {
            b = entry;
            return;
        }
        const uint32_t occupant = DistanceAt(at);
        if (occupant == distance && b.hash == entry.hash && b.key == entry.key) {
            b.element = entry.element;
            --count;
            return;
        }
        // The entry farther from home takes the slot, and the displaced one continues from its own
        // distance.
        if (occupant < distance) {
            std::swap(b, entry);
            distance = occupant;
        }
        at = (at + 1) & m;
        ++distance;
    }
}

void RoomIdMap::Remove(int32_t key)
{
    int32_t found = FindIndex(key);
    if (found < 0) return;
    const uint32_t m = uint32_t(mask);
    uint32_t at = uint32_t(found);
    for (;;) {
        // Shifts followers back: with 128 slots, keys 4 and 132 share home slot 5, so removing 4
        // moves 132 from slot 6 to 5.
        const uint32_t next = (at + 1) & m;
        if (buckets[next].hash == 0 || DistanceAt(next) == 0) break;
        buckets[at] = buckets[next];
        at = next;
    }
    buckets[at] = RoomIdMapBucket{0, nullptr, 0};
    --count;
}

void RoomIdMap::Grow()
{
    RoomIdMapBucket* old = buckets;
    const int32_t oldCapacity = capacity;
    // Detached first, since Init frees whatever buckets still points to.
    buckets = nullptr;
    Init(oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
        if (old[i].hash != 0) Insert(old[i].key, old[i].element);
    MemoryManager_Free(old);
}

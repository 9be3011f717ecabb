#include "Room/RoomIdMap.h"

#include "Platform/MemoryManager.h"

void RoomIdMap::Init(int32_t newCapacity)
{
    Free();
    capacity = newCapacity;
    mask = newCapacity - 1;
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

int32_t InstanceElementMap::FindIndex(int32_t id) const
{
    if (!buckets || capacity <= 0) return -1;
    const uint32_t h = HashOf(id);
    const uint32_t m = uint32_t(capacity - 1);
    uint32_t at = h & m;
    for (uint32_t steps = 0;; ++steps) {
        const uint32_t stored = buckets[at].hash;
        if (stored == 0) return -1;
        if (stored == h) return int32_t(at);
        const uint32_t distance = (uint32_t(capacity) + at - (stored & m)) & m;
        if (steps > distance) return -1;
        at = (at + 1) & m;
        // A full map without the id: every bucket was looked at.
        if (steps >= m) return -1;
    }
}

void* InstanceElementMap::Find(int32_t id) const
{
    const int32_t at = FindIndex(id);
    return at < 0 ? nullptr : buckets[at].element;
}

// The open-addressing maps a room keeps from ids to its layers and layer
// elements. A bucket holds its element and the stored hash (id + 1, low 31
// bits; 0 marks an empty bucket); entries sit at most their own distance
// from their home bucket, so a search stops early.
#pragma once
#include <cstdint>

struct RoomIdMapBucket {
    void* element;
    uint32_t hash;
};

struct RoomIdMap {
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t mask = 0;
    int32_t threshold = 0;
    RoomIdMapBucket* buckets = nullptr;

    // Empty, with the capacity (a power of two) and zero-filled buckets.
    void Init(int32_t capacity);
    // Frees the buckets; the map is empty until Init.
    void Free();

    static uint32_t HashOf(int32_t id) { return uint32_t(id + 1) & 0x7FFFFFFFu; }
};

// Instance id to its layer element.
struct InstanceElementMap : RoomIdMap {
    // The bucket holding the id, or -1.
    int32_t FindIndex(int32_t id) const;
    void* Find(int32_t id) const;
};

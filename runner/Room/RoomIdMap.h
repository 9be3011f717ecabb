// The open-addressing maps a room keeps from ids to its layers, its layer
// elements and its instances' elements. A slot holds the key, its value and
// the stored hash (0 marks an empty slot); insertion displaces entries that
// sit closer to their home slot, so a search stops early.
#pragma once
#include <cstdint>

// Key and hash side by side keep a slot at 16 bytes; the constructor keeps
// the (key, element, hash) order of the fields' meaning.
struct RoomIdMapBucket {
    RoomIdMapBucket() = default;
    RoomIdMapBucket(int32_t k, void* e, uint32_t h) : key(k), hash(h), element(e) {}
    int32_t key = 0;
    uint32_t hash = 0;
    void* element = nullptr;
};
static_assert(sizeof(RoomIdMapBucket) == 16, "a slot is 16 bytes");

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
    // Empty again at the same capacity (128 when it had none).
    void Reset();

    // The slot holding the key, or -1.
    int32_t FindIndex(int32_t key) const;
    void* Find(int32_t key) const;
    // Stores or replaces the key's value; grows first when the entry count
    // exceeds the threshold.
    void Insert(int32_t key, void* value);
    // Removing an absent key does nothing.
    void Remove(int32_t key);

    // (key + 1) in 31 bits, taken unsigned so that no key overflows; the one
    // key hashing to 0 is moved to another non-zero hash, since 0 marks an
    // empty slot. Keys still compare in full, so sharing a hash is harmless.
    static uint32_t HashOf(int32_t key)
    {
        const uint32_t h = (uint32_t(key) + 1u) & 0x7FFFFFFFu;
        return h == 0 ? 0x7FFFFFFFu : h;
    }

private:
    void Grow();
    uint32_t DistanceAt(uint32_t slot) const
    {
        return (slot + uint32_t(capacity) - (buckets[slot].hash & uint32_t(mask))) & uint32_t(mask);
    }
};

// Instance id to its layer element.
struct InstanceElementMap : RoomIdMap {};

// The contacts recorded while the world steps, one entry per fixture pair,
// popped after the sub-steps to run the collision events.
#pragma once
#include <box2d/b2_collision.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class b2Fixture;

constexpr int32_t PHYSICS_MAX_MANIFOLDS = 8;

struct PhysicsWorldManifold {
    float normal[2];
    float points[2][2];
};

struct PhysicsContactEntry {
    int32_t manifoldCount = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2Manifold manifolds[PHYSICS_MAX_MANIFOLDS];
    PhysicsWorldManifold worldManifolds[PHYSICS_MAX_MANIFOLDS];
};

// The unordered pair of fixtures an entry is kept under.
struct PhysicsFixturePair {
    const b2Fixture* low;
    const b2Fixture* high;
    PhysicsFixturePair(const b2Fixture* a, const b2Fixture* b) : low(a < b ? a : b), high(a < b ? b : a) {}
    bool operator==(const PhysicsFixturePair& o) const { return low == o.low && high == o.high; }
};
struct PhysicsFixturePairHash {
    size_t operator()(const PhysicsFixturePair& p) const
    {
        return std::hash<const void*>()(p.low) * 31 + std::hash<const void*>()(p.high);
    }
};

// Created with 10 zeroed entries; grows by 10 when an entry is pushed onto
// a full stack; reused from frame to frame. The entries of a frame are found
// by their pair in constant time, so a frame of n contacts costs n.
struct PhysicsContactStack {
    PhysicsContactStack() : entries(10) {}
    std::vector<PhysicsContactEntry> entries;
    int32_t count = 0;
    std::unordered_map<PhysicsFixturePair, int32_t, PhysicsFixturePairHash> index;
    // The entry whose events are running, copied off the stack.
    PhysicsContactEntry current;

    PhysicsContactEntry& Push()
    {
        if (count == int32_t(entries.size())) entries.resize(entries.size() + 10);
        // Only the head of a reused entry is reset; its manifolds are
        // written as they are appended.
        PhysicsContactEntry& e = entries[size_t(count++)];
        e.manifoldCount = 0;
        e.fixtureA = e.fixtureB = nullptr;
        return e;
    }
};

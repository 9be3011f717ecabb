// The contacts recorded while the world steps, one entry per fixture pair,
// popped after the sub-steps to run the collision events.
#pragma once
#include <box2d/b2_collision.h>

#include <cstdint>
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

// Created with 10 zeroed entries; grows by 10 when an entry is pushed onto
// a full stack; reused from frame to frame.
struct PhysicsContactStack {
    PhysicsContactStack() : entries(10) {}
    std::vector<PhysicsContactEntry> entries;
    int32_t count = 0;
    // The entry whose events are running, copied off the stack.
    PhysicsContactEntry current;

    PhysicsContactEntry& Push()
    {
        if (count == int32_t(entries.size())) entries.resize(entries.size() + 10);
        entries[size_t(count)] = PhysicsContactEntry{};
        return entries[size_t(count++)];
    }
};

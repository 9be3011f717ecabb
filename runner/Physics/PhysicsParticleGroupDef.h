// The particle-group definition that physics_particle_group_begin fills and
// physics_particle_group_end uses; kept (shape too) until replaced.
#pragma once
#include <cstdint>
#include <vector>

enum PhysicsGroupShape : int32_t { GROUP_SHAPE_NONE = 0, GROUP_SHAPE_CIRCLE = 1, GROUP_SHAPE_POLYGON = 2 };

struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    float x = 0, y = 0;  // metres
    float angle = 0;     // radians
    float vx = 0, vy = 0;
    float angularVelocity = 0;
    uint8_t colour[4] = {0, 0, 0, 0};
    float strength = 1.0f;
    int32_t shape = GROUP_SHAPE_NONE;
    float radius = 0;                 // circle
    std::vector<float> vertices;      // polygon: x, y pairs in metres, at most 8 points
    bool destroyAutomatically = true;
    int32_t userData = 0;
};

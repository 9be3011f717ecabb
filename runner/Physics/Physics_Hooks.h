// What the physics scene needs of the game model above it: instances are
// only passed through here, and Main installs these at start-up.
#pragma once
#include <cstdint>
#include <vector>

class CInstance;
class CPhysicsScene;

struct PhysicsHooks {
    // Writes a body's place onto its instance: x and y directly, image_angle
    // through its setter, bounding box dirty and the tree refresh queued.
    void (*placeInstance)(CInstance* instance, float x, float y, float imageAngle) = nullptr;
    // Runs self's collision event with other's object, other as other.
    void (*collisionEvent)(CInstance* self, CInstance* other) = nullptr;
    // Advances the current room's instances on paths by one step; static and
    // kinematic path followers move their bodies.
    void (*followPaths)(CPhysicsScene* scene) = nullptr;
    // The partners of an object in the collision pair list (not -1).
    void (*collisionPartners)(int32_t object, std::vector<int32_t>* out) = nullptr;
    // The parent of an object when it names an existing object, else -1.
    int32_t (*parentOf)(int32_t object) = nullptr;
    const char* (*objectName)(int32_t object) = nullptr;
    // The instance lets go of its body (the scene that owns it is going).
    void (*detachBody)(CInstance* instance) = nullptr;
};

void Physics_SetHooks(const PhysicsHooks& hooks);
const PhysicsHooks& Physics_GetHooks();

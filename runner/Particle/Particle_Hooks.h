// What the particle module needs to know of the room and the frame rate,
// answered by the modules above it through a hook Main installs.
#pragma once
#include <cstdint>

struct ParticleRoomInfo {
    int32_t width = 640, height = 480;
    int32_t speed = 30;        // the room's steps per second
    double gameSpeed = 0;      // the game speed of newer-format games
    int32_t framesCounted = 0; // frames counted in the last second
};

void Particle_SetRoomInfoHook(ParticleRoomInfo (*hook)());
ParticleRoomInfo Particle_RoomInfo();

// In newer-format games every system is an element on a layer of the
// running room; the room module keeps those elements. Without a room every
// answer is false or -1 and nothing is placed.
struct ParticleLayerHooks {
    // Whether the room the layer builtins act on holds that layer.
    bool (*targetHoldsLayer)(int32_t layer);
    // Whether that room is the running one.
    bool (*targetIsCurrent)();
    // A new element for the system on that layer of the running room: its
    // element id, or -1 when the room lacks the layer or it cannot be placed
    // (nothing is left behind then). *depth receives the layer's depth.
    int32_t (*addOnLayer)(int32_t system, int32_t layer, int32_t* depth);
    // A new element for the system on the running room's layer at that
    // depth, a depth-managed one made when none is there; -1 without a room.
    int32_t (*addAtDepth)(int32_t system, int32_t depth);
    // Takes the element out of the running room; a depth-managed layer it
    // leaves empty goes too. An unknown id does nothing.
    void (*remove)(int32_t element);
};

// Null members fall back to the no-room answers.
void Particle_SetLayerHooks(const ParticleLayerHooks& hooks);
const ParticleLayerHooks& Particle_LayerHooks();

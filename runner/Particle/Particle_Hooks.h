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

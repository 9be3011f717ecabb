// The current room's physics world as a script makes it.
#pragma once
#include <cstdint>

// Makes the current room's physics world, or gives the one it has the new
// ratio (metres a pixel) and step rate; nothing without a current room.
void Room_CreatePhysicsWorld(float ratio, int32_t stepRate);

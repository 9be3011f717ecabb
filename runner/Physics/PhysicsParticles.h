// Particle operations of the scene that cross into buffers and drawing.
#pragma once
#include <cstdint>

class CPhysicsScene;
class IBuffer;

// Writes the data of particles first .. end-1 by the data flags (1 flags,
// 2 position, 4 velocity, 8 colour, 16 category) at the buffer's position,
// which is then set back. Nothing outside 0 <= first < count, first <= end <= count.
void PhysicsParticles_WriteData(CPhysicsScene* scene, IBuffer* buffer, uint32_t dataFlags, int32_t first,
                                int32_t end);
// Draws the selected particles with a sprite frame; the ext form with scale,
// angle (radians), colour and alpha.
void PhysicsParticles_Draw(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame);
void PhysicsParticles_DrawExt(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite,
                              int32_t frame, float xScale, float yScale, float angle, uint32_t colour, float alpha);

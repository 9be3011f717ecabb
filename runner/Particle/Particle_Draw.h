// Drawing of particle systems: sprites, embedded shape images, or the
// built-in shape textures written straight into the vertex batch.
#pragma once
#include <cstdint>

// All its particles in its draw order; nothing for an invalid id.
void ParticleSystem_Draw(int32_t system);
// From the first index, moving by step, until the end index.
void ParticleSystem_DrawRange(int32_t system, int32_t first, int32_t end, int32_t step);

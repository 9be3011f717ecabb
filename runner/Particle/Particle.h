// Particle systems, types and their shape textures.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Particle_Init();
void Particle_CreateTextures();
void Particle_Shutdown();

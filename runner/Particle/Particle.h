// Particle systems, types and their shape textures.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Particle_Init();
void Particle_CreateTextures();
void Particle_Shutdown();

// Particle shape images made from the embedded images.
void Particle_LoadShapeImages();

// Room and step hooks of the particle systems.
void ParticleSystem_UpdateAll();
void Particle_RoomStart();
void Particle_RoomEnd();
// The two built-in effect systems are emptied at every room start.
void Effect_ClearBuiltinSystems();

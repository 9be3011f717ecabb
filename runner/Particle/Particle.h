// Particle systems, types and their shape textures.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Particle_Init();
// Start-up: the shape textures may be made from now on (each when first
// drawn).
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

// Depth queries of the legacy room draw, which merges automatically drawn
// systems with instances and tiles by depth.
// The greatest depth among automatically drawn systems; -1e9 when none.
double ParticleSystem_MaxDrawDepth();
// The greatest depth below the given one; -1e9 when none.
double ParticleSystem_NextDrawDepth(double depth);
// Draws every automatically drawn system within 0.01 of the depth.
void ParticleSystem_DrawAtDepth(double depth);
// Draws the system when it exists and draws automatically.
void ParticleSystem_DrawIfAuto(int32_t id);

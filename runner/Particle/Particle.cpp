#include "Particle/Particle.h"

void Particle_Init() {}
void Particle_CreateTextures() {}
void Particle_Shutdown() {}

void Particle_LoadShapeImages()
{
}

void ParticleSystem_UpdateAll() {}

void Particle_RoomStart() {}

void Particle_RoomEnd() {}

void Effect_ClearBuiltinSystems() {}

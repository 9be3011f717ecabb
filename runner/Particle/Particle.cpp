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

double ParticleSystem_MaxDrawDepth() { return -1e9; }
double ParticleSystem_NextDrawDepth(double) { return -1e9; }
void ParticleSystem_DrawAtDepth(double) {}
void ParticleSystem_DrawIfAuto(int32_t) {}

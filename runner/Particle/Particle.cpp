#include "Particle/Particle.h"

void Particle_Init() {}
void Particle_CreateTextures() {}
void Particle_Shutdown() {}

void Particle_LoadShapeImages()
{
}

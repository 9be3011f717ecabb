/*
 * Carries start-up, shutdown and room changes to the particle types, systems, effects and shapes
 * by calling their own functions in order.
 */
#include "Particle/Particle.h"

#include "Particle/Effect.h"
#include "Particle/Particle_Shape.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

void Particle_Init()
{
    ParticleType_DestroyAll();
    ParticleSystem_DestroyAll();
    Effect_Reset();
}

void Particle_Shutdown()
{
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        ParticleSystem_ClearParticles(i);
        ParticleEmitter_DestroyAll(i);
    }
    ParticleType_DestroyAll();
    ParticleSystem_DestroyAll();
    // The effects remember ids that the two calls above have just made stale.
    Effect_Reset();
    Particle_FreeShapeTextures();
}

void Particle_RoomStart()
{
    ParticleSystem_AttachAllToLayers();
}

void Particle_RoomEnd()
{
    ParticleSystem_RoomEnd();
}

void Effect_ClearBuiltinSystems()
{
    Effect_Clear();
}

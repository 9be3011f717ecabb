/*
 * Maps the slot numbers used by particle actions to the ids of real types and emitters, all
 * belonging to one shared system. Nearly every entry point calls System() first, so even a call
 * with a bad slot creates the system. Type settings go through ActionParticles_TypeOf, which fills
 * an empty slot, while bursts, streams and secondary types only read type slots and pass on -1 for
 * an empty one. Emitters are made by ActionParticles_EmitterCreate alone.
 */
#include "Particle/ActionParticle_Script.h"

#include "Debug/Error_Report.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

namespace {

constexpr int32_t kSlots = 16;

// The actions' system (-1 until made) and their type and emitter slots (-1
// for an empty one).
struct ActionParticles_State {
    int32_t system = -1;
    // These arrays have no initialiser and start as zeros, and 0 does not mean empty.
    // ActionParticles_Reset therefore has to run before the first use of a slot.
    int32_t types[kSlots];
    int32_t emitters[kSlots];
};
ActionParticles_State s_actions;

// Forgets the ids only; no destroy call goes to the particle module.
void ClearSlots()
{
    for (int32_t i = 0; i < kSlots; ++i) s_actions.types[i] = s_actions.emitters[i] = -1;
}

// The system, made on first use.
int32_t System()
{
    // The stored id is not checked against the live systems, so destruction belongs in
    // ActionParticles_DestroySystem, which puts the -1 back.
    if (s_actions.system == -1) s_actions.system = ParticleSystem_Create(-1, true);
    return s_actions.system;
}

bool InRange(int32_t slot)
{
    return slot >= 0 && slot < kSlots;
}

// The type stored in a slot, without making it.
int32_t StoredType(int32_t slot)
{
    return InRange(slot) ? s_actions.types[slot] : -1;
}

// A slot out of range and an empty one both give -1, so callers need a single test for the two.
int32_t Emitter(int32_t slot)
{
    return InRange(slot) ? s_actions.emitters[slot] : -1;
}

} // namespace

void ActionParticles_Reset()
{
    s_actions.system = -1;
    ClearSlots();
}

// Asking for slot 3 twice gives the same id, since the first call stores it. Slot 16 gives -1, but
// the system has been made by then.
int32_t ActionParticles_TypeOf(int32_t slot)
{
    System();
    if (!InRange(slot)) return -1;
    if (s_actions.types[slot] == -1) s_actions.types[slot] = ParticleType_Create();
    return s_actions.types[slot];
}

bool ActionParticles_EmitterSlot(int32_t slot)
{
    System();
    return InRange(slot);
}

// Slot 20 gets the same report as an empty slot 5, because Emitter() answers -1 for both.
bool ActionParticles_EmitterMade(int32_t slot)
{
    System();
    if (Emitter(slot) != -1) return true;
    Error_ReportRuntime("The particle emitter must first be created.", false);
    return false;
}

// An existing system is reused, so its id stays the same; only its depth, particles and slots
// start afresh.
void ActionParticles_CreateSystem(float depth)
{
    const int32_t system = System();
    ParticleSystem_ClearParticles(system);
    ParticleSystem_SetDepth(system, depth);
    ClearSlots();
}

// Reads the id directly, since System() would create a system only to destroy it.
void ActionParticles_DestroySystem()
{
    if (s_actions.system != -1) ParticleSystem_Destroy(s_actions.system);
    s_actions.system = -1;
}

void ActionParticles_ClearSystem()
{
    ParticleSystem_ClearParticles(System());
}

void ActionParticles_TypeCreateOld(int32_t slot, int32_t shape, float sizeMin, float sizeMax, int32_t colour1,
                                   int32_t colour2)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    // A negative type stands for a slot outside the range, and the setters below must not receive
    // it.
    if (type < 0) return;
    ParticleType_SetShape(type, shape);
    // The size increment is fixed at 0 here, whereas ActionParticles_TypeCreate takes one from the
    // caller.
    ParticleType_SetSize(type, sizeMin, sizeMax, 0, 0);
    ParticleType_SetColourMix(type, colour1, colour2);
}

void ActionParticles_TypeCreate(int32_t slot, int32_t shape, int32_t sprite, float sizeMin, float sizeMax,
                                float sizeIncrement)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type < 0) return;
    ParticleType_SetShape(type, shape);
    ParticleType_SetSprite(type, sprite, true, false, false);
    ParticleType_SetSize(type, sizeMin, sizeMax, sizeIncrement, 0);
}

void ActionParticles_TypeColour(int32_t slot, bool mixed, int32_t colour1, int32_t colour2, float alpha1,
                                float alpha2)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type < 0) return;
    if (mixed) ParticleType_SetColourMix(type, colour1, colour2);
    else ParticleType_SetColour2(type, colour1, colour2);
    ParticleType_SetAlpha2(type, alpha1, alpha2);
}

void ActionParticles_TypeLife(int32_t slot, int32_t min, int32_t max)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type >= 0) ParticleType_SetLife(type, min, max);
}

void ActionParticles_TypeSpeed(int32_t slot, float min, float max, float directionMin, float directionMax,
                               float friction)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type < 0) return;
    // The action gives friction as a positive slowdown, but the type takes a speed increment,
    // hence the sign change: friction 0.1 becomes -0.1.
    ParticleType_SetSpeed(type, min, max, -friction, 0);
    ParticleType_SetDirection(type, directionMin, directionMax, 0, 0);
}

void ActionParticles_TypeGravity(int32_t slot, float amount, float direction)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type >= 0) ParticleType_SetGravity(type, amount, direction);
}

// The slot's own type is made if needed, but the two others are read as they stand now. A step or
// death slot filled later is not picked up until this runs again.
void ActionParticles_TypeSecondary(int32_t slot, int32_t stepSlot, int32_t stepCount, int32_t deathSlot,
                                   int32_t deathCount)
{
    const int32_t type = ActionParticles_TypeOf(slot);
    if (type < 0) return;
    ParticleType_SetStep(type, stepCount, StoredType(stepSlot));
    ParticleType_SetDeath(type, deathCount, StoredType(deathSlot));
}

void ActionParticles_EmitterCreate(int32_t slot, int32_t shape, float xMin, float xMax, float yMin, float yMax)
{
    const int32_t system = System();
    if (!InRange(slot)) return;
    // A filled slot keeps its emitter and only gets the new region, so repeated calls do not pile
    // up emitters.
    if (s_actions.emitters[slot] == -1) s_actions.emitters[slot] = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, s_actions.emitters[slot], xMin, xMax, yMin, yMax, shape, 0);
}

void ActionParticles_EmitterDestroy(int32_t slot)
{
    const int32_t system = System();
    // This test also rejects slots out of range, which makes the direct array access below valid.
    if (Emitter(slot) == -1) return;
    ParticleEmitter_Destroy(system, s_actions.emitters[slot]);
    s_actions.emitters[slot] = -1;
}

// The emitter check comes first and has already made the system, so System() here just returns its
// id. An empty type slot is not reported but handed on as -1.
void ActionParticles_Burst(int32_t slot, int32_t typeSlot, int32_t count)
{
    if (ActionParticles_EmitterMade(slot))
        ParticleEmitter_Burst(System(), Emitter(slot), StoredType(typeSlot), count);
}

void ActionParticles_Stream(int32_t slot, int32_t typeSlot, int32_t count)
{
    if (ActionParticles_EmitterMade(slot))
        ParticleEmitter_SetStream(System(), Emitter(slot), StoredType(typeSlot), count);
}

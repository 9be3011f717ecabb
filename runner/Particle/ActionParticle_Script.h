// The particle actions' own system: one particle system, made on first use,
// with 16 type slots and 16 emitter slots that the actions name by number.
// A slot outside 0-15 is ignored; an empty emitter slot is reported when an
// action bursts or streams from it.
#pragma once
#include <cstdint>

// Forgets the system and empties every slot (at registration).
void ActionParticles_Reset();

// The type of a slot, made when empty, after making the system; -1 for a
// slot outside the 16.
int32_t ActionParticles_TypeOf(int32_t slot);
// Makes the system; whether the slot is one of the 16.
bool ActionParticles_EmitterSlot(int32_t slot);
// Makes the system; whether the slot holds an emitter, else reports it.
bool ActionParticles_EmitterMade(int32_t slot);

// The system: made (or kept) at a depth with its particles and slots
// cleared, destroyed, or its particles cleared.
void ActionParticles_CreateSystem(float depth);
void ActionParticles_DestroySystem();
void ActionParticles_ClearSystem();

// A type slot's settings; each makes the type first.
void ActionParticles_TypeCreateOld(int32_t slot, int32_t shape, float sizeMin, float sizeMax, int32_t colour1,
                                   int32_t colour2);
void ActionParticles_TypeCreate(int32_t slot, int32_t shape, int32_t sprite, float sizeMin, float sizeMax,
                                float sizeIncrement);
void ActionParticles_TypeColour(int32_t slot, bool mixed, int32_t colour1, int32_t colour2, float alpha1,
                                float alpha2);
void ActionParticles_TypeLife(int32_t slot, int32_t min, int32_t max);
void ActionParticles_TypeSpeed(int32_t slot, float min, float max, float directionMin, float directionMax,
                               float friction);
void ActionParticles_TypeGravity(int32_t slot, float amount, float direction);
// The types (by slot, not made when empty) made on each step and at death.
void ActionParticles_TypeSecondary(int32_t slot, int32_t stepSlot, int32_t stepCount, int32_t deathSlot,
                                   int32_t deathCount);

// The emitter of a slot (made when empty) over a region, or destroyed.
void ActionParticles_EmitterCreate(int32_t slot, int32_t shape, float xMin, float xMax, float yMin, float yMax);
void ActionParticles_EmitterDestroy(int32_t slot);
// Particles of a type slot from a slot's emitter, once or every step.
void ActionParticles_Burst(int32_t slot, int32_t typeSlot, int32_t count);
void ActionParticles_Stream(int32_t slot, int32_t typeSlot, int32_t count);

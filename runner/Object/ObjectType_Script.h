// Object definitions read and changed by script: sprite, mask, depth, flags,
// parents and events. A definition that does not exist answers -1 for an
// index and false for a flag, and changes nothing.
#pragma once
#include <cstdint>

int32_t ObjectScript_GetSprite(int32_t object);
int32_t ObjectScript_GetMask(int32_t object);
int32_t ObjectScript_GetParent(int32_t object);
int32_t ObjectScript_GetDepth(int32_t object);
bool ObjectScript_IsSolid(int32_t object);
bool ObjectScript_IsVisible(int32_t object);
bool ObjectScript_IsPersistent(int32_t object);
bool ObjectScript_UsesPhysics(int32_t object);
bool ObjectScript_IsAncestor(int32_t object, int32_t ancestor);

void ObjectScript_SetSprite(int32_t object, int32_t sprite);
void ObjectScript_SetMask(int32_t object, int32_t mask);
void ObjectScript_SetDepth(int32_t object, int32_t depth);
void ObjectScript_SetSolid(int32_t object, bool on);
void ObjectScript_SetVisible(int32_t object, bool on);
void ObjectScript_SetPersistent(int32_t object, bool on);
void ObjectScript_SetCollisions(int32_t object, bool on);
// A negative parent clears it; a missing parent or a cycle is reported and
// changes nothing; a definition cannot be its own parent.
void ObjectScript_SetParent(int32_t object, int32_t parent);

// Empties an event; the event keeps its code, only the object lists are
// rebuilt. An event a definition cannot hold is simply absent.
void ObjectScript_ClearEvent(int32_t object, int32_t type, int32_t subtype);
// Adding events by script is not supported: a notice only.
void ObjectScript_EventAddDeprecated();

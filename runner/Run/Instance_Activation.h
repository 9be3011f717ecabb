// Deactivating and activating the current room's instances: all of them, a
// target (-1 and -2 naming self and other), or those inside or outside a
// region given by its top left corner and size. Changing one instance sets
// its flag and queues it; the room moves it between its lists at the next
// phase boundary, so both room lists are walked. With notme, the calling
// instance stays active.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;

void Instance_DeactivateAll(CInstance* self, bool notme);
void Instance_DeactivateTarget(CInstance* self, CInstance* other, int32_t target);
// Inside: the instances whose box meets the region, else those whose box
// lies outside it.
void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notme);
void Instance_ActivateAll();
void Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target);
// An instance without a sprite or mask is placed by its position.
void Instance_ActivateRegion(float left, float top, float width, float height, bool inside);
// The region form with a keep list (activated when deactivated, never
// deactivated) and a drop list (deactivated wherever it is): the first row
// of an array of object indices and instance ids; anything else is an empty
// list.
void Instance_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height, bool inside,
                                      bool notme, const RValue* keep, const RValue* drop);

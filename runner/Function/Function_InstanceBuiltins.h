// The instance and collision builtins: finding, counting, creating, copying,
// changing, destroying, deactivating and activating instances, and asking
// which instance covers a point, rectangle, ellipse, circle or line.
#pragma once
#include <cstdint>

#include "Function/Function_Builtin.h"

// Registers collision_point ... instance_deactivate_region_special in table
// order; instance_create only for archives of the older format.
void Function_Instance_RegisterInstanceBuiltins();

// Entry points of compiled scripts, with the builtins' rules.
bool Instance_Exists(CInstance* self, CInstance* other, int32_t target);
int32_t Instance_CountTarget(CInstance* self, CInstance* other, int32_t target);
// The new instance's id, -1 when the object does not exist.
int32_t Instance_CreateAt(float x, float y, int32_t objectIndex);
// Target: the first argument or self; run events: the second (as a bool)
// or true.
void instance_destroy_direct(CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The (de)activation builtins.
FUNCTION_BUILTIN(F_InstanceDeactivateAll);
FUNCTION_BUILTIN(F_InstanceDeactivateObject);
FUNCTION_BUILTIN(F_InstanceDeactivateRegion);
FUNCTION_BUILTIN(F_InstanceActivateAll);
FUNCTION_BUILTIN(F_InstanceActivateObject);
FUNCTION_BUILTIN(F_InstanceActivateRegion);
FUNCTION_BUILTIN(F_InstanceDeactivateRegionSpecial);

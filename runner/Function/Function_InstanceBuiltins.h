// The instance and collision builtins: finding, counting, creating, copying,
// changing, destroying, deactivating and activating instances, and asking
// which instance covers a point, rectangle, ellipse, circle or line
// (Bind_Instance).
#pragma once

// Registers collision_point ... instance_deactivate_region_special in table
// order; instance_create only for archives of the older format.
void Function_Instance_RegisterInstanceBuiltins();

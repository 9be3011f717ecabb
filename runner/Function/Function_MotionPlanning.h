// The motion-planning builtins: linear and potential-field steps and paths,
// their settings, and the planning grids.
#pragma once

// Registers mp_linear_step ... mp_grid_to_ds_grid in table order.
void Function_MotionPlanning_RegisterBuiltins();

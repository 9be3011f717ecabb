// The motion and placement builtins: random placement, grid snapping,
// free-place tests, contact and outside walks, bouncing, wrapping, motion
// vectors, distances, and starting or ending a path (Bind_Motion).
#pragma once

// Registers move_random ... path_end in table order, then the planning builtins.
void Function_Motion_RegisterBuiltins();

// The prepare steps after loading: extensions, constants, scripts,
// timelines, objects, rooms and sounds.
#pragma once

// False when a step failed (after its message box).
bool Run_PrepareResources();

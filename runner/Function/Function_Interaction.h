// The legacy joystick builtins, registered by Interaction_RegisterBuiltins
// (Bind_Interaction.cpp) at their place among its rows, in older-format
// games only.
#pragma once

void Interaction_RegisterJoysticks();

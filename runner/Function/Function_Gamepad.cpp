#include "Function/Function_Groups.h"

// The gamepad builtins are registered here.
void Gamepad_RegisterBuiltins() {}

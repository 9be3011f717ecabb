#include "Function/Function_Groups.h"

// The touch-gesture builtins are registered here.
void Gesture_RegisterBuiltins() {}

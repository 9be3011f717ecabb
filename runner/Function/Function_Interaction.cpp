#include "Function/Function_Groups.h"

// The interaction builtins are registered here.
void Interaction_RegisterBuiltins() {}

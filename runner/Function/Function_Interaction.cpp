#include "Code/Builtin_Groups.h"

// The interaction builtins are registered here.
void Interaction_RegisterBuiltins() {}

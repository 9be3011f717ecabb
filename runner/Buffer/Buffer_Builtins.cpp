#include "Code/Builtin_Groups.h"

// The buffer builtins are registered here.
void Buffer_RegisterBuiltins() {}

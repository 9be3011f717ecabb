#include "Code/Builtin_Groups.h"

// The Steam builtins are registered here.
void Steam_RegisterBuiltins() {}

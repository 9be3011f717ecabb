#include "Function/Function_Groups.h"

// The Steam builtins are registered here.
void Steam_RegisterBuiltins() {}

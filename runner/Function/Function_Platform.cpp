#include "Function/Function_Groups.h"

// The platform builtins are registered here.
void Platform_RegisterBuiltins() {}

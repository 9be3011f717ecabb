#include "Function/Function_Groups.h"

// The platform builtins are registered here.
void Platform_RegisterBuiltins() {}

#include "Function/Function_Platform.h"

void Platform_Step() {}

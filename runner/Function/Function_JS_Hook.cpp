#include "Function/Function_Groups.h"

// The object-model hook builtins are registered here.
void JS_RegisterHookBuiltins() {}

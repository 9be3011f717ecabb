#include "Function/Function_Groups.h"

// The shader builtins are registered here.
void Shader_RegisterBuiltins() {}

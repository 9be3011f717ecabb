#include "Function/Function_Groups.h"

// The vertex-format builtins are registered here.
void VertexFormat_RegisterBuiltins() {}

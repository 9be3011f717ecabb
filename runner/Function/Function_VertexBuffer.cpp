#include "Function/Function_Groups.h"

// The vertex-buffer builtins are registered here.
void VertexBuffer_RegisterBuiltins() {}

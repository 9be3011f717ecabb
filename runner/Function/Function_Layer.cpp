#include "Function/Function_Groups.h"

// The layer, tile and tilemap builtins are registered here.
void Layer_RegisterBuiltins() {}

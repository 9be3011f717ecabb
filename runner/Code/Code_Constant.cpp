/*
 * Both steps do nothing, so calling them has no effect.
 */
#include "Code/Code_Constant.h"

void Constant_RegisterBuiltins() {}
void Constant_FreeAll() {}

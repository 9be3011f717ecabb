// Named constants.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Constant_RegisterBuiltins();
void Constant_FreeAll();

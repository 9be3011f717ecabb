// The built-in variable table and the global-scope flags.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Variable_InitBuiltins();
void Variable_FreeBuiltins();
void Variable_ResetGlobalFlags();
void Code_Variable_Free();

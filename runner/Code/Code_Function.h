// The builtin function table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Code_Function_Free();

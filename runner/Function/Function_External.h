// The builtins that define and call functions of shared libraries.
#pragma once

// Registers external_define, external_call, external_free and the numbered
// forms, in that order, unless DLL calls are off for this run.
void Function_External_Register();

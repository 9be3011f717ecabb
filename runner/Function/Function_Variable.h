// Builtins that reach script globals by name.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_VariableGlobalExists);
FUNCTION_BUILTIN(F_VariableGlobalGet);
FUNCTION_BUILTIN(F_VariableGlobalSet);

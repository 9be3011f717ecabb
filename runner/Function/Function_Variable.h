// Builtins that reach script globals and instance variables by name.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_VariableGlobalExists);
FUNCTION_BUILTIN(F_VariableGlobalGet);
FUNCTION_BUILTIN(F_VariableGlobalSet);
FUNCTION_BUILTIN(F_VariableInstanceExists);
FUNCTION_BUILTIN(F_VariableInstanceGet);
FUNCTION_BUILTIN(F_VariableInstanceSet);
FUNCTION_BUILTIN(F_VariableInstanceGetNames);

// The conversions to a bool, an int64 and a pointer (the type tests and real
// are rows in Bind_Math.cpp over Code/Value_TypeTests).
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_Bool);
FUNCTION_BUILTIN(F_Int64);
FUNCTION_BUILTIN(F_Ptr);

// The conversions to an int64 and a pointer (the type tests, real and bool
// are rows in Bind_Math.cpp over Code/Value_TypeTests).
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_Int64);
FUNCTION_BUILTIN(F_Ptr);

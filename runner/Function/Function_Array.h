// Builtins that read, write, compare, create and copy arrays outside the
// array syntax. Writes go into the record the argument refers to, shared or
// not, so every value sharing it sees them.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_ArrayHeight2D);
FUNCTION_BUILTIN(F_ArrayGet);
FUNCTION_BUILTIN(F_ArraySet);
FUNCTION_BUILTIN(F_ArraySetPre);
FUNCTION_BUILTIN(F_ArraySetPost);
FUNCTION_BUILTIN(F_ArrayGet2D);
FUNCTION_BUILTIN(F_ArraySet2D);
FUNCTION_BUILTIN(F_ArraySet2DPre);
FUNCTION_BUILTIN(F_ArraySet2DPost);
FUNCTION_BUILTIN(F_ArrayEquals);
FUNCTION_BUILTIN(F_ArrayCreate);
FUNCTION_BUILTIN(F_ArrayCopy);

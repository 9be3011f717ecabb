#include "Function/Function_Types.h"

#include "Code/ValueConvert.h"

// The conversions that answer a value of their own kind (a bool, an int64, a
// pointer) stay hand-written: a declaration row answers only a number or
// text.

FUNCTION_BUILTIN(F_Bool)
{
    const bool b = RValue_ToBool(&args[0]);
    RValue_Release(result);
    result->val = b ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

FUNCTION_BUILTIN(F_Int64)
{
    const int64_t v = RValue_ToInt64(&args[0]);
    RValue_Release(result);
    result->v64 = v;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

FUNCTION_BUILTIN(F_Ptr)
{
    // A pointer that owns nothing: the flags stay clear.
    const intptr_t p = RValue_ToPtr(&args[0]);
    RValue_Release(result);
    result->ptr = reinterpret_cast<void*>(p);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

#include "Function/Function_Types.h"

#include "Code/ValueConvert.h"

// Stays hand-written: it answers a value of the int64 kind, which a row cannot.
FUNCTION_BUILTIN(F_Int64)
{
    const int64_t v = RValue_ToInt64(&args[0]);
    RValue_Release(result);
    result->v64 = v;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

// Stays hand-written: it answers a value of the pointer kind, which a row cannot.
FUNCTION_BUILTIN(F_Ptr)
{
    // A pointer that owns nothing: the flags stay clear.
    const intptr_t p = RValue_ToPtr(&args[0]);
    RValue_Release(result);
    result->ptr = reinterpret_cast<void*>(p);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

#include "Function/Function_Types.h"

#include "Code/ValueConvert.h"

namespace {

// The type tests compare the whole kind word: a value carrying marks in its
// top byte is not of the plain kind.
void KindTest(RValue* result, const RValue* args, uint32_t kind)
{
    RValue_SetReal(result, args[0].kind == kind ? 1.0 : 0.0);
}

} // namespace

FUNCTION_BUILTIN(F_IsBool) { KindTest(result, args, VALUE_BOOL); }
FUNCTION_BUILTIN(F_IsReal) { KindTest(result, args, VALUE_REAL); }
FUNCTION_BUILTIN(F_IsString) { KindTest(result, args, VALUE_STRING); }
FUNCTION_BUILTIN(F_IsArray) { KindTest(result, args, VALUE_ARRAY); }
FUNCTION_BUILTIN(F_IsUndefined) { KindTest(result, args, VALUE_UNDEFINED); }
FUNCTION_BUILTIN(F_IsInt32) { KindTest(result, args, VALUE_INT32); }
FUNCTION_BUILTIN(F_IsInt64) { KindTest(result, args, VALUE_INT64); }
FUNCTION_BUILTIN(F_IsPtr) { KindTest(result, args, VALUE_PTR); }
FUNCTION_BUILTIN(F_IsVec3) { KindTest(result, args, VALUE_VEC3); }
FUNCTION_BUILTIN(F_IsVec4) { KindTest(result, args, VALUE_VEC4); }
FUNCTION_BUILTIN(F_IsMatrix) { KindTest(result, args, VALUE_VEC44); }

FUNCTION_BUILTIN(F_TypeOf)
{
    RValue_SetString(result, RValue_KindName(&args[0]));
}

FUNCTION_BUILTIN(F_Real)
{
    const double v = args[0].kind == VALUE_REAL ? args[0].val : RValue_ToReal(&args[0]);
    RValue_SetReal(result, v);
}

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

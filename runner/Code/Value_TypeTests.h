// The type tests and the number conversion the script calls on a value.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ValueConvert.h"

// Whether the value is of the kind: the whole kind word is compared, so a
// value carrying marks in its top byte is not of the plain kind.
template <uint32_t Kind>
bool Value_IsKind(const RValue* value)
{
    return value->kind == Kind;
}

// The value as a number: a number as it is, any other kind converted (an
// array's element 0 is taken for writing, as every conversion takes it).
inline double Value_AsReal(const RValue* value)
{
    return value->kind == VALUE_REAL ? value->val : RValue_ToReal(const_cast<RValue*>(value));
}

// The value as true or false, converted as every conversion does.
inline bool Value_AsBool(const RValue* value)
{
    return RValue_ToBool(const_cast<RValue*>(value));
}

// The value as a 64-bit whole number, and as a pointer owning nothing.
inline int64_t Value_AsInt64(const RValue* value)
{
    return RValue_ToInt64(const_cast<RValue*>(value));
}
inline void* Value_AsPointer(const RValue* value)
{
    return reinterpret_cast<void*>(RValue_ToPtr(const_cast<RValue*>(value)));
}

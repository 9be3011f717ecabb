// Strict equality and SameValue of the object model's values. Numbers are
// reals, int32 and int64 values, each taken by its numeric value; strict
// equality counts booleans as numbers too, so true === 1.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// False when the kinds are equal or both are numbers or bools.
bool JS_KindsDiffer(uint32_t kindA, uint32_t kindB);
bool JS_StrictEquals(const RValue* a, const RValue* b);
// Values of different kinds are never the same; NaN is not the same as NaN.
bool JS_SameValue(const RValue* a, const RValue* b);

// Reals, int32 and int64 values: the kinds that hold a number.
inline bool JS_IsNumberKind(uint32_t k)
{
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64;
}
// The numeric value of a value of one of those kinds.
inline double JS_NumberOf(const RValue* v)
{
    switch (RValue_Kind(v)) {
    case VALUE_INT32: return double(v->v32);
    case VALUE_INT64: return double(v->v64);
    default: return v->val;
    }
}

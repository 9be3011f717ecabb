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

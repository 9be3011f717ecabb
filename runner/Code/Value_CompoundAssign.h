// Compound assignments of compiled scripts: the left value is changed in
// place. A left kind without a rule is reported as a runtime error and the
// left value stays as it was.
//
// Reals and bools compute in double arithmetic and keep their kind (true + 1
// is a bool holding 2); int32 and int64 compute in wrapping two's-complement
// arithmetic. The right operand is read with the plain conversions
// (RValue_ToReal / RValue_ToInt32 / RValue_ToInt64).
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// Strings join with strings only ("unable to add a number to string").
void RValue_AddAssign(RValue* left, RValue* right);
// No strings.
void RValue_SubAssign(RValue* left, RValue* right);
// An integer left operand stays an integer only against an integer right
// operand (int32 x int64 becomes int64); otherwise it becomes a real.
void RValue_MulAssign(RValue* left, RValue* right);
// As RValue_MulAssign. Integer quotients truncate toward zero; an integer
// division by zero gives 0 and the most negative integer divided by -1 gives
// itself (wrapping), so no division traps.
void RValue_DivAssign(RValue* left, RValue* right);
// Reals and bools are truncated toward zero to 64 bits for the operation and
// turned back into a real.
void RValue_AndAssignInt(RValue* left, int32_t n);

// Integer quotients of the value operators (see RValue_DivAssign).
int32_t Int32_DivNoTrap(int32_t a, int32_t b);
int64_t Int64_DivNoTrap(int64_t a, int64_t b);

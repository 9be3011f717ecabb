// Conversions of the compiled game code. Strings are read with the plain
// decimal readers (a malformed text gives 0); an array converts its element
// 0, taken for writing (a shared array the value does not own is cloned, and
// an empty one gets element 0 as the real 0). Rejected kinds report a runtime
// error naming the wanted type, then give 0 / false.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

double RValue_ToReal(RValue* value);
// Pointer-sized: on this platform the full 64-bit address or integer.
intptr_t RValue_ToPtr(RValue* value);
int64_t RValue_ToInt64(RValue* value);
int32_t RValue_ToInt32(RValue* value);
bool RValue_ToBool(RValue* value);

// Truncation toward zero with the out-of-range results of the value layer:
// NaN and values outside the range give the most negative integer.
int32_t Real_TruncToInt32(double v);
int64_t Real_TruncToInt64(double v);

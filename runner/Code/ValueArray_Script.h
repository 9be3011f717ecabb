// The array builtins' lengths: an array value with its record, read whole;
// any other value has no rows.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// The length of the array's first row; 0 for an empty array or a non-array.
double ArrayScript_Length1D(const RValue* array);
// The length of that row; 0 outside the rows or for a non-array.
double ArrayScript_Length2D(const RValue* array, int32_t row);

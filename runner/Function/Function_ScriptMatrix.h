// Script matrices: arrays whose first row holds the 16 elements in row order.
#pragma once
#include "Code/RValue.h"

// Values in the first row, -1 when the value is not an array. Up to
// `capacity` leading elements are read into out (as floats).
int ScriptMatrix_Read(const RValue* value, float* out, int capacity);
// The result becomes a new one-row array of n reals.
void ScriptMatrix_Return(RValue* result, const float* values, int n);

// The maths builtins that read any number of arguments, and the typed entry
// points of compiled code.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Function/Function_Builtin.h"
#include "Support/Math.h"

// Entry points of compiled code; each computes what its builtin computes.
double random_direct(double x);
double random_range_direct(double a, double b);
// The modulus is computed in 32 bits; callers keep the range below 2^31.
int32_t irandom_range_direct(int32_t a, int32_t b);
double abs_direct(double x);
double sign_direct(double x);
// The cosine in double precision, snapped but not narrowed.
double cos_direct(double x);
RValue* min_direct(RValue* result, int32_t count, RValue** args);
RValue* max_direct(RValue* result, int32_t count, RValue** args);
// count must be at least 1.
RValue* choose_direct(RValue* result, int32_t count, RValue** args);

FUNCTION_BUILTIN(F_Min);
FUNCTION_BUILTIN(F_Max);
FUNCTION_BUILTIN(F_Mean);
FUNCTION_BUILTIN(F_Median);
FUNCTION_BUILTIN(F_Choose);

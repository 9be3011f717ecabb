// Math and random builtins, and their typed entry points for compiled code.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Function/Function_Builtin.h"

// Single-precision pi, widened: the degree conversions use it, never the
// double-precision constant.
constexpr double MATH_PI_SINGLE = double(3.14159265358979323846f);

// x * single-precision pi / 180, in double.
double DegToRad(double x);
// 0 when a - b is 0, -1 when it is below 0, 1 otherwise (NaN differences too).
int Math_CompareReals(double a, double b);
// A single-precision result of the trigonometric builtins: 0 when its
// magnitude is below 0.00001 (single), else the float widened.
double Math_SnapSingle(double value);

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

FUNCTION_BUILTIN(F_Random);
FUNCTION_BUILTIN(F_RandomRange);
FUNCTION_BUILTIN(F_IRandom);
FUNCTION_BUILTIN(F_IRandomRange);
FUNCTION_BUILTIN(F_RandomUseOldVersion);
FUNCTION_BUILTIN(F_RandomSetSeed);
FUNCTION_BUILTIN(F_RandomGetSeed);
FUNCTION_BUILTIN(F_Randomize);
FUNCTION_BUILTIN(F_Abs);
FUNCTION_BUILTIN(F_Round);
FUNCTION_BUILTIN(F_Floor);
FUNCTION_BUILTIN(F_Ceil);
FUNCTION_BUILTIN(F_Sign);
FUNCTION_BUILTIN(F_Frac);
FUNCTION_BUILTIN(F_Sqrt);
FUNCTION_BUILTIN(F_Sqr);
FUNCTION_BUILTIN(F_Exp);
FUNCTION_BUILTIN(F_Ln);
FUNCTION_BUILTIN(F_Log2);
FUNCTION_BUILTIN(F_Log10);
FUNCTION_BUILTIN(F_Sin);
FUNCTION_BUILTIN(F_Cos);
FUNCTION_BUILTIN(F_Tan);
FUNCTION_BUILTIN(F_ArcSin);
FUNCTION_BUILTIN(F_ArcCos);
FUNCTION_BUILTIN(F_ArcTan);
FUNCTION_BUILTIN(F_ArcTan2);
FUNCTION_BUILTIN(F_DSin);
FUNCTION_BUILTIN(F_DCos);
FUNCTION_BUILTIN(F_DTan);
FUNCTION_BUILTIN(F_DArcSin);
FUNCTION_BUILTIN(F_DArcCos);
FUNCTION_BUILTIN(F_DArcTan);
FUNCTION_BUILTIN(F_DArcTan2);
FUNCTION_BUILTIN(F_DegToRad);
FUNCTION_BUILTIN(F_RadToDeg);
FUNCTION_BUILTIN(F_Power);
FUNCTION_BUILTIN(F_LogN);
FUNCTION_BUILTIN(F_Min);
FUNCTION_BUILTIN(F_Max);
FUNCTION_BUILTIN(F_Mean);
FUNCTION_BUILTIN(F_Median);
FUNCTION_BUILTIN(F_Choose);
FUNCTION_BUILTIN(F_Clamp);
FUNCTION_BUILTIN(F_Lerp);
FUNCTION_BUILTIN(F_MathSetEpsilon);
FUNCTION_BUILTIN(F_MathGetEpsilon);

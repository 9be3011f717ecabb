// The number functions of the maths builtins. The trigonometric ones work at
// single precision, as the builtins always have: the argument is narrowed,
// the result narrowed again and snapped to 0 below 0.00001.
#pragma once

// Single-precision pi, widened: the degree conversions use it, never the
// double-precision constant.
constexpr double MATH_PI_SINGLE = double(3.14159265358979323846f);

// x * single-precision pi / 180, in double.
double DegToRad(double x);
// x * 180 / single-precision pi, in double.
double Math_RadToDeg(double x);
// 0 when a - b is 0, -1 when it is below 0, 1 otherwise (NaN differences too).
int Math_CompareReals(double a, double b);
// A single-precision result of the trigonometric builtins: 0 when its
// magnitude is below 0.00001 (single), else the float widened.
double Math_SnapSingle(double value);

double Math_Abs(double x);
// To the nearest integer, ties to even, as a 32-bit integer: out of range or
// NaN gives the most negative one.
double Math_Round(double x);
double Math_Floor(double x);
double Math_Ceil(double x);
// 1, 0 or -1; NaN gives -1.
double Math_Sign(double x);
// The part after the point, with the sign of x.
double Math_Frac(double x);
// Below 0 (or NaN) a runtime error is reported and the answer is 0.
double Math_Sqrt(double x);
double Math_Sqr(double x);
double Math_Exp(double x);
double Math_Ln(double x);
double Math_Log2(double x);
double Math_Log10(double x);
// log(x) / log(n).
double Math_LogN(double n, double x);
double Math_Power(double x, double n);
// v raised to lo, then lowered to hi (hi wins when lo > hi).
double Math_Clamp(double v, double lo, double hi);
double Math_Lerp(double a, double b, double t);

// Radians.
double Math_Sin(float x);
double Math_Cos(float x);
double Math_Tan(float x);
// Outside -1..1 a runtime error is reported and the answer is 0.
double Math_ArcSin(float x);
double Math_ArcCos(float x);
double Math_ArcTan(float x);
double Math_ArcTan2(float y, float x);

// Degrees: the argument turned to radians at single precision, the arc
// functions' angles turned to degrees one single-precision step at a time.
double Math_DSin(float degrees);
double Math_DCos(float degrees);
double Math_DTan(float degrees);
double Math_DArcSin(float x);
double Math_DArcCos(float x);
double Math_DArcTan(float x);
double Math_DArcTan2(float y, float x);

/*
 * Stateless number functions, mostly thin layers over the C maths library that settle the answer
 * for awkward input. The trigonometric ones take a float, compute in double and finish in
 * Math_SnapSingle, which narrows the result and turns tiny magnitudes into 0. The degree forms add
 * a conversion before or after the library call. Square root, arcsine and arccosine check their
 * domain first, while the logarithms and power hand back whatever the library gives, infinities
 * and NaN included.
 */
#include "Support/Math.h"

#include <cmath>
#include <cstdint>

#include "Debug/Error_Report.h"

namespace {

constexpr float kSnapThreshold = 0.00001f;

// The radian argument of the degree forms, rounded to single precision.
float DegreesToRadiansSingle(float degrees)
{
    // The product and quotient are formed in double and narrowed once, so 180 gives exactly
    // MATH_PI_SINGLE.
    return float(double(degrees) * MATH_PI_SINGLE / 180.0);
}

// The angle of an arc function in degrees, each step rounded to single precision.
double RadiansToDegreesSnapped(double radians)
{
    // Narrowing before scaling matters: the arcsine of 1 becomes exactly half of MATH_PI_SINGLE,
    // so the quotient is exactly 90.
    const float r = float(radians);
    return Math_SnapSingle(float(double(r) * 180.0 / MATH_PI_SINGLE));
}

// The argument of arcsin and arccos; false (reported) outside -1..1.
bool ArcArgument(float x, const char* message)
{
    // NaN fails both comparisons and is therefore reported as well.
    if (x >= -1.0f && x <= 1.0f) return true;
    Error_ReportRuntime(message, false);
    return false;
}

} // namespace

double DegToRad(double x)
{
    return x * MATH_PI_SINGLE / 180.0;
}

double Math_RadToDeg(double x)
{
    return x * 180.0 / MATH_PI_SINGLE;
}

int Math_CompareReals(double a, double b)
{
    const double d = a - b;
    if (d == 0.0) return 0;
    if (d < 0.0) return -1;
    return 1;
}

double Math_SnapSingle(double value)
{
    const float f = float(value);
    // A tiny negative value becomes plain 0 too, while NaN fails the test and passes through.
    if (std::fabs(f) < kSnapThreshold) return 0.0;
    return double(f);
}

double Math_Abs(double x)
{
    return std::fabs(x);
}

double Math_Round(double x)
{
    // The processor's conversion: ties to even, out of range or NaN gives
    // the most negative integer.
    const double n = std::nearbyint(x);
    // Written as a negated range test so that NaN is caught as well; the cast below is then within
    // the range of int32_t. 2.5 gives 2 and 3.5 gives 4.
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) return double(INT32_MIN);
    return double(int32_t(n));
}

double Math_Floor(double x)
{
    return std::floor(x);
}

double Math_Ceil(double x)
{
    return std::ceil(x);
}

double Math_Sign(double x)
{
    if (x > 0.0) return 1.0;
    if (x == 0.0) return 0.0;
    return -1.0;
}

double Math_Frac(double x)
{
    // Truncation goes towards zero, so -1.25 gives -0.25.
    return x - std::trunc(x);
}

double Math_Sqrt(double x)
{
    if (!(x >= 0.0)) {
        Error_ReportRuntime("Cannot apply sqrt to negative number.", false);
        return 0.0;
    }
    return std::sqrt(x);
}

double Math_Sqr(double x)
{
    return x * x;
}

double Math_Exp(double x)
{
    return std::exp(x);
}

double Math_Ln(double x)
{
    return std::log(x);
}

double Math_Log2(double x)
{
    // A quotient of two rounded logarithms, so an exact power of two may miss its whole number by
    // the last digit.
    return std::log(x) / std::log(2.0);
}

double Math_Log10(double x)
{
    return std::log10(x);
}

double Math_LogN(double n, double x)
{
    return std::log(x) / std::log(n);
}

double Math_Power(double x, double n)
{
    return std::pow(x, n);
}

double Math_Clamp(double v, double lo, double hi)
{
    // With v = 4, lo = 5 and hi = 3, m becomes 5 and the answer 3.
    const double m = lo > v ? lo : v;
    return m > hi ? hi : m;
}

double Math_Lerp(double a, double b, double t)
{
    const double d = b - a;
    // t is not limited to 0..1: from 10 to 20, a t of 1.5 gives 25.
    return a + t * d;
}

double Math_Sin(float x)
{
    return Math_SnapSingle(std::sin(double(x)));
}

double Math_Cos(float x)
{
    return Math_SnapSingle(std::cos(double(x)));
}

double Math_Tan(float x)
{
    return Math_SnapSingle(std::tan(double(x)));
}

double Math_ArcSin(float x)
{
    return ArcArgument(x, "Error in function arcsin().") ? Math_SnapSingle(std::asin(double(x))) : 0.0;
}

double Math_ArcCos(float x)
{
    return ArcArgument(x, "Error in function arccos().") ? Math_SnapSingle(std::acos(double(x))) : 0.0;
}

double Math_ArcTan(float x)
{
    return Math_SnapSingle(std::atan(double(x)));
}

double Math_ArcTan2(float y, float x)
{
    return Math_SnapSingle(std::atan2(double(y), double(x)));
}

double Math_DSin(float degrees)
{
    // For 180 the sine of single-precision pi is about -0.00000009, which the snap turns into 0.
    return Math_SnapSingle(std::sin(double(DegreesToRadiansSingle(degrees))));
}

double Math_DCos(float degrees)
{
    return Math_SnapSingle(std::cos(double(DegreesToRadiansSingle(degrees))));
}

double Math_DTan(float degrees)
{
    return Math_SnapSingle(std::tan(double(DegreesToRadiansSingle(degrees))));
}

double Math_DArcSin(float x)
{
    return ArcArgument(x, "Error in function arcsin().") ? RadiansToDegreesSnapped(std::asin(double(x))) : 0.0;
}

double Math_DArcCos(float x)
{
    return ArcArgument(x, "Error in function arccos().") ? RadiansToDegreesSnapped(std::acos(double(x))) : 0.0;
}

double Math_DArcTan(float x)
{
    return RadiansToDegreesSnapped(std::atan(double(x)));
}

double Math_DArcTan2(float y, float x)
{
    return RadiansToDegreesSnapped(std::atan2(double(y), double(x)));
}

// Whole numbers from floating-point values that came from outside (a game
// archive, a saved game): truncated toward zero as a plain conversion would,
// but with a result for every value. A NaN gives the fallback; values beyond
// the type's range stop at its ends.
#pragma once
#include <cstdint>

constexpr int32_t WholeNumber_Int32(double v, int32_t ifNaN = 0)
{
    if (!(v == v)) return ifNaN;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

constexpr int64_t WholeNumber_Int64(double v, int64_t ifNaN = 0)
{
    if (!(v == v)) return ifNaN;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(v);
}

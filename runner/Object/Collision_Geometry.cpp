/*
 * Converts reals to int32 and tests points against ellipses for the collision code.
 */
#include "Object/Collision_Geometry.h"

#include <cmath>

namespace {

int32_t Clamp(double v)
{
    // NaN and values out of range are caught first, because casting them to int32 is undefined.
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return int32_t(v);
}

} // namespace

bool Geometry_EllipseContainsPoint(const IntRect& r, double px, double py)
{
    // The sums are 64-bit so that extreme edges can't overflow. Edges 0 and 10 give centre 5 and
    // radius 5, so x 10 at mid-height still counts as inside.
    const int64_t cx = (int64_t(r.right) + r.left) / 2, cy = (int64_t(r.bottom) + r.top) / 2;
    const int64_t rx = (int64_t(r.right) - r.left) / 2, ry = (int64_t(r.bottom) - r.top) / 2;
    const double dx = (px - double(cx)) / double(rx), dy = (py - double(cy)) / double(ry);
    return dx * dx + dy * dy <= 1.0;
}

int32_t Collision_RoundToInt(double v)
{
    return Clamp(std::nearbyint(v));
}

int32_t Collision_TruncToInt(double v)
{
    return Clamp(std::trunc(v));
}

int32_t Collision_FloorToInt(double v)
{
    return Clamp(std::floor(v));
}

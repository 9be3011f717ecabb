/*
 * Computes directions, vector components and triangle hits in double, rounding intermediate
 * results to float. Preparing a triangle stores the products that depend on its vertices alone, so
 * each later point test needs just two new dot products.
 */
#include "Support/Geometry.h"

#include <cmath>

namespace {

// Pi is rounded to float before it is widened, and both angle conversions must share this value to
// stay consistent.
constexpr double kPiSingle = double(3.14159265358979323846f);

// Replaces a value within 0.0001 of its whole part by that whole part.
float SnapToWhole(float v)
{
    const float whole = std::trunc(v);
    if (std::fabs(v - whole) < 0.0001f) return whole;
    return v;
}

// A two-dimensional dot product in double, rounded to single precision.
float Dot(float ax, float ay, float bx, float by)
{
    return float(double(ax) * bx + double(ay) * by);
}

float RadiansOf(float degrees)
{
    return float(double(degrees) * kPiSingle / 180.0);
}

} // namespace

float Geometry_PointDirection(float x1, float y1, float x2, float y2)
{
    const float dx = float(double(x2) - double(x1));
    const float dy = float(double(y2) - double(y1));
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    // The sign flips because y grows downwards: dx 1, dy -1 gives -45 and returns 45, while dx 1,
    // dy 1 returns 360 - 45 = 315.
    const float a = float(std::atan2(double(dy), double(dx)) * 180.0 / kPiSingle);
    if (a <= 0.0f) return -a;
    return float(360.0 - double(a));
}

float Geometry_LengthDirX(float length, float direction)
{
    const float c = float(std::cos(double(RadiansOf(direction))));
    return SnapToWhole(float(double(c) * double(length)));
}

float Geometry_LengthDirY(float length, float direction)
{
    const float s = float(std::sin(double(RadiansOf(direction))));
    return SnapToWhole(float(-(double(s) * double(length))));
}

GeometryTriangle Geometry_PrepareTriangle(float x1, float y1, float x2, float y2, float x3, float y3)
{
    GeometryTriangle t;
    t.x1 = x1;
    t.y1 = y1;
    t.ex = float(double(x2) - x1);
    t.ey = float(double(y2) - y1);
    t.fx = float(double(x3) - x1);
    t.fy = float(double(y3) - y1);
    t.ee = Dot(t.ex, t.ey, t.ex, t.ey);
    t.ef = Dot(t.ex, t.ey, t.fx, t.fy);
    t.ff = Dot(t.fx, t.fy, t.fx, t.fy);
    // A zero divisor makes this infinite, and then no point passes the test.
    t.inv = float(1.0 / (double(t.ee) * t.ff - double(t.ef) * t.ef));
    return t;
}

bool Geometry_PointInPreparedTriangle(const GeometryTriangle& t, float px, float py)
{
    const float wx = float(double(px) - t.x1);
    const float wy = float(double(py) - t.y1);
    const float ew = Dot(t.ex, t.ey, wx, wy);
    const float fw = Dot(t.fx, t.fy, wx, wy);
    const float s = float((double(t.ff) * ew - double(t.ef) * fw) * t.inv);
    const float u = float((double(t.ee) * fw - double(t.ef) * ew) * t.inv);
    // For (0,0), (4,0), (0,4), point (1,1) gives s = u = 0.25 and is inside; (2,2) sums to 1 and
    // is outside.
    return s >= 0.0f && u >= 0.0f && double(s) + u < 1.0;
}

bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return Geometry_PointInPreparedTriangle(Geometry_PrepareTriangle(x1, y1, x2, y2, x3, y3), px, py);
}

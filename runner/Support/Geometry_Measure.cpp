/*
 * Measures distances, dot products and angles, and classifies points and rectangles against other
 * shapes. The shape tests are built from clamping, corner checks and squared distances, and the
 * triangle test reuses one prepared triangle for all four corners. Rounding to float happens at
 * fixed steps, so moving a cast can change results at a boundary.
 */
#include "Support/Geometry_Measure.h"

#include <algorithm>
#include <cmath>

#include "Support/Geometry.h"

namespace {

float Diff(float a, float b)
{
    return float(double(a) - double(b));
}

float LengthOf(float x, float y, float z)
{
    // The sum is rounded to float before the root is taken, so this is not the same as a plain
    // double length.
    const float squares = float(double(x) * x + double(y) * y + double(z) * z);
    return float(std::sqrt(double(squares)));
}

float SquaredDistance(float ax, float ay, float bx, float by)
{
    const double dx = double(ax) - bx;
    const double dy = double(ay) - by;
    return float(dx * dx + dy * dy);
}

} // namespace

float Geometry_PointDistance(float x1, float y1, float x2, float y2)
{
    return LengthOf(Diff(x2, x1), Diff(y2, y1), 0.0f);
}

float Geometry_PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2)
{
    return LengthOf(Diff(x2, x1), Diff(y2, y1), Diff(z2, z1));
}

double Geometry_DotProduct(double x1, double y1, double x2, double y2)
{
    return x1 * x2 + y1 * y2;
}

double Geometry_DotProduct3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return x1 * x2 + y1 * y2 + z1 * z2;
}

double Geometry_DotProductNormalised(float x1, float y1, float x2, float y2)
{
    const double dot = double(x1) * x2 + double(y1) * y2;
    return dot / (double(LengthOf(x1, y1, 0.0f)) * LengthOf(x2, y2, 0.0f));
}

double Geometry_DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const double dot = double(x1) * x2 + double(y1) * y2 + double(z1) * z2;
    return dot / (double(LengthOf(x1, y1, z1)) * LengthOf(x2, y2, z2));
}

double Geometry_AngleDifference(float a, float b)
{
    float d = Diff(a, b);
    // The first fmod leaves a value between -360 and 360, so adding 540 keeps the second operand
    // positive. For a = 350, b = 10: 340 + 540 = 880, which leaves 160, and the result is -20. A
    // difference of exactly 180 comes out as -180.
    d = float(std::fmod(double(d), 360.0));
    d = float(std::fmod(double(d) + 540.0, 360.0));
    return double(d) - 180.0;
}

bool Geometry_PointInRectangle(float px, float py, float x1, float y1, float x2, float y2)
{
    return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}

bool Geometry_PointInCircle(float px, float py, float cx, float cy, float r)
{
    const float distance = float(std::sqrt(double(SquaredDistance(px, py, cx, cy))));
    // A point exactly on the circle counts as inside.
    return r >= distance;
}

int32_t Geometry_RectangleInRectangle(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                                      float by2)
{
    const float sx1 = std::min(ax1, ax2), sx2 = std::max(ax1, ax2);
    const float sy1 = std::min(ay1, ay2), sy2 = std::max(ay1, ay2);
    const float dx1 = std::min(bx1, bx2), dx2 = std::max(bx1, bx2);
    const float dy1 = std::min(by1, by2), dy2 = std::max(by1, by2);
    // Containment comes first because a contained rectangle also passes the overlap test below.
    // Touching edges count as overlap.
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2) return 1;
    if (sx1 <= dx2 && dx1 <= sx2 && sy1 <= dy2 && dy1 <= sy2) return 2;
    return 0;
}

int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                     float y2, float x3, float y3)
{
    const GeometryTriangle t = Geometry_PrepareTriangle(x1, y1, x2, y2, x3, y3);
    const int inside = int(Geometry_PointInPreparedTriangle(t, sx1, sy1)) +
                       int(Geometry_PointInPreparedTriangle(t, sx2, sy1)) +
                       int(Geometry_PointInPreparedTriangle(t, sx2, sy2)) +
                       int(Geometry_PointInPreparedTriangle(t, sx1, sy2));
    return inside == 4 ? 1 : inside > 0 ? 2 : 0;
}

int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r)
{
    // The nearest point is clamped to the rectangle as given.
    const float nx = std::min(std::max(sx1, cx), sx2);
    const float ny = std::min(std::max(sy1, cy), sy2);
    // Comparing squares avoids the root; the radius is squared and rounded to float like the
    // distances it is compared with.
    const float r2 = float(double(r) * r);
    // For the rectangle 0,0 to 4,4 and a circle at (6,2) with radius 3, the nearest point is
    // (4,2): 4 <= 9, so they meet. Corner (0,0) is at 40 > 9, so the answer is 2.
    if (SquaredDistance(nx, ny, cx, cy) > r2) return 0;
    const bool all = SquaredDistance(sx1, sy1, cx, cy) <= r2 && SquaredDistance(sx2, sy1, cx, cy) <= r2 &&
                     SquaredDistance(sx2, sy2, cx, cy) <= r2 && SquaredDistance(sx1, sy2, cx, cy) <= r2;
    return all ? 1 : 2;
}

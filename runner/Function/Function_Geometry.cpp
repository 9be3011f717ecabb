/*
 * Answers script questions about points, vectors, angles and simple shapes. The handlers read
 * their arguments by position, mostly as floats, and pass them either to the small helpers at the
 * top or to the Geometry_ functions. The helpers calculate in double and round to float at fixed
 * steps, so the place of each cast is part of the result. The shape tests return numbers, with 2
 * standing for a partial overlap where a rectangle is tested. Handlers keep nothing between calls,
 * and the registration function at the end enters only the point and rectangle tests.
 */
#include "Function/Function_Geometry.h"

#include <algorithm>
#include <cmath>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Support/Geometry.h"

namespace {

// Subtracts in double and rounds once to float, so the result carries float precision into the
// next step.
float Diff(float a, float b)
{
    return float(double(a) - double(b));
}

// Rounds twice: the sum of squares becomes a float before the root is taken, and the root is
// rounded again. Dropping either cast can change the last digits scripts see. The 2D callers pass
// 0 for z; 3, 4, 0 gives 25 and then 5.
float LengthOf(float x, float y, float z)
{
    const float squares = float(double(x) * x + double(y) * y + double(z) * z);
    return float(std::sqrt(double(squares)));
}

// Unlike Diff, the two differences stay in double and only the finished sum is rounded. Callers
// either take the root or compare with a squared radius.
float SquaredDistance(float ax, float ay, float bx, float by)
{
    const double dx = double(ax) - bx;
    const double dy = double(ay) - by;
    return float(dx * dx + dy * dy);
}

} // namespace

FUNCTION_BUILTIN(F_PointDistance)
{
    // Arguments come as x1, y1, x2, y2, so each coordinate of the second point sits two places
    // after the first. From (0, 0) to (3, 4) the answer is 5.
    const float dx = Diff(Arg_GetFloat(args, 2), Arg_GetFloat(args, 0));
    const float dy = Diff(Arg_GetFloat(args, 3), Arg_GetFloat(args, 1));
    RValue_SetReal(result, LengthOf(dx, dy, 0.0f));
}

FUNCTION_BUILTIN(F_PointDistance3D)
{
    // With three coordinates per point the partner of each argument is three places on.
    const float dx = Diff(Arg_GetFloat(args, 3), Arg_GetFloat(args, 0));
    const float dy = Diff(Arg_GetFloat(args, 4), Arg_GetFloat(args, 1));
    const float dz = Diff(Arg_GetFloat(args, 5), Arg_GetFloat(args, 2));
    RValue_SetReal(result, LengthOf(dx, dy, dz));
}

FUNCTION_BUILTIN(F_PointDirection)
{
    RValue_SetReal(result, Geometry_PointDirection(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                                   Arg_GetFloat(args, 2), Arg_GetFloat(args, 3)));
}

FUNCTION_BUILTIN(F_LengthDirX)
{
    RValue_SetReal(result, Geometry_LengthDirX(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

FUNCTION_BUILTIN(F_LengthDirY)
{
    RValue_SetReal(result, Geometry_LengthDirY(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

FUNCTION_BUILTIN(F_DotProduct)
{
    // Read as doubles, unlike the normalised forms, so a whole number such as 16777217, which a
    // float can't hold, still enters the product exactly.
    const double x1 = Arg_GetReal(args, 0), y1 = Arg_GetReal(args, 1);
    const double x2 = Arg_GetReal(args, 2), y2 = Arg_GetReal(args, 3);
    RValue_SetReal(result, x1 * x2 + y1 * y2);
}

FUNCTION_BUILTIN(F_DotProduct3D)
{
    const double x1 = Arg_GetReal(args, 0), y1 = Arg_GetReal(args, 1), z1 = Arg_GetReal(args, 2);
    const double x2 = Arg_GetReal(args, 3), y2 = Arg_GetReal(args, 4), z2 = Arg_GetReal(args, 5);
    RValue_SetReal(result, x1 * x2 + y1 * y2 + z1 * z2);
}

FUNCTION_BUILTIN(F_DotProductNormalised)
{
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2), y2 = Arg_GetFloat(args, 3);
    // The dot product is summed in double, but the lengths below are rounded to float and the
    // quotient is not clamped. It can therefore pass 1 slightly: (1, 1) with itself gives 2 /
    // 1.99999993.
    const double dot = double(x1) * x2 + double(y1) * y2;
    // A zero-length vector divides by zero: infinity or NaN, no message.
    RValue_SetReal(result, dot / (double(LengthOf(x1, y1, 0.0f)) * LengthOf(x2, y2, 0.0f)));
}

FUNCTION_BUILTIN(F_DotProduct3DNormalised)
{
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1), z1 = Arg_GetFloat(args, 2);
    const float x2 = Arg_GetFloat(args, 3), y2 = Arg_GetFloat(args, 4), z2 = Arg_GetFloat(args, 5);
    const double dot = double(x1) * x2 + double(y1) * y2 + double(z1) * z2;
    // Divides as the 2D form does; a vector of all zeros makes this 0 / 0, which is NaN.
    RValue_SetReal(result, dot / (double(LengthOf(x1, y1, z1)) * LengthOf(x2, y2, z2)));
}

FUNCTION_BUILTIN(F_AngleDifference)
{
    float d = Diff(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
    // The first fmod brings the difference between -360 and 360 and keeps its sign, so that the
    // 540 added next is enough to make any value positive.
    d = float(std::fmod(double(d), 360.0));
    // Adding 540, a full turn plus a half, shifts the range so that taking off 180 at the end
    // centres it on 0. For 10 and 350: -340, then 200, then 20. An exact half turn gives -180, not
    // 180: 180 + 540 = 720, which leaves 0.
    d = float(std::fmod(double(d) + 540.0, 360.0));
    RValue_SetReal(result, double(d) - 180.0);
}

FUNCTION_BUILTIN(F_PointInRectangle)
{
    // Points on an edge count as inside. With x1 = 10 and x2 = 0 no px can pass, since the corners
    // are not sorted.
    const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
    const float x1 = Arg_GetFloat(args, 2), y1 = Arg_GetFloat(args, 3);
    const float x2 = Arg_GetFloat(args, 4), y2 = Arg_GetFloat(args, 5);
    // The bounds are taken as given, not ordered.
    RValue_SetReal(result, x1 <= px && px <= x2 && y1 <= py && py <= y2 ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_PointInTriangle)
{
    float v[8];
    // The point comes first, then the three corners as x, y pairs.
    for (int i = 0; i < 8; ++i) v[i] = Arg_GetFloat(args, i);
    RValue_SetReal(result, Geometry_PointInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_PointInCircle)
{
    const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
    const float cx = Arg_GetFloat(args, 2), cy = Arg_GetFloat(args, 3);
    const float r = Arg_GetFloat(args, 4);
    const float distance = float(std::sqrt(double(SquaredDistance(px, py, cx, cy))));
    // A point on the rim is inside: (3, 4) around (0, 0) has distance 5 and passes with r = 5. A
    // negative radius holds no point, as the distance is never below 0.
    RValue_SetReal(result, r >= distance ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_RectangleInRectangle)
{
    float v[8];
    for (int i = 0; i < 8; ++i) v[i] = Arg_GetFloat(args, i);
    // Sorting the corners lets a script give any two opposite corners, for both rectangles.
    const float sx1 = std::min(v[0], v[2]), sx2 = std::max(v[0], v[2]);
    const float sy1 = std::min(v[1], v[3]), sy2 = std::max(v[1], v[3]);
    const float dx1 = std::min(v[4], v[6]), dx2 = std::max(v[4], v[6]);
    const float dy1 = std::min(v[5], v[7]), dy2 = std::max(v[5], v[7]);
    double answer = 0.0;
    // Containment is tested first because a contained rectangle also meets the overlap test. It
    // goes one way only: a source of 0..10 around a destination of 2..5 gives 2, not 1. Shared
    // edges count in both tests.
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2)
        answer = 1.0;
    else if (sx1 <= dx2 && dx1 <= sx2 && sy1 <= dy2 && dy1 <= sy2)
        answer = 2.0;
    RValue_SetReal(result, answer);
}

FUNCTION_BUILTIN(F_RectangleInTriangle)
{
    float v[10];
    for (int i = 0; i < 10; ++i) v[i] = Arg_GetFloat(args, i);
    // The triangle is prepared once and used for all four corners of the rectangle.
    const GeometryTriangle t = Geometry_PrepareTriangle(v[4], v[5], v[6], v[7], v[8], v[9]);
    const int inside = int(Geometry_PointInPreparedTriangle(t, v[0], v[1])) +
                       int(Geometry_PointInPreparedTriangle(t, v[2], v[1])) +
                       int(Geometry_PointInPreparedTriangle(t, v[2], v[3])) +
                       int(Geometry_PointInPreparedTriangle(t, v[0], v[3]));
    // The answer is a count of rectangle corners inside the triangle: four give 1, one to three
    // give 2 and none gives 0.
    RValue_SetReal(result, inside == 4 ? 1.0 : inside > 0 ? 2.0 : 0.0);
}

FUNCTION_BUILTIN(F_RectangleInCircle)
{
    float v[7];
    for (int i = 0; i < 7; ++i) v[i] = Arg_GetFloat(args, i);
    const float sx1 = v[0], sy1 = v[1], sx2 = v[2], sy2 = v[3], cx = v[4], cy = v[5], r = v[6];
    // The rectangle is taken as given: the nearest point is clamped to it.
    const float nx = std::min(std::max(sx1, cx), sx2);
    // For a rectangle 0, 0, 10, 10 and a circle at (15, 5) the nearest point is (10, 5), at a
    // squared distance of 25. With r = 5 that is not above r2, so touching counts.
    const float ny = std::min(std::max(sy1, cy), sy2);
    const float r2 = float(double(r) * r);
    if (SquaredDistance(nx, ny, cx, cy) > r2) {
        RValue_SetReal(result, 0.0);
        return;
    }
    // A circle is convex, so when the four corners lie in it the whole rectangle does. Otherwise
    // the overlap found above is partial.
    const bool all = SquaredDistance(sx1, sy1, cx, cy) <= r2 && SquaredDistance(sx2, sy1, cx, cy) <= r2 &&
                     SquaredDistance(sx2, sy2, cx, cy) <= r2 && SquaredDistance(sx1, sy2, cx, cy) <= r2;
    RValue_SetReal(result, all ? 1.0 : 2.0);
}

// The counts match what the handlers read: their loops index 8, 10 and 7 arguments without looking
// at argc.
void Function_Geometry_RegisterTests()
{
    Builtin_Register("point_in_rectangle", &F_PointInRectangle, 6, 1);
    Builtin_Register("point_in_triangle", &F_PointInTriangle, 8, 1);
    Builtin_Register("point_in_circle", &F_PointInCircle, 5, 1);
    Builtin_Register("rectangle_in_rectangle", &F_RectangleInRectangle, 8, 1);
    Builtin_Register("rectangle_in_triangle", &F_RectangleInTriangle, 10, 1);
    Builtin_Register("rectangle_in_circle", &F_RectangleInCircle, 7, 1);
}

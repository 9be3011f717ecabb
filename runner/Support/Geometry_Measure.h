// The measures and tests of the geometry builtins, at single precision as
// the builtins always have: each argument is narrowed, each difference and
// length rounded to a float (the dot products of plain numbers excepted).
#pragma once
#include <cstdint>

float Geometry_PointDistance(float x1, float y1, float x2, float y2);
float Geometry_PointDistance3D(float x1, float y1, float z1, float x2, float y2, float z2);
double Geometry_DotProduct(double x1, double y1, double x2, double y2);
double Geometry_DotProduct3D(double x1, double y1, double z1, double x2, double y2, double z2);
// A zero-length vector divides by zero: infinity or NaN, no message.
double Geometry_DotProductNormalised(float x1, float y1, float x2, float y2);
double Geometry_DotProduct3DNormalised(float x1, float y1, float z1, float x2, float y2, float z2);
// The difference a - b brought into -180 .. 180 degrees.
double Geometry_AngleDifference(float a, float b);

// The bounds are taken as given, not ordered.
bool Geometry_PointInRectangle(float px, float py, float x1, float y1, float x2, float y2);
bool Geometry_PointInCircle(float px, float py, float cx, float cy, float r);
// 1 when the first rectangle is inside the second, 2 when they overlap,
// else 0; each rectangle's corners in either order.
int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2);
// 1 when all four corners are inside the triangle, 2 when some are, else 0.
int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                     float y2, float x3, float y3);
// 1 inside the circle, 2 overlapping, else 0; the rectangle taken as given.
int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r);

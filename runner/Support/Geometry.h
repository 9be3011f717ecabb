// Plane geometry in single precision, as the script builtins and the vector
// sprite shapes compute it. Directions are in degrees, counter-clockwise on
// screen (y grows downwards): 0 right, 90 up, 180 left, 270 down.
#pragma once

// The direction from the first point to the second, 0 to below 360.
float Geometry_PointDirection(float x1, float y1, float x2, float y2);
// The components of a vector of that length and direction; values within
// 0.0001 of a whole number become that whole number.
float Geometry_LengthDirX(float length, float direction);
float Geometry_LengthDirY(float length, float direction);

// A triangle prepared for repeated point tests (barycentric products).
struct GeometryTriangle {
    float x1, y1;
    float ex, ey, fx, fy;  // edges from the first vertex
    float ee, ef, ff, inv;
};
GeometryTriangle Geometry_PrepareTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// Points on the edges from the first vertex are inside; points on the edge
// between the second and third vertex are outside.
bool Geometry_PointInPreparedTriangle(const GeometryTriangle& t, float px, float py);
bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);

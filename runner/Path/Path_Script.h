// Queries and changes of a path named by its index, as scripts make them:
// a missing path gives each query's default (-1; not closed) and leaves each
// change without effect.
#pragma once
#include <cstdint>

double Path_LengthOf(int32_t path);
// The path's time length scaled by the factor.
double Path_TimeOf(int32_t path, double scale);
double Path_KindOf(int32_t path);
bool Path_IsClosed(int32_t path);
double Path_PrecisionOf(int32_t path);
double Path_PointCountOf(int32_t path);
// Control point n's position and speed (0 for a number outside the path).
double Path_PointX(int32_t path, int32_t n);
double Path_PointY(int32_t path, int32_t n);
double Path_PointSpeed(int32_t path, int32_t n);
// The position and speed at fraction t of the length.
double Path_XAt(int32_t path, float t);
double Path_YAt(int32_t path, float t);
double Path_SpeedAt(int32_t path, float t);

void Path_SetKindOf(int32_t path, int32_t kind);
void Path_SetClosedOf(int32_t path, bool closed);
void Path_SetPrecisionOf(int32_t path, int32_t precision);
void Path_AddPointTo(int32_t path, float x, float y, float speed);
void Path_InsertPointIn(int32_t path, int32_t n, float x, float y, float speed);
void Path_ChangePointOf(int32_t path, int32_t n, float x, float y, float speed);
void Path_DeletePointOf(int32_t path, int32_t n);
void Path_ClearPointsOf(int32_t path);
void Path_ReverseOf(int32_t path);
void Path_MirrorOf(int32_t path);
void Path_FlipOf(int32_t path);
void Path_RotateOf(int32_t path, float degrees);
void Path_RescaleOf(int32_t path, float xscale, float yscale);
void Path_ShiftOf(int32_t path, float dx, float dy);

// The destination becomes a copy of the source; "Error assigning a path."
// as a runtime error when it cannot.
void Path_AssignReported(int32_t destination, int32_t source);
// Appends the source's points to an existing path; "Appending a
// non-existing path." as a runtime error when the source is missing.
void Path_AppendReported(int32_t path, int32_t source);

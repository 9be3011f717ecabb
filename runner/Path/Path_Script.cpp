/*
 * Turns a path index from a script into a call on the path itself. Every function looks the index
 * up anew through Path_Get and keeps no pointer or state between calls, so a path deleted in
 * between is simply missing the next time. Range checks on point numbers, clamping and the rebuild
 * of the polyline are left to CMotionPath.
 */
#include "Path/Path_Script.h"

#include "Debug/Error_Report.h"
#include "Path/MotionPath.h"
#include "Path/Path_Table.h"

double Path_LengthOf(int32_t path)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetLength() : -1;
}

// The scale is applied only to an existing path, so a missing one still gives exactly -1 and not
// -scale.
double Path_TimeOf(int32_t path, double scale)
{
    const CMotionPath* p = Path_Get(path);
    return p ? double(p->GetTimeLength()) * scale : -1;
}

double Path_KindOf(int32_t path)
{
    const CMotionPath* p = Path_Get(path);
    return p ? double(p->GetKind()) : -1;
}

bool Path_IsClosed(int32_t path)
{
    const CMotionPath* p = Path_Get(path);
    return p && p->GetClosed();
}

double Path_PrecisionOf(int32_t path)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetPrecision() : -1;
}

double Path_PointCountOf(int32_t path)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetPointCount() : -1;
}

// Two different fallbacks meet here: a missing path gives -1, while a bad point number on an
// existing path reads the shared zero point and gives 0. A real point at x = -1 looks the same as
// a missing path, so the result does not prove that the path exists.
double Path_PointX(int32_t path, int32_t n)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetPoint(n).x : -1;
}

double Path_PointY(int32_t path, int32_t n)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetPoint(n).y : -1;
}

double Path_PointSpeed(int32_t path, int32_t n)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->GetPoint(n).speed : -1;
}

double Path_XAt(int32_t path, float t)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->XAt(t) : -1;
}

double Path_YAt(int32_t path, float t)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->YAt(t) : -1;
}

double Path_SpeedAt(int32_t path, float t)
{
    const CMotionPath* p = Path_Get(path);
    return p ? p->SpeedAt(t) : -1;
}

void Path_SetKindOf(int32_t path, int32_t kind)
{
    if (CMotionPath* p = Path_Get(path)) p->SetKind(kind);
}

void Path_SetClosedOf(int32_t path, bool closed)
{
    if (CMotionPath* p = Path_Get(path)) p->SetClosed(closed);
}

void Path_SetPrecisionOf(int32_t path, int32_t precision)
{
    if (CMotionPath* p = Path_Get(path)) p->SetPrecision(precision);
}

// The new point's number, which AddPoint returns, is dropped here.
void Path_AddPointTo(int32_t path, float x, float y, float speed)
{
    if (CMotionPath* p = Path_Get(path)) p->AddPoint(x, y, speed);
}

void Path_InsertPointIn(int32_t path, int32_t n, float x, float y, float speed)
{
    if (CMotionPath* p = Path_Get(path)) p->InsertPoint(n, x, y, speed);
}

void Path_ChangePointOf(int32_t path, int32_t n, float x, float y, float speed)
{
    if (CMotionPath* p = Path_Get(path)) p->ChangePoint(n, x, y, speed);
}

void Path_DeletePointOf(int32_t path, int32_t n)
{
    if (CMotionPath* p = Path_Get(path)) p->DeletePoint(n);
}

void Path_ClearPointsOf(int32_t path)
{
    if (CMotionPath* p = Path_Get(path)) p->Clear();
}

void Path_ReverseOf(int32_t path)
{
    if (CMotionPath* p = Path_Get(path)) p->Reverse();
}

void Path_MirrorOf(int32_t path)
{
    if (CMotionPath* p = Path_Get(path)) p->Mirror();
}

void Path_FlipOf(int32_t path)
{
    if (CMotionPath* p = Path_Get(path)) p->Flip();
}

void Path_RotateOf(int32_t path, float degrees)
{
    if (CMotionPath* p = Path_Get(path)) p->Rotate(degrees);
}

void Path_RescaleOf(int32_t path, float xscale, float yscale)
{
    if (CMotionPath* p = Path_Get(path)) p->Rescale(xscale, yscale);
}

void Path_ShiftOf(int32_t path, float dx, float dy)
{
    if (CMotionPath* p = Path_Get(path)) p->Shift(dx, dy);
}

// Assigning an existing path to itself also counts as a failure, so it gives this error in
// addition to the console line that Path_Assign writes.
void Path_AssignReported(int32_t destination, int32_t source)
{
    if (!Path_Assign(destination, source)) Error_ReportRuntime("Error assigning a path.", false);
}

// The destination is looked up first: when it is missing the call ends silently, even if the
// source is missing too. Only an existing destination with a missing source raises the error.
void Path_AppendReported(int32_t path, int32_t source)
{
    CMotionPath* p = Path_Get(path);
    if (!p) return;
    const CMotionPath* other = Path_Get(source);
    if (!other) {
        Error_ReportRuntime("Appending a non-existing path.", false);
        return;
    }
    p->Append(other);
}

// Path resource builtins: queries and changes of a path's points and shape,
// and adding, copying, appending and deleting paths. A missing path gives
// each getter's default and leaves setters without effect.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Path/MotionPath.h"
#include "Path/Path_Table.h"

namespace {

CMotionPath* Arg0(const RValue* args)
{
    // Gives null for a missing path. The pointer is looked up anew in each call and not stored, so
    // deleting a path leaves no old pointer behind in these handlers.
    return Path_Get(Arg_GetInt32(args, 0));
}

void Real(RValue* result, double value)
{
    RValue_SetReal(result, value);
}

FUNCTION_BUILTIN(F_PathExists)
{
    Real(result, Path_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_PathGetName)
{
    // The index goes on without an existence test, so the text for a missing path is chosen by
    // Path_GetName.
    RValue_SetString(result, Path_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_PathGetLength)
{
    const CMotionPath* p = Arg0(args);
    // As -1 is the answer for a missing path, a script can tell it from a path of length 0.
    Real(result, p ? p->GetLength() : -1);
}

FUNCTION_BUILTIN(F_PathGetTime)
{
    const CMotionPath* p = Arg0(args);
    // The time length is widened to double before the multiplication, so the product is formed in
    // double precision: a time length of 40 and an argument of 0.5 give 20. Argument 1 is not read
    // when the path is missing.
    Real(result, p ? double(p->GetTimeLength()) * Arg_GetReal(args, 1) : -1);
}

FUNCTION_BUILTIN(F_PathGetKind)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? double(p->GetKind()) : -1);
}

FUNCTION_BUILTIN(F_PathGetClosed)
{
    const CMotionPath* p = Arg0(args);
    // A missing path answers 0, the same as an open one, so this getter cannot serve as an
    // existence test.
    Real(result, p && p->GetClosed() ? 1 : 0);
}

FUNCTION_BUILTIN(F_PathGetPrecision)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->GetPrecision() : -1);
}

FUNCTION_BUILTIN(F_PathGetNumber)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->GetPointCount() : -1);
}

FUNCTION_BUILTIN(F_PathGetPointX)
{
    const CMotionPath* p = Arg0(args);
    // The point number is passed on as given, so numbers outside the path are GetPoint's concern.
    // A real coordinate may also be -1; path_exists tells that apart from a missing path.
    Real(result, p ? p->GetPoint(Arg_GetInt32(args, 1)).x : -1);
}

FUNCTION_BUILTIN(F_PathGetPointY)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->GetPoint(Arg_GetInt32(args, 1)).y : -1);
}

FUNCTION_BUILTIN(F_PathGetPointSpeed)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->GetPoint(Arg_GetInt32(args, 1)).speed : -1);
}

FUNCTION_BUILTIN(F_PathGetX)
{
    const CMotionPath* p = Arg0(args);
    // Takes a position as a float, where the point getters take a whole point number. The result
    // is the path's own value at that position, not the coordinate of a stored point.
    Real(result, p ? p->XAt(Arg_GetFloat(args, 1)) : -1);
}

FUNCTION_BUILTIN(F_PathGetY)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->YAt(Arg_GetFloat(args, 1)) : -1);
}

FUNCTION_BUILTIN(F_PathGetSpeed)
{
    const CMotionPath* p = Arg0(args);
    Real(result, p ? p->SpeedAt(Arg_GetFloat(args, 1)) : -1);
}

FUNCTION_BUILTIN(F_PathSetKind)
{
    // The setters write no result, so a script gets no sign from here that the path was missing.
    if (CMotionPath* p = Arg0(args)) p->SetKind(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_PathSetClosed)
{
    if (CMotionPath* p = Arg0(args)) p->SetClosed(Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(F_PathSetPrecision)
{
    if (CMotionPath* p = Arg0(args)) p->SetPrecision(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_PathAdd)
{
    Real(result, Path_Add());
}

FUNCTION_BUILTIN(F_PathDuplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Tested first so that a bad index gives a message and the answer 0. A script should not take
    // that 0 for a new path's index without knowing that the source exists.
    if (!Path_Exists(index)) {
        Error_ReportRuntime("Trying to duplicate non-existing path.", false);
        Real(result, 0);
        return;
    }
    Real(result, Path_Duplicate(index));
}

FUNCTION_BUILTIN(F_PathAssign)
{
    // Both indices go straight to Path_Assign, and its single yes or no is all that is known here,
    // so the message cannot say which path was at fault.
    if (!Path_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a path.", false);
}

FUNCTION_BUILTIN(F_PathAppend)
{
    CMotionPath* path = Arg0(args);
    // The path to extend is checked before the source, so when both are missing just the first
    // message appears. Nothing is changed unless both exist.
    if (!path) {
        Error_ReportRuntime("Appending to non-existing path.", false);
        return;
    }
    const CMotionPath* source = Path_Get(Arg_GetInt32(args, 1));
    if (!source) {
        Error_ReportRuntime("Appending a non-existing path.", false);
        return;
    }
    // Both arguments may name the same path, so Append can be handed its own object as the source.
    path->Append(source);
}

FUNCTION_BUILTIN(F_PathDelete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // A missing path raises the error and answers 0 without calling Path_Delete. If that call
    // itself fails, the answer is also 0, but no message comes from here.
    if (!Path_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing path.", false);
        Real(result, 0);
        return;
    }
    Real(result, Path_Delete(index) ? 1 : 0);
}

FUNCTION_BUILTIN(F_PathAddPoint)
{
    // Three floats follow the path index; no point number is taken, unlike the insert and change
    // handlers.
    if (CMotionPath* p = Arg0(args)) p->AddPoint(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

FUNCTION_BUILTIN(F_PathInsertPoint)
{
    // Argument 1 is the point number and the floats start at 2, one place later than in
    // path_add_point. The change handler has the same layout, so the two differ just in the method
    // called.
    if (CMotionPath* p = Arg0(args))
        p->InsertPoint(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4));
}

FUNCTION_BUILTIN(F_PathChangePoint)
{
    if (CMotionPath* p = Arg0(args))
        p->ChangePoint(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4));
}

FUNCTION_BUILTIN(F_PathDeletePoint)
{
    if (CMotionPath* p = Arg0(args)) p->DeletePoint(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_PathClearPoints)
{
    // Empties the path but does not take it out of the path table, so its index can be filled
    // again with path_add_point.
    if (CMotionPath* p = Arg0(args)) p->Clear();
}

FUNCTION_BUILTIN(F_PathReverse)
{
    // Reverse, mirror and flip change the path object itself and take no further argument. A
    // script that needs the old shape must duplicate the path first.
    if (CMotionPath* p = Arg0(args)) p->Reverse();
}

FUNCTION_BUILTIN(F_PathMirror)
{
    if (CMotionPath* p = Arg0(args)) p->Mirror();
}

FUNCTION_BUILTIN(F_PathFlip)
{
    if (CMotionPath* p = Arg0(args)) p->Flip();
}

FUNCTION_BUILTIN(F_PathRotate)
{
    // The angle is passed on as given, without being brought into a range here.
    if (CMotionPath* p = Arg0(args)) p->Rotate(Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_PathRescale)
{
    // The two factors are separate, so a path can be stretched in one direction alone. Shift uses
    // the same layout with two offsets.
    if (CMotionPath* p = Arg0(args)) p->Rescale(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(F_PathShift)
{
    if (CMotionPath* p = Arg0(args)) p->Shift(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

} // namespace

void Function_PathResource_Register()
{
    // Two names share F_PathGetName, so a change to that handler affects path_name and
    // path_get_name alike.
    Builtin_Register("path_name", F_PathGetName, 1, 0);
    Builtin_Register("path_exists", F_PathExists, 1, 0);
    Builtin_Register("path_get_name", F_PathGetName, 1, 0);
    Builtin_Register("path_get_length", F_PathGetLength, 1, 0);
    // Two arguments, since the handler also reads the multiplier at index 1; the plain getters
    // around it take just the path.
    Builtin_Register("path_get_time", F_PathGetTime, 2, 0);
    Builtin_Register("path_get_kind", F_PathGetKind, 1, 0);
    Builtin_Register("path_get_closed", F_PathGetClosed, 1, 0);
    Builtin_Register("path_get_precision", F_PathGetPrecision, 1, 0);
    Builtin_Register("path_get_number", F_PathGetNumber, 1, 0);
    Builtin_Register("path_get_point_x", F_PathGetPointX, 2, 0);
    Builtin_Register("path_get_point_y", F_PathGetPointY, 2, 0);
    Builtin_Register("path_get_point_speed", F_PathGetPointSpeed, 2, 0);
    Builtin_Register("path_get_x", F_PathGetX, 2, 0);
    Builtin_Register("path_get_y", F_PathGetY, 2, 0);
    Builtin_Register("path_get_speed", F_PathGetSpeed, 2, 0);
    Builtin_Register("path_set_kind", F_PathSetKind, 2, 0);
    Builtin_Register("path_set_closed", F_PathSetClosed, 2, 0);
    Builtin_Register("path_set_precision", F_PathSetPrecision, 2, 0);
    Builtin_Register("path_add", F_PathAdd, 0, 0);
    Builtin_Register("path_duplicate", F_PathDuplicate, 1, 0);
    Builtin_Register("path_assign", F_PathAssign, 2, 0);
    Builtin_Register("path_append", F_PathAppend, 2, 0);
    Builtin_Register("path_delete", F_PathDelete, 1, 0);
    // The counts include the path index: adding a point needs 4, while inserting or changing one
    // needs 5 because of the point number.
    Builtin_Register("path_add_point", F_PathAddPoint, 4, 0);
    Builtin_Register("path_insert_point", F_PathInsertPoint, 5, 0);
    Builtin_Register("path_change_point", F_PathChangePoint, 5, 0);
    Builtin_Register("path_delete_point", F_PathDeletePoint, 2, 0);
    Builtin_Register("path_clear_points", F_PathClearPoints, 1, 0);
    Builtin_Register("path_reverse", F_PathReverse, 1, 0);
    Builtin_Register("path_mirror", F_PathMirror, 1, 0);
    Builtin_Register("path_flip", F_PathFlip, 1, 0);
    Builtin_Register("path_rotate", F_PathRotate, 2, 0);
    Builtin_Register("path_rescale", F_PathRescale, 3, 0);
    Builtin_Register("path_shift", F_PathShift, 3, 0);
}

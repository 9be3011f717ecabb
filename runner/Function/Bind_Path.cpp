// Path resource builtins: queries and changes of a path's points and shape,
// and adding, copying, appending and deleting paths (Path/Path_Script,
// Path/Path_Table). A missing path gives each getter's default and leaves
// setters without effect.
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Path/Path_Script.h"
#include "Path/Path_Table.h"

namespace {

using namespace binding;

// These messages are named arrays because they are passed as template arguments below, where a
// string literal is not allowed.
constexpr char kDuplicateMissing[] = "Trying to duplicate non-existing path.";
constexpr char kAppendToMissing[] = "Appending to non-existing path.";
constexpr char kDeleteMissing[] = "Trying to delete non-existing path.";

} // namespace

void Function_PathResource_Register()
{
    // The short name is a second entry for path_get_name, with the same function and count.
    Bind<Path_GetName>("path_name", 1, 0);
    Bind<Path_Exists>("path_exists", 1, 0);
    Bind<Path_GetName>("path_get_name", 1, 0);
    Bind<Path_LengthOf>("path_get_length", 1, 0);
    Bind<Path_TimeOf>("path_get_time", 2, 0);
    Bind<Path_KindOf>("path_get_kind", 1, 0);
    Bind<Path_IsClosed>("path_get_closed", 1, 0);
    Bind<Path_PrecisionOf>("path_get_precision", 1, 0);
    Bind<Path_PointCountOf>("path_get_number", 1, 0);
    Bind<Path_PointX>("path_get_point_x", 2, 0);
    Bind<Path_PointY>("path_get_point_y", 2, 0);
    Bind<Path_PointSpeed>("path_get_point_speed", 2, 0);
    // This lookup and the next two take a position along the path, while the path_get_point_
    // builtins take a point number. Both groups have a count of 2, so mixing up their functions
    // would not show in the registration.
    Bind<Path_XAt>("path_get_x", 2, 0);
    Bind<Path_YAt>("path_get_y", 2, 0);
    Bind<Path_SpeedAt>("path_get_speed", 2, 0);
    Bind<Path_SetKindOf>("path_set_kind", 2, 0);
    Bind<Path_SetClosedOf>("path_set_closed", 2, 0);
    Bind<Path_SetPrecisionOf>("path_set_precision", 2, 0);
    Bind<Path_Add>("path_add", 0, 0);
    // The leading 0 picks the argument to check. For a missing path the message is reported and
    // Path_Duplicate is not called.
    Bind<Path_Duplicate, IfExists<0, Path_Exists, kDuplicateMissing, 0>>("path_duplicate", 1, 0);
    // No guard is named, so a missing path is left to Path_AssignReported.
    Bind<Path_AssignReported>("path_assign", 2, 0);
    // The guard covers only argument 0, the path being extended. The index of the path to append
    // reaches Path_AppendReported unchecked by it.
    Bind<Path_AppendReported, IfPresent<0, Path_Exists, kAppendToMissing>>("path_append", 2, 0);
    Bind<Path_Delete, IfExists<0, Path_Exists, kDeleteMissing, 0>>("path_delete", 1, 0);
    Bind<Path_AddPointTo>("path_add_point", 4, 0);
    // One argument more than path_add_point, for the place where the new point goes.
    Bind<Path_InsertPointIn>("path_insert_point", 5, 0);
    Bind<Path_ChangePointOf>("path_change_point", 5, 0);
    Bind<Path_DeletePointOf>("path_delete_point", 2, 0);
    Bind<Path_ClearPointsOf>("path_clear_points", 1, 0);
    Bind<Path_ReverseOf>("path_reverse", 1, 0);
    Bind<Path_MirrorOf>("path_mirror", 1, 0);
    Bind<Path_FlipOf>("path_flip", 1, 0);
    Bind<Path_RotateOf>("path_rotate", 2, 0);
    Bind<Path_RescaleOf>("path_rescale", 3, 0);
    Bind<Path_ShiftOf>("path_shift", 3, 0);
}

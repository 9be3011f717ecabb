// The motion-planning builtins: linear and potential-field steps and paths,
// their settings (Run/Run_MotionPlanning), and the planning grids
// (Motion/MotionGrid_Script).
#include "Function/Function_MotionPlanning.h"

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Motion/MotionGrid.h"
#include "Motion/MotionGrid_Script.h"
#include "Path/Path_Table.h"
#include "Run/Run_MotionPlanning.h"

namespace {

using namespace binding;

constexpr int32_t kAll = -3;
constexpr char kMissingPath[] = "Trying to assign to a non-existing path.";

float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}
int32_t I(RValue* args, int i)
{
    return Arg_GetInt32(args, i);
}
void SetFlag(RValue* result, bool value)
{
    RValue_SetReal(result, value ? 1.0 : 0.0);
}

// The path of a path builtin; null after reporting a missing one.
CMotionPath* TargetPath(int32_t index)
{
    if (Path_Exists(index)) return Path_Get(index);
    Error_ReportRuntime(kMissingPath, false);
    return nullptr;
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_LinearStep)
{
    if (self) SetFlag(result, MP_LinearStep(self, F(args, 0), F(args, 1), F(args, 2), kAll, Arg_GetBool(args, 3)));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_LinearStepObject)
{
    if (self) SetFlag(result, MP_LinearStep(self, F(args, 0), F(args, 1), F(args, 2), I(args, 3), true));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_PotentialStep)
{
    if (self)
        SetFlag(result, MP_PotentialStep(self, F(args, 0), F(args, 1), F(args, 2), kAll, Arg_GetBool(args, 3)));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_PotentialStepObject)
{
    if (self) SetFlag(result, MP_PotentialStep(self, F(args, 0), F(args, 1), F(args, 2), I(args, 3), true));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_LinearPath)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result, MP_LinearPath(self, path, F(args, 1), F(args, 2), F(args, 3), kAll, Arg_GetBool(args, 4)));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_LinearPathObject)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self) SetFlag(result, MP_LinearPath(self, path, F(args, 1), F(args, 2), F(args, 3), I(args, 4), true));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_PotentialPath)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result, MP_PotentialPath(self, path, F(args, 1), F(args, 2), F(args, 3), F(args, 4), kAll,
                                         Arg_GetBool(args, 5)));
}

// Stays hand-written: it plans from the calling instance's position (self), and without one leaves the result.
FUNCTION_BUILTIN(F_PotentialPathObject)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result,
                MP_PotentialPath(self, path, F(args, 1), F(args, 2), F(args, 3), F(args, 4), I(args, 5), true));
}

// Stays hand-written: the instances are the calling instance's (self, other).
FUNCTION_BUILTIN(F_GridAddInstances)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) MP_GridAddInstances(grid, I(args, 1), Arg_GetBool(args, 2), self, other);
}

} // namespace

void Function_MotionPlanning_RegisterBuiltins()
{
    Builtin_Register("mp_linear_step", &F_LinearStep, 4, 0);
    Builtin_Register("mp_linear_path", &F_LinearPath, 5, 1);
    Builtin_Register("mp_linear_step_object", &F_LinearStepObject, 4, 0);
    Builtin_Register("mp_linear_path_object", &F_LinearPathObject, 5, 1);
    Bind<MP_PotentialSettings>("mp_potential_settings", 4, 0);
    Builtin_Register("mp_potential_step", &F_PotentialStep, 4, 0);
    Builtin_Register("mp_potential_path", &F_PotentialPath, 6, 1);
    Builtin_Register("mp_potential_step_object", &F_PotentialStepObject, 4, 0);
    Builtin_Register("mp_potential_path_object", &F_PotentialPathObject, 6, 1);
    Bind<Grid_CreateReported>("mp_grid_create", 6, 1);
    Bind<Grid_Destroy>("mp_grid_destroy", 1, 1);
    Bind<Grid_ClearAllOf>("mp_grid_clear_all", 1, 1);
    Bind<Grid_ClearCellOf>("mp_grid_clear_cell", 3, 1);
    Bind<Grid_ClearRectangleOf>("mp_grid_clear_rectangle", 5, 1);
    Bind<Grid_AddCellOf>("mp_grid_add_cell", 3, 1);
    Bind<Grid_GetCellOf>("mp_grid_get_cell", 3, 1);
    Bind<Grid_AddRectangleOf>("mp_grid_add_rectangle", 5, 1);
    Builtin_Register("mp_grid_add_instances", &F_GridAddInstances, 3, 1);
    // Like every path builtin, the path is checked first.
    Bind<Grid_FindPathOf, IfPresent<1, Path_Exists, kMissingPath>>("mp_grid_path", 7, 1);
    Bind<Grid_DrawOf>("mp_grid_draw", 1, 1);
    // The table row says one argument; the destination is read only when given.
    Bind<Grid_ToDsGrid, Always, Int, OptionalInt<-1>>("mp_grid_to_ds_grid", 1, 1);
}

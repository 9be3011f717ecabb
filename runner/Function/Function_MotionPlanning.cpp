/*
 * Connects the mp_ builtins to the step movers, the path planners and the planning grids. Steps
 * and paths come in two forms: the plain one aims at kAll and reads a flag from the script, the
 * object one reads a target and fixes that flag to true. Path builtins first resolve the path they
 * are to fill and stop after an error if it is missing. Grid builtins work with the id that
 * mp_grid_create returned and look the grid up again on each call.
 */
#include "Function/Function_MotionPlanning.h"

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Motion/MotionGrid.h"
#include "Path/Path_Table.h"
#include "Run/Run_MotionPlanning.h"

namespace {

// Stands in the target position for the forms that take no object argument.
constexpr int32_t kAll = -3;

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
    // Existence is tested before the lookup, so a bad index gives one error and a null. Callers
    // need only test the pointer and must not report again.
    if (Path_Exists(index)) return Path_Get(index);
    Error_ReportRuntime("Trying to assign to a non-existing path.", false);
    return nullptr;
}

// The returned flag comes straight from MP_LinearStep. The fourth argument is the script's flag
// here, but the target in the object form, so the two builtins are not interchangeable although
// both take four arguments.
FUNCTION_BUILTIN(F_LinearStep)
{
    if (self) SetFlag(result, MP_LinearStep(self, F(args, 0), F(args, 1), F(args, 2), kAll, Arg_GetBool(args, 3)));
}

FUNCTION_BUILTIN(F_LinearStepObject)
{
    if (self) SetFlag(result, MP_LinearStep(self, F(args, 0), F(args, 1), F(args, 2), I(args, 3), true));
}

FUNCTION_BUILTIN(F_PotentialStep)
{
    if (self)
        SetFlag(result, MP_PotentialStep(self, F(args, 0), F(args, 1), F(args, 2), kAll, Arg_GetBool(args, 3)));
}

FUNCTION_BUILTIN(F_PotentialStepObject)
{
    if (self) SetFlag(result, MP_PotentialStep(self, F(args, 0), F(args, 1), F(args, 2), I(args, 3), true));
}

// Neither self nor an object is passed, so the settings are not tied to the instance that makes
// the call.
FUNCTION_BUILTIN(F_PotentialSettings)
{
    MP_PotentialSettings(F(args, 0), F(args, 1), F(args, 2), Arg_GetBool(args, 3));
}

// The path is resolved before self is looked at, so a missing path is reported even when there is
// no instance to plan for.
FUNCTION_BUILTIN(F_LinearPath)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result, MP_LinearPath(self, path, F(args, 1), F(args, 2), F(args, 3), kAll, Arg_GetBool(args, 4)));
}

FUNCTION_BUILTIN(F_LinearPathObject)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self) SetFlag(result, MP_LinearPath(self, path, F(args, 1), F(args, 2), F(args, 3), I(args, 4), true));
}

// Takes one more float than mp_linear_path, which moves the flag from argument 4 to argument 5; in
// the object form the target moves the same way.
FUNCTION_BUILTIN(F_PotentialPath)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result, MP_PotentialPath(self, path, F(args, 1), F(args, 2), F(args, 3), F(args, 4), kAll,
                                         Arg_GetBool(args, 5)));
}

FUNCTION_BUILTIN(F_PotentialPathObject)
{
    CMotionPath* path = TargetPath(I(args, 0));
    if (path && self)
        SetFlag(result,
                MP_PotentialPath(self, path, F(args, 1), F(args, 2), F(args, 3), F(args, 4), I(args, 5), true));
}

FUNCTION_BUILTIN(F_GridCreate)
{
    const int32_t id = Grid_Create(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5));
    // Sizes a grid cannot have (none or too many cells) are refused rather
    // than allocated.
    if (id < 0) Error_ReportRuntime("mp_grid_create: grid sizes out of range", false);
    // Runs after a refusal as well, so the script then receives the negative id. Later calls with
    // that id must cope with finding no grid.
    RValue_SetReal(result, double(id));
}

FUNCTION_BUILTIN(F_GridDestroy)
{
    Grid_Destroy(I(args, 0));
}

FUNCTION_BUILTIN(F_GridClearAll)
{
    // An id without a grid is ignored silently; the other builtins that change or draw a grid
    // begin with the same lookup.
    if (CGrid* grid = Grid_Get(I(args, 0))) grid->ClearAll();
}

FUNCTION_BUILTIN(F_GridClearCell)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) grid->ClearCell(I(args, 1), I(args, 2));
}

FUNCTION_BUILTIN(F_GridClearRectangle)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) grid->ClearRectangle(I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}

FUNCTION_BUILTIN(F_GridAddCell)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) grid->AddCell(I(args, 1), I(args, 2));
}

FUNCTION_BUILTIN(F_GridGetCell)
{
    const CGrid* grid = Grid_Get(I(args, 0));
    // A missing grid reads as -1, since there is no cell to ask.
    RValue_SetReal(result, grid ? double(grid->GetCell(I(args, 1), I(args, 2))) : -1.0);
}

FUNCTION_BUILTIN(F_GridAddRectangle)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) grid->AddRectangle(I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}

// The one grid builtin that hands self and other on, along with the target and the script's flag.
FUNCTION_BUILTIN(F_GridAddInstances)
{
    if (CGrid* grid = Grid_Get(I(args, 0))) MP_GridAddInstances(grid, I(args, 1), Arg_GetBool(args, 2), self, other);
}

FUNCTION_BUILTIN(F_GridPath)
{
    // Like every path builtin, the path is checked first.
    CMotionPath* path = TargetPath(I(args, 1));
    // Leaves without writing a result, as the missing path has already been reported. The script's
    // order is grid then path, so the path is argument 1.
    if (!path) return;
    CGrid* grid = Grid_Get(I(args, 0));
    // A missing grid gives 0, just like a search that fails, so the script cannot tell the two
    // apart. The && keeps FindPath from being called through a null grid.
    SetFlag(result, grid && grid->FindPath(path, I(args, 2), I(args, 3), I(args, 4), I(args, 5), Arg_GetBool(args, 6)));
}

FUNCTION_BUILTIN(F_GridDraw)
{
    if (const CGrid* grid = Grid_Get(I(args, 0))) grid->Draw();
}

FUNCTION_BUILTIN(F_GridToDsGrid)
{
    // The table row says one argument; the destination is read only when given.
    Grid_ToDsGrid(I(args, 0), argc >= 2 ? I(args, 1) : -1);
}

} // namespace

// The counts include the leading path or grid id: mp_grid_path reads args 0 to 6 and so has 7.
// They must follow any change in what the functions read.
void Function_MotionPlanning_RegisterBuiltins()
{
    Builtin_Register("mp_linear_step", &F_LinearStep, 4, 0);
    Builtin_Register("mp_linear_path", &F_LinearPath, 5, 1);
    Builtin_Register("mp_linear_step_object", &F_LinearStepObject, 4, 0);
    Builtin_Register("mp_linear_path_object", &F_LinearPathObject, 5, 1);
    Builtin_Register("mp_potential_settings", &F_PotentialSettings, 4, 0);
    Builtin_Register("mp_potential_step", &F_PotentialStep, 4, 0);
    Builtin_Register("mp_potential_path", &F_PotentialPath, 6, 1);
    Builtin_Register("mp_potential_step_object", &F_PotentialStepObject, 4, 0);
    Builtin_Register("mp_potential_path_object", &F_PotentialPathObject, 6, 1);
    Builtin_Register("mp_grid_create", &F_GridCreate, 6, 1);
    Builtin_Register("mp_grid_destroy", &F_GridDestroy, 1, 1);
    Builtin_Register("mp_grid_clear_all", &F_GridClearAll, 1, 1);
    Builtin_Register("mp_grid_clear_cell", &F_GridClearCell, 3, 1);
    Builtin_Register("mp_grid_clear_rectangle", &F_GridClearRectangle, 5, 1);
    Builtin_Register("mp_grid_add_cell", &F_GridAddCell, 3, 1);
    Builtin_Register("mp_grid_get_cell", &F_GridGetCell, 3, 1);
    Builtin_Register("mp_grid_add_rectangle", &F_GridAddRectangle, 5, 1);
    Builtin_Register("mp_grid_add_instances", &F_GridAddInstances, 3, 1);
    Builtin_Register("mp_grid_path", &F_GridPath, 7, 1);
    Builtin_Register("mp_grid_draw", &F_GridDraw, 1, 1);
    Builtin_Register("mp_grid_to_ds_grid", &F_GridToDsGrid, 1, 1);
}

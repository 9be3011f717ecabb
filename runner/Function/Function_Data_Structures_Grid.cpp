// ds_grid_* builtins. They read all their arguments before the id check, so
// an argument of the wrong kind reports first.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsGrid.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Data_Structures.h"

namespace {
// Checks and unpacks the arguments of the grid functions and leaves the work on cells to
// CDS_Table. A handler typically reads its arguments, looks the id up in g_DsGridTable through
// Get, which reports a bad id and gives null, and returns early in that case. Families that differ
// in one operation share a helper: CellOp, RegionOp, DiskOp and GridRegionOp for changes,
// RectQuery and DiskQuery for questions. Single-cell reads and writes exist in a reporting and a
// silent form, and DsBuiltins_SetGridChecks chooses which one scripts reach.
CDS_Table* Get(int32_t id)
{
    CDS_Table* grid = g_DsGridTable.Get(id);
    if (!grid) DsError_BadId();
    return grid;
}

// Takes four whole numbers from index first on. With first = 1 they fill 1 to 4, which is why
// callers find the value operand at index 5. The corners are not put in order here.
DsRect ReadRect(const RValue* args, int first)
{
    return {Arg_GetInt32(args, first), Arg_GetInt32(args, first + 1), Arg_GetInt32(args, first + 2),
            Arg_GetInt32(args, first + 3)};
}

// Three reals, so a centre or radius may have a fraction. They fill 1 to 3 when first is 1, and
// the value operand follows at index 4, one place earlier than for a rectangle.
DsDisk ReadDisk(const RValue* args, int first)
{
    return {Arg_GetReal(args, first), Arg_GetReal(args, first + 1), Arg_GetReal(args, first + 2)};
}

// Prints and returns; it does not raise a runtime error. As it returns void, handlers can leave
// with a single return OutOfBounds(...) statement.
void OutOfBounds(int32_t id, int32_t x, int32_t y, const CDS_Table* grid)
{
    g_DebugConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", id, x, y,
                           grid->m_width, grid->m_height);
}

FUNCTION_BUILTIN(F_DsGridCreate)
{
    // The script gets the new grid's id as a real and passes it back as argument 0 of the other
    // functions.
    DsResult_Real(result, DsGrid_New(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(F_DsGridDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    grid->FreeCells();
    // The id is released before the object is deleted, so the table is not left with an entry for
    // a deleted grid. The cells go first, while the object still exists.
    g_DsGridTable.Release(id);
    delete grid;
}

FUNCTION_BUILTIN(F_DsGridCopy)
{
    CDS_Table* grid = Get(Arg_GetInt32(args, 0));
    if (!grid) return;
    // Argument 0 is the destination and argument 1 the source. The source is looked up only after
    // the destination was found, so two bad ids give one report.
    if (CDS_Table* source = Get(Arg_GetInt32(args, 1))) grid->Copy(source);
}

FUNCTION_BUILTIN(F_DsGridResize)
{
    int32_t id = Arg_GetInt32(args, 0);
    int32_t width = Arg_GetInt32(args, 1);
    int32_t height = Arg_GetInt32(args, 2);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    // A size such as 0 by 5 raises the error and leaves the grid as it was. The id has been
    // checked before, so a bad id is reported ahead of a bad size.
    if (width <= 0 || height <= 0) {
        Error_Runtime("%s", "Error: Can not resize a grid with a dimension of <=0\n");
        return;
    }
    grid->Resize(width, height);
}

FUNCTION_BUILTIN(F_DsGridWidth)
{
    // Set before the lookup so that a bad id answers 0; a valid grid then overwrites it. The
    // height function does the same.
    DsResult_Real(result, 0.0);
    if (CDS_Table* grid = Get(Arg_GetInt32(args, 0))) DsResult_Real(result, grid->m_width);
}

FUNCTION_BUILTIN(F_DsGridHeight)
{
    DsResult_Real(result, 0.0);
    if (CDS_Table* grid = Get(Arg_GetInt32(args, 0))) DsResult_Real(result, grid->m_height);
}

FUNCTION_BUILTIN(F_DsGridClear)
{
    // The value is handed over as the RValue itself, without conversion, so its kind reaches the
    // grid. The set functions do likewise.
    if (CDS_Table* grid = Get(Arg_GetInt32(args, 0))) grid->Clear(&args[1]);
}

FUNCTION_BUILTIN(F_DsGridSetPre)
{
    int32_t id = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    if (!grid->Inside(x, y)) return OutOfBounds(id, x, y, grid);
    grid->SetCell(x, y, &args[3]);
    // Answers the new value, taken from the argument and not read back from the cell. With 5 in
    // the cell and 6 written, this gives 6 where F_DsGridSetPost gives 5.
    DsResult_Copy(result, &args[3], false);
}

FUNCTION_BUILTIN(F_DsGridSetPost)
{
    int32_t id = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    if (!grid->Inside(x, y)) return OutOfBounds(id, x, y, grid);
    // The old content has to be copied out before SetCell replaces it; in the other order the
    // result would be the new value.
    DsResult_Copy(result, grid->Cell(x, y), false);
    grid->SetCell(x, y, &args[3]);
}

void CellOp(RValue* args, int32_t operation)
{
    int32_t id = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    // Unlike the set functions, this does not test the position itself: x and y go to the grid's
    // CellOp as given, together with the id.
    if (CDS_Table* grid = Get(id)) grid->CellOp(id, operation, x, y, &args[3]);
}

FUNCTION_BUILTIN(F_DsGridAdd) { CellOp(args, DS_GRID_ADD); }
FUNCTION_BUILTIN(F_DsGridMultiply) { CellOp(args, DS_GRID_MULTIPLY); }

// Shared by set, add and multiply over a rectangle; the operation code is the one thing that
// differs. The operand is argument 5, after the id and four corner numbers.
void RegionOp(RValue* args, int32_t operation)
{
    int32_t id = Arg_GetInt32(args, 0);
    DsRect rect = ReadRect(args, 1);
    if (CDS_Table* grid = Get(id)) grid->RegionOp(operation, rect, &args[5]);
}

FUNCTION_BUILTIN(F_DsGridSetRegion) { RegionOp(args, DS_GRID_SET); }
FUNCTION_BUILTIN(F_DsGridAddRegion) { RegionOp(args, DS_GRID_ADD); }
FUNCTION_BUILTIN(F_DsGridMultiplyRegion) { RegionOp(args, DS_GRID_MULTIPLY); }

void DiskOp(RValue* args, int32_t operation)
{
    int32_t id = Arg_GetInt32(args, 0);
    DsDisk disk = ReadDisk(args, 1);
    if (CDS_Table* grid = Get(id)) grid->DiskOp(operation, disk, &args[4]);
}

FUNCTION_BUILTIN(F_DsGridSetDisk) { DiskOp(args, DS_GRID_SET); }
FUNCTION_BUILTIN(F_DsGridAddDisk) { DiskOp(args, DS_GRID_ADD); }
FUNCTION_BUILTIN(F_DsGridMultiplyDisk) { DiskOp(args, DS_GRID_MULTIPLY); }

// Reads destination id, source id, four corner numbers and a target position, 2 + 4 + 2 = 8
// arguments. Nothing here stops both ids from naming the same grid, so the two pointers may be
// equal.
void GridRegionOp(RValue* args, int32_t operation)
{
    int32_t id = Arg_GetInt32(args, 0), sourceId = Arg_GetInt32(args, 1);
    DsRect rect = ReadRect(args, 2);
    int32_t x = Arg_GetInt32(args, 6), y = Arg_GetInt32(args, 7);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    if (CDS_Table* source = Get(sourceId)) grid->GridRegionOp(operation, source, rect, x, y);
}

FUNCTION_BUILTIN(F_DsGridSetGridRegion) { GridRegionOp(args, DS_GRID_SET); }
FUNCTION_BUILTIN(F_DsGridAddGridRegion) { GridRegionOp(args, DS_GRID_ADD); }
FUNCTION_BUILTIN(F_DsGridMultiplyGridRegion) { GridRegionOp(args, DS_GRID_MULTIPLY); }

// Runs op only when the grid exists; after a bad id the result is left as the caller supplied it.
// Op is a template parameter so that each question can pass its own lambda.
template <typename Op>
void RectQuery(RValue* result, RValue* args, Op op)
{
    int32_t id = Arg_GetInt32(args, 0);
    DsRect rect = ReadRect(args, 1);
    if (CDS_Table* grid = Get(id)) op(grid, result, rect);
}

// The same pattern as RectQuery with a disk read as three reals, so a query takes 4 arguments
// instead of 5.
template <typename Op>
void DiskQuery(RValue* result, RValue* args, Op op)
{
    int32_t id = Arg_GetInt32(args, 0);
    DsDisk disk = ReadDisk(args, 1);
    if (CDS_Table* grid = Get(id)) op(grid, result, disk);
}

FUNCTION_BUILTIN(F_DsGridGetSum)
{
    RectQuery(result, args, [](CDS_Table* g, RValue* out, DsRect r) { g->GetSum(out, r); });
}
FUNCTION_BUILTIN(F_DsGridGetMax)
{
    RectQuery(result, args, [](CDS_Table* g, RValue* out, DsRect r) { g->GetMax(out, r); });
}
FUNCTION_BUILTIN(F_DsGridGetMin)
{
    RectQuery(result, args, [](CDS_Table* g, RValue* out, DsRect r) { g->GetMin(out, r); });
}
FUNCTION_BUILTIN(F_DsGridGetMean)
{
    RectQuery(result, args, [](CDS_Table* g, RValue* out, DsRect r) { g->GetMean(out, r); });
}
FUNCTION_BUILTIN(F_DsGridGetDiskSum)
{
    DiskQuery(result, args, [](CDS_Table* g, RValue* out, DsDisk d) { g->GetDiskSum(out, d); });
}
FUNCTION_BUILTIN(F_DsGridGetDiskMax)
{
    DiskQuery(result, args, [](CDS_Table* g, RValue* out, DsDisk d) { g->GetDiskMax(out, d); });
}
FUNCTION_BUILTIN(F_DsGridGetDiskMin)
{
    DiskQuery(result, args, [](CDS_Table* g, RValue* out, DsDisk d) { g->GetDiskMin(out, d); });
}
FUNCTION_BUILTIN(F_DsGridGetDiskMean)
{
    DiskQuery(result, args, [](CDS_Table* g, RValue* out, DsDisk d) { g->GetDiskMean(out, d); });
}

void ValueRect(RValue* result, RValue* args, int which)
{
    // Capturing by reference works because RectQuery calls the lambda before it returns, while
    // args and which are still alive.
    RectQuery(result, args, [&](CDS_Table* g, RValue* out, DsRect r) { g->ValueSearch(out, r, &args[5], which); });
}

void ValueDisk(RValue* result, RValue* args, int which)
{
    DiskQuery(result, args,
              [&](CDS_Table* g, RValue* out, DsDisk d) { g->ValueDiskSearch(out, d, &args[4], which); });
}

// The last number picks the answer of the shared search: 0 for whether the value exists, 1 for its
// x and 2 for its y. The disk versions use the same codes.
FUNCTION_BUILTIN(F_DsGridValueExists) { ValueRect(result, args, 0); }
FUNCTION_BUILTIN(F_DsGridValueX) { ValueRect(result, args, 1); }
FUNCTION_BUILTIN(F_DsGridValueY) { ValueRect(result, args, 2); }
FUNCTION_BUILTIN(F_DsGridValueDiskExists) { ValueDisk(result, args, 0); }
FUNCTION_BUILTIN(F_DsGridValueDiskX) { ValueDisk(result, args, 1); }
FUNCTION_BUILTIN(F_DsGridValueDiskY) { ValueDisk(result, args, 2); }

FUNCTION_BUILTIN(F_DsGridShuffle)
{
    if (CDS_Table* grid = Get(Arg_GetInt32(args, 0))) grid->Shuffle();
}

FUNCTION_BUILTIN(F_DsGridWrite)
{
    CDS_Table* grid = Get(Arg_GetInt32(args, 0));
    if (!grid) return;
    char* text = nullptr;
    grid->WriteText(&text);
    // WriteText leaves its text in a buffer this handler must give up; DsResult_TakeText stores it
    // in the result and frees it, so text must not be used afterwards. It also accepts the null
    // set above.
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsGridRead)
{
    int32_t id = Arg_GetInt32(args, 0);
    const char* text = Arg_GetString(args, 1);
    bool legacy = DsArg_LegacyFlag(argc, args);
    CDS_Table* grid = Get(id);
    // With a bad id or null text the grid keeps its content.
    if (grid && text) grid->ReadText(text, legacy);
}

FUNCTION_BUILTIN(F_DsGridSort)
{
    int32_t id = Arg_GetInt32(args, 0), column = Arg_GetInt32(args, 1);
    bool ascending = Arg_GetBool(args, 2);
    // Sort takes a direction and not a flag: true becomes 1 and false becomes -1.
    if (CDS_Table* grid = Get(id)) grid->Sort(column, ascending ? 1 : -1);
}

FUNCTION_BUILTIN(F_DsGridSet)
{
    int32_t id = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    if (!grid->Inside(x, y)) return OutOfBounds(id, x, y, grid);
    grid->SetCell(x, y, &args[3]);
}

FUNCTION_BUILTIN(F_DsGridGet)
{
    int32_t id = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    // Set ahead of both checks, so a bad id and a position outside the grid answer undefined
    // instead of whatever result held before.
    Result_SetUndefined(result);
    CDS_Table* grid = Get(id);
    if (!grid) return;
    if (!grid->Inside(x, y)) return OutOfBounds(id, x, y, grid);
    DsResult_Copy(result, grid->Cell(x, y), false);
}

// Release mode skips the messages, not the bounds: a bad id or cell is
// ignored silently rather than touching memory outside the grid.
FUNCTION_BUILTIN(F_DsGridSetUnchecked)
{
    // Asks the table directly because the local Get would report a bad id.
    CDS_Table* grid = g_DsGridTable.Get(Arg_GetInt32(args, 0));
    int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    if (grid && grid->Inside(x, y)) grid->SetCell(x, y, &args[3]);
}

FUNCTION_BUILTIN(F_DsGridGetUnchecked)
{
    CDS_Table* grid = g_DsGridTable.Get(Arg_GetInt32(args, 0));
    int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    // Gives the silent form the same undefined answer on failure as F_DsGridGet, so scripts see
    // the same result in both modes.
    Result_SetUndefined(result);
    if (grid && grid->Inside(x, y)) DsResult_Copy(result, grid->Cell(x, y), false);
}
} // namespace

void DsBuiltins_SetGridChecks(bool checked)
{
    // Swaps handlers by name, so these strings must match the registered rows. Just these two
    // change; the pre and post forms of set keep their messages in either mode.
    Function_Replace("ds_grid_set", checked ? F_DsGridSet : F_DsGridSetUnchecked);
    Function_Replace("ds_grid_get", checked ? F_DsGridGet : F_DsGridGetUnchecked);
}

void DsBuiltins_RegisterGrid()
{
    Builtin_Register("ds_grid_create", F_DsGridCreate, 2, 1);
    Builtin_Register("ds_grid_destroy", F_DsGridDestroy, 1, 1);
    Builtin_Register("ds_grid_copy", F_DsGridCopy, 2, 1);
    Builtin_Register("ds_grid_resize", F_DsGridResize, 3, 1);
    Builtin_Register("ds_grid_width", F_DsGridWidth, 1, 1);
    Builtin_Register("ds_grid_height", F_DsGridHeight, 1, 1);
    Builtin_Register("ds_grid_clear", F_DsGridClear, 2, 1);
    // Registration starts with the reporting pair for set and get; the silent pair comes in
    // through DsBuiltins_SetGridChecks.
    Builtin_Register("ds_grid_set", F_DsGridSet, 4, 1);
    Builtin_Register("ds_grid_set_pre", F_DsGridSetPre, 4, 1);
    Builtin_Register("ds_grid_set_post", F_DsGridSetPost, 4, 1);
    Builtin_Register("ds_grid_add", F_DsGridAdd, 4, 1);
    Builtin_Register("ds_grid_multiply", F_DsGridMultiply, 4, 1);
    Builtin_Register("ds_grid_set_region", F_DsGridSetRegion, 6, 1);
    Builtin_Register("ds_grid_add_region", F_DsGridAddRegion, 6, 1);
    Builtin_Register("ds_grid_multiply_region", F_DsGridMultiplyRegion, 6, 1);
    Builtin_Register("ds_grid_set_disk", F_DsGridSetDisk, 5, 1);
    Builtin_Register("ds_grid_add_disk", F_DsGridAddDisk, 5, 1);
    Builtin_Register("ds_grid_multiply_disk", F_DsGridMultiplyDisk, 5, 1);
    Builtin_Register("ds_grid_set_grid_region", F_DsGridSetGridRegion, 8, 1);
    Builtin_Register("ds_grid_add_grid_region", F_DsGridAddGridRegion, 8, 1);
    Builtin_Register("ds_grid_multiply_grid_region", F_DsGridMultiplyGridRegion, 8, 1);
    Builtin_Register("ds_grid_get", F_DsGridGet, 3, 1);
    Builtin_Register("ds_grid_get_sum", F_DsGridGetSum, 5, 1);
    Builtin_Register("ds_grid_get_max", F_DsGridGetMax, 5, 1);
    Builtin_Register("ds_grid_get_min", F_DsGridGetMin, 5, 1);
    Builtin_Register("ds_grid_get_mean", F_DsGridGetMean, 5, 1);
    Builtin_Register("ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4, 1);
    Builtin_Register("ds_grid_get_disk_max", F_DsGridGetDiskMax, 4, 1);
    Builtin_Register("ds_grid_get_disk_min", F_DsGridGetDiskMin, 4, 1);
    Builtin_Register("ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4, 1);
    Builtin_Register("ds_grid_value_exists", F_DsGridValueExists, 6, 1);
    Builtin_Register("ds_grid_value_x", F_DsGridValueX, 6, 1);
    Builtin_Register("ds_grid_value_y", F_DsGridValueY, 6, 1);
    Builtin_Register("ds_grid_value_disk_exists", F_DsGridValueDiskExists, 5, 1);
    Builtin_Register("ds_grid_value_disk_x", F_DsGridValueDiskX, 5, 1);
    Builtin_Register("ds_grid_value_disk_y", F_DsGridValueDiskY, 5, 1);
    Builtin_Register("ds_grid_shuffle", F_DsGridShuffle, 1, 1);
    Builtin_Register("ds_grid_write", F_DsGridWrite, 1, 1);
    Builtin_Register("ds_grid_read", F_DsGridRead, 2, 1);
    Builtin_Register("ds_grid_sort", F_DsGridSort, 3, 1);
}

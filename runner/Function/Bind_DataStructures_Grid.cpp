// The ds_grid_* builtins, one declaration row each. They read all their
// arguments before the id check, so an argument of the wrong kind reports
// first.
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsGrid.h"
#include "DataStructures/DsScriptOps.h"
#include "Function/Bind_DataStructures.h"
#include "Function/Function_Data_Structures.h"

using namespace binding;
using ds_bind::LegacyFlag;

namespace {
// Typed int32_t copies of the grid operation codes, so that Fixed can hand them to the shared
// handlers as constants of that type.
constexpr int32_t kSet = DS_GRID_SET, kAdd = DS_GRID_ADD, kMultiply = DS_GRID_MULTIPLY;
// These numbers are an agreement with DsGridOp_Statistic and DsGridOp_DiskStatistic, which receive
// them as their last parameter, so they can't be renumbered here alone.
constexpr int32_t kSum = 0, kMax = 1, kMin = 2, kMean = 3;

// The handlers of ds_grid_set and ds_grid_get: checked, and the release-mode
// pair that DsBuiltins_SetGridChecks swaps in.
constexpr BuiltinHandler kSetChecked = Handler<DsGridOp_Set, Always, Int, Int, Int, Value>;
constexpr BuiltinHandler kGetChecked = Handler<DsGridOp_Get, Always, Int, Int, Int>;
// The unchecked pair lists the same kinds as the checked pair, so a swap changes which function
// runs but not how the script's arguments are read.
constexpr BuiltinHandler kSetUnchecked = Handler<DsGridOp_SetUnchecked, Always, Int, Int, Int, Value>;
constexpr BuiltinHandler kGetUnchecked = Handler<DsGridOp_GetUnchecked, Always, Int, Int, Int>;
} // namespace

// Acts on the two names that DsBuiltins_RegisterGrid enters with their checked handlers, so it
// belongs after that call. Passing true puts the checked pair back. The other grid builtins,
// ds_grid_set_pre and ds_grid_set_post among them, keep their handlers either way.
void DsBuiltins_SetGridChecks(bool checked)
{
    Function_Replace("ds_grid_set", checked ? kSetChecked : kSetUnchecked);
    Function_Replace("ds_grid_get", checked ? kGetChecked : kGetUnchecked);
}

void DsBuiltins_RegisterGrid()
{
    Bind<DsGrid_New>("ds_grid_create", 2, 1);
    Bind<DsGridOp_Destroy>("ds_grid_destroy", 1, 1);
    Bind<DsGridOp_Copy>("ds_grid_copy", 2, 1);
    Bind<DsGridOp_Resize>("ds_grid_resize", 3, 1);
    Bind<DsGridOp_Width>("ds_grid_width", 1, 1);
    Bind<DsGridOp_Height>("ds_grid_height", 1, 1);
    Bind<DsGridOp_Clear, Always, Int, Value>("ds_grid_clear", 2, 1);
    // Registered from the named constant, so the table starts with the very handler that
    // DsBuiltins_SetGridChecks(true) restores.
    Builtin_Register("ds_grid_set", kSetChecked, 4, 1);
    Bind<DsGridOp_SetPre, Always, Int, Int, Int, Value>("ds_grid_set_pre", 4, 1);
    Bind<DsGridOp_SetPost, Always, Int, Int, Int, Value>("ds_grid_set_post", 4, 1);
    // The script gives four arguments and the row adds the operation as a fifth parameter, which
    // lets add and multiply share one function.
    Bind<DsGridOp_Cell, Always, Int, Int, Int, Value, Fixed<kAdd>>("ds_grid_add", 4, 1);
    Bind<DsGridOp_Cell, Always, Int, Int, Int, Value, Fixed<kMultiply>>("ds_grid_multiply", 4, 1);
    Bind<DsGridOp_Region, Always, Int, Int, Int, Int, Int, Value, Fixed<kSet>>("ds_grid_set_region", 6, 1);
    Bind<DsGridOp_Region, Always, Int, Int, Int, Int, Int, Value, Fixed<kAdd>>("ds_grid_add_region", 6, 1);
    Bind<DsGridOp_Region, Always, Int, Int, Int, Int, Int, Value, Fixed<kMultiply>>("ds_grid_multiply_region", 6, 1);
    // The disk's three numbers are read as Real, so a fraction such as 2.5 reaches the function,
    // where an Int could not hold it.
    Bind<DsGridOp_Disk, Always, Int, Real, Real, Real, Value, Fixed<kSet>>("ds_grid_set_disk", 5, 1);
    Bind<DsGridOp_Disk, Always, Int, Real, Real, Real, Value, Fixed<kAdd>>("ds_grid_add_disk", 5, 1);
    Bind<DsGridOp_Disk, Always, Int, Real, Real, Real, Value, Fixed<kMultiply>>("ds_grid_multiply_disk", 5, 1);
    // No Value kind here: all eight script arguments are read as Int, and the operation follows as
    // the ninth parameter.
    Bind<DsGridOp_GridRegion, Always, Int, Int, Int, Int, Int, Int, Int, Int, Fixed<kSet>>("ds_grid_set_grid_region", 8, 1);
    Bind<DsGridOp_GridRegion, Always, Int, Int, Int, Int, Int, Int, Int, Int, Fixed<kAdd>>("ds_grid_add_grid_region", 8, 1);
    Bind<DsGridOp_GridRegion, Always, Int, Int, Int, Int, Int, Int, Int, Int, Fixed<kMultiply>>(
        "ds_grid_multiply_grid_region", 8, 1);
    Builtin_Register("ds_grid_get", kGetChecked, 3, 1);
    // The last parameter picks the statistic: ds_grid_get_sum passes 0 and ds_grid_get_mean passes
    // 3, after the same five Ints.
    Bind<DsGridOp_Statistic, Always, Int, Int, Int, Int, Int, Fixed<kSum>>("ds_grid_get_sum", 5, 1);
    Bind<DsGridOp_Statistic, Always, Int, Int, Int, Int, Int, Fixed<kMax>>("ds_grid_get_max", 5, 1);
    Bind<DsGridOp_Statistic, Always, Int, Int, Int, Int, Int, Fixed<kMin>>("ds_grid_get_min", 5, 1);
    Bind<DsGridOp_Statistic, Always, Int, Int, Int, Int, Int, Fixed<kMean>>("ds_grid_get_mean", 5, 1);
    Bind<DsGridOp_DiskStatistic, Always, Int, Real, Real, Real, Fixed<kSum>>("ds_grid_get_disk_sum", 4, 1);
    Bind<DsGridOp_DiskStatistic, Always, Int, Real, Real, Real, Fixed<kMax>>("ds_grid_get_disk_max", 4, 1);
    Bind<DsGridOp_DiskStatistic, Always, Int, Real, Real, Real, Fixed<kMin>>("ds_grid_get_disk_min", 4, 1);
    Bind<DsGridOp_DiskStatistic, Always, Int, Real, Real, Real, Fixed<kMean>>("ds_grid_get_disk_mean", 4, 1);
    // The fixed number picks the answer: 0 for whether the value is there, 1 for its x and 2 for
    // its y. The disk searches below use the same coding.
    Bind<DsGridOp_ValueSearch, Always, Int, Int, Int, Int, Int, Value, Fixed<0>>("ds_grid_value_exists", 6, 1);
    Bind<DsGridOp_ValueSearch, Always, Int, Int, Int, Int, Int, Value, Fixed<1>>("ds_grid_value_x", 6, 1);
    Bind<DsGridOp_ValueSearch, Always, Int, Int, Int, Int, Int, Value, Fixed<2>>("ds_grid_value_y", 6, 1);
    Bind<DsGridOp_ValueDiskSearch, Always, Int, Real, Real, Real, Value, Fixed<0>>("ds_grid_value_disk_exists", 5, 1);
    Bind<DsGridOp_ValueDiskSearch, Always, Int, Real, Real, Real, Value, Fixed<1>>("ds_grid_value_disk_x", 5, 1);
    Bind<DsGridOp_ValueDiskSearch, Always, Int, Real, Real, Real, Value, Fixed<2>>("ds_grid_value_disk_y", 5, 1);
    Bind<DsGridOp_Shuffle>("ds_grid_shuffle", 1, 1);
    Bind<DsGridOp_Write>("ds_grid_write", 1, 1);
    // The kinds stand in argument order, so the id is read first here, unlike in ds_list_read. The
    // count of 2 leaves out the optional flag: a two-argument call gives false, and a third
    // argument of 1 gives true.
    Bind<DsGridOp_Read, Always, Int, Text, LegacyFlag>("ds_grid_read", 2, 1);
    Bind<DsGridOp_Sort>("ds_grid_sort", 3, 1);
}

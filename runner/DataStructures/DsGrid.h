// Grids for other subsystems: creation, the release-mode access switch and
// the grid store of the CSV loader.
#pragma once
#include <cstdint>

class ICSVGridStore;

// A new grid of width x height real 0 cells in the first free grid id.
int32_t DsGrid_New(int32_t width, int32_t height);
// true: ds_grid_set and ds_grid_get check the id and cell and report; false:
// the release-mode pair without messages. The switch that swaps the rows of
// the builtin table is the builtin family's, installed by Main; until then
// this does nothing.
void DataStructures_SetGridChecks(bool checked);
// Installs that switch; null restores the default, which does nothing.
void DsGrid_SetCheckSwitch(void (*apply)(bool checked));
// The ds_grid table as the store of load_csv.
ICSVGridStore& DsGrid_CSVStore();

// A grid's cells copied into a ds_grid.
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Error_Report.h"
#include "Motion/MotionGrid.h"

void Grid_ToDsGrid(int32_t grid, int32_t dsGrid)
{
    CGrid* source = Grid_Get(grid);
    CDS_Table* destination = Ds_GridTable().Get(dsGrid);
    if (!source || !destination) {
        Error_ReportRuntime("Invalid source or destination grid", false);
        return;
    }
    // The sizes must match exactly, because the loop below uses the same (h, v) in both grids
    // without offset or clipping.
    if (destination->m_width != source->HCells() || destination->m_height != source->VCells()) {
        Error_ReportRuntime("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t v = 0; v < source->VCells(); ++v)
        for (int32_t h = 0; h < source->HCells(); ++h) {
            RValue value;
            // Outside a search a cell holds 0 or -1, so the ds_grid receives 0 for free and -1 for
            // forbidden.
            RValue_SetReal(&value, double(source->GetCell(h, v)));
            destination->SetCell(h, v, &value);
        }
}

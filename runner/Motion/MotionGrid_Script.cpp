/*
 * Looks up a grid by id on each call and forwards the work to it, so no grid pointer is kept
 * between calls. Because slots are reused, an old id can come to name a newer grid.
 */
#include "Motion/MotionGrid_Script.h"

#include "Debug/Error_Report.h"
#include "Motion/MotionGrid.h"
#include "Path/Path_Table.h"

int32_t Grid_CreateReported(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                            int32_t cellHeight)
{
    const int32_t id = Grid_Create(left, top, hcells, vcells, cellWidth, cellHeight);
    // Slot 0 is a valid id, so failure is tested as negative, not as zero.
    if (id < 0) Error_ReportRuntime("mp_grid_create: grid sizes out of range", false);
    return id;
}

void Grid_ClearAllOf(int32_t id)
{
    if (CGrid* grid = Grid_Get(id)) grid->ClearAll();
}

void Grid_ClearCellOf(int32_t id, int32_t h, int32_t v)
{
    if (CGrid* grid = Grid_Get(id)) grid->ClearCell(h, v);
}

void Grid_ClearRectangleOf(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (CGrid* grid = Grid_Get(id)) grid->ClearRectangle(x1, y1, x2, y2);
}

void Grid_AddCellOf(int32_t id, int32_t h, int32_t v)
{
    if (CGrid* grid = Grid_Get(id)) grid->AddCell(h, v);
}

int32_t Grid_GetCellOf(int32_t id, int32_t h, int32_t v)
{
    const CGrid* grid = Grid_Get(id);
    // A forbidden cell also reads as -1, so a script sees a missing grid as blocked everywhere.
    return grid ? grid->GetCell(h, v) : -1;
}

void Grid_AddRectangleOf(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (CGrid* grid = Grid_Get(id)) grid->AddRectangle(x1, y1, x2, y2);
}

bool Grid_FindPathOf(int32_t id, int32_t path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal)
{
    CGrid* grid = Grid_Get(id);
    CMotionPath* target = Path_Get(path);
    // Both lookups are tested first, so a missing grid or path resource gives false before any
    // cell is numbered.
    return grid && target && grid->FindPath(target, xs, ys, xg, yg, allowDiagonal);
}

void Grid_DrawOf(int32_t id)
{
    if (const CGrid* grid = Grid_Get(id)) grid->Draw();
}

// The planning grids as a script addresses them, by id: an id that names no
// grid changes nothing, reads a cell as -1 and finds no path.
#pragma once
#include <cstdint>

// A new grid's id; -1 after reporting sizes a grid cannot have (none or too
// many cells) rather than allocating them.
int32_t Grid_CreateReported(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                            int32_t cellHeight);
void Grid_ClearAllOf(int32_t id);
void Grid_ClearCellOf(int32_t id, int32_t h, int32_t v);
void Grid_ClearRectangleOf(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Grid_AddCellOf(int32_t id, int32_t h, int32_t v);
int32_t Grid_GetCellOf(int32_t id, int32_t h, int32_t v);
void Grid_AddRectangleOf(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A path through the grid into the path resource (which must exist); false
// without a grid of that id.
bool Grid_FindPathOf(int32_t id, int32_t path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal);
void Grid_DrawOf(int32_t id);

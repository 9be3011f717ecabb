// Planning grids: a coarse grid of free and forbidden cells over a region of
// the room, and a breadth-first wave through it that fills a path. Grids
// live in one table; an id is a slot, and a destroyed grid's slot is reused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CMotionPath;

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight, int32_t hcells, int32_t vcells);
    virtual ~CGrid() = default;

    void ClearAll();
    // Inside the grid only; other cells change nothing.
    void ClearCell(int32_t h, int32_t v);
    void AddCell(int32_t h, int32_t v);
    // The cell's value; -1 for a cell outside the grid.
    int32_t GetCell(int32_t h, int32_t v) const;
    // The cells covered by the room rectangle become free (clear) or forbidden (add).
    void ClearRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void AddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Forbids the cells under a bounding box. With a touch test, only cells
    // not yet forbidden whose room rectangle (left, top, right, bottom,
    // inclusive) the test accepts.
    using TouchTest = bool (*)(void* context, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void AddBox(int32_t boxLeft, int32_t boxTop, int32_t boxRight, int32_t boxBottom, TouchTest touch,
                void* context);
    // A path from the start to the goal through cell centres; false (the
    // path and the grid unchanged) when either end lies outside the grid or
    // in a forbidden cell, or when no way connects them.
    bool FindPath(CMotionPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal);
    // Every cell as a filled rectangle: red when forbidden, green otherwise.
    void Draw() const;

    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    int32_t HCells() const { return m_hcells; }
    int32_t VCells() const { return m_vcells; }

private:
    void SetRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    bool ContainsPoint(int32_t x, int32_t y) const;
    int32_t& At(int32_t h, int32_t v) { return m_cells[size_t(h) * size_t(m_vcells) + size_t(v)]; }
    int32_t At(int32_t h, int32_t v) const { return m_cells[size_t(h) * size_t(m_vcells) + size_t(v)]; }
    void TracePath(CMotionPath* path, int32_t goal, int32_t start, int32_t xs, int32_t ys, int32_t xg, int32_t yg,
                   bool allowDiagonal) const;
    void ResetWave();

    int32_t m_left, m_top;
    int32_t m_cellWidth, m_cellHeight;
    int32_t m_hcells, m_vcells;
    std::vector<int32_t> m_cells;  // (h, v) at h * vcells + v: 0 free, -1 forbidden, > 0 wave numbers
};

// The largest number of cells a script may ask for (64 MiB of cells).
constexpr int64_t kGridMaxCells = int64_t(1) << 24;

// Whether a script's grid sizes can be made: positive cell sizes and
// counts, at most kGridMaxCells cells, and a grid area that fits in room
// coordinates.
bool Grid_SizesValid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                     int32_t cellHeight);
// A new grid of free cells in the first empty slot; its id. -1 when the
// sizes are refused by Grid_SizesValid.
int32_t Grid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                    int32_t cellHeight);
// The grid of that id; null for an id out of range or an empty slot.
CGrid* Grid_Get(int32_t id);
void Grid_Destroy(int32_t id);
// Shutdown: every grid and the table.
void Grid_FreeAll();
// Copies the cells into the ds_grid of the same size, reporting a bad id or
// a size mismatch as a runtime error.
void Grid_ToDsGrid(int32_t grid, int32_t dsGrid);

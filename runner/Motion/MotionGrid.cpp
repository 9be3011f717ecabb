/*
 * Keeps grids of free and forbidden cells and finds paths through them. Adding and clearing write
 * -1 and 0; FindPath then spreads a breadth-first wave of rising positive numbers over the free
 * cells of the same array, TracePath follows those numbers down from the goal to the start, and
 * ResetWave turns them back to 0. Positive values therefore last only as long as one search. The
 * queue behind the wave is shared by the grids, so two searches must not overlap.
 */
#include "Motion/MotionGrid.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "Motion/MotionGrid_Queue.h"
#include "Path/MotionPath.h"

namespace {

// Owns the grids. An id is an index here, so a destroyed grid leaves a null entry instead of being
// erased, which would renumber the grids after it.
std::vector<CGrid*> s_grids;

} // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t cellWidth, int32_t cellHeight, int32_t hcells, int32_t vcells)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_hcells(hcells),
      m_vcells(vcells), m_cells(size_t(hcells) * size_t(vcells), 0)
{
}

void CGrid::ClearAll()
{
    std::fill(m_cells.begin(), m_cells.end(), 0);
}

void CGrid::ClearCell(int32_t h, int32_t v)
{
    if (h >= 0 && h < m_hcells && v >= 0 && v < m_vcells) At(h, v) = 0;
}

void CGrid::AddCell(int32_t h, int32_t v)
{
    if (h >= 0 && h < m_hcells && v >= 0 && v < m_vcells) At(h, v) = -1;
}

int32_t CGrid::GetCell(int32_t h, int32_t v) const
{
    if (h < 0 || h >= m_hcells || v < 0 || v >= m_vcells) return -1;
    return At(h, v);
}

void CGrid::SetRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    // Room coordinates may lie far outside the grid: widen before subtracting.
    const int64_t h1 = std::max<int64_t>((int64_t(std::min(x1, x2)) - m_left) / m_cellWidth, 0);
    // With left 0, 32-wide cells and 10 columns, x from 40 to 100 covers columns 1 to 3. For x
    // from 400 to 500 the first column is 12 while the last is clamped to 9, so the loop does not
    // run.
    const int64_t h2 = std::min<int64_t>((int64_t(std::max(x1, x2)) - m_left) / m_cellWidth, m_hcells - 1);
    const int64_t v1 = std::max<int64_t>((int64_t(std::min(y1, y2)) - m_top) / m_cellHeight, 0);
    const int64_t v2 = std::min<int64_t>((int64_t(std::max(y1, y2)) - m_top) / m_cellHeight, m_vcells - 1);
    for (int64_t h = h1; h <= h2; ++h)
        for (int64_t v = v1; v <= v2; ++v) At(int32_t(h), int32_t(v)) = value;
}

void CGrid::ClearRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRange(x1, y1, x2, y2, 0);
}

void CGrid::AddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRange(x1, y1, x2, y2, -1);
}

void CGrid::AddBox(int32_t boxLeft, int32_t boxTop, int32_t boxRight, int32_t boxBottom, TouchTest touch,
                   void* context)
{
    const int64_t h1 = std::max<int64_t>((int64_t(boxLeft) - m_left) / m_cellWidth, 0);
    const int64_t h2 = std::min<int64_t>((int64_t(boxRight) - m_left) / m_cellWidth, m_hcells - 1);
    const int64_t v1 = std::max<int64_t>((int64_t(boxTop) - m_top) / m_cellHeight, 0);
    const int64_t v2 = std::min<int64_t>((int64_t(boxBottom) - m_top) / m_cellHeight, m_vcells - 1);
    for (int64_t h = h1; h <= h2; ++h)
        for (int64_t v = v1; v <= v2; ++v) {
            int32_t& cell = At(int32_t(h), int32_t(v));
            if (!touch) {
                cell = -1;
                continue;
            }
            // An already forbidden cell cannot change, so the touch call is spared.
            if (cell == -1) continue;
            const int32_t x = m_left + int32_t(h) * m_cellWidth, y = m_top + int32_t(v) * m_cellHeight;
            // The far edges are inclusive: column 2 of 32-wide cells from 0 is tested as 64 to 95.
            if (touch(context, x, y, x + m_cellWidth - 1, y + m_cellHeight - 1)) cell = -1;
        }
}

// The far edges are exclusive: 10 columns of 32 from 0 accept x from 0 to 319. FindPath relies on
// this for its divisions to give indices inside the grid.
bool CGrid::ContainsPoint(int32_t x, int32_t y) const
{
    return x >= m_left && int64_t(x) < int64_t(m_left) + int64_t(m_cellWidth) * m_hcells && y >= m_top &&
           int64_t(y) < int64_t(m_top) + int64_t(m_cellHeight) * m_vcells;
}

bool CGrid::FindPath(CMotionPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal)
{
    if (!path) return false;
    // A search that stops at its goal leaves cells waiting, which must not leak into this one.
    GridQueue_Clear();
    if (!ContainsPoint(xs, ys) || !ContainsPoint(xg, yg)) return false;
    const int32_t hs = (xs - m_left) / m_cellWidth, vs = (ys - m_top) / m_cellHeight;
    const int32_t hg = (xg - m_left) / m_cellWidth, vg = (yg - m_top) / m_cellHeight;
    if (At(hs, vs) == -1 || At(hg, vg) == -1) return false;

    // Cells travel through the queue as one number, h * m_vcells + v, the same layout At uses.
    // With 10 rows, cell (3, 4) is 34, and 34 / 10 and 34 % 10 give 3 and 4 back.
    const int32_t start = hs * m_vcells + vs, goal = hg * m_vcells + vg;
    // The wave starts at 1 because 0 means free and unvisited.
    m_cells[size_t(start)] = 1;
    GridQueue_Push(start);
    bool found = false;
    int32_t index;
    while (GridQueue_Pop(&index)) {
        if (index == goal) {
            found = true;
            break;
        }
        const int32_t h = index / m_vcells, v = index % m_vcells;
        const int32_t w = m_cells[size_t(index)] + 1;
        auto freeAt = [&](int32_t ch, int32_t cv) {
            return ch >= 0 && ch < m_hcells && cv >= 0 && cv < m_vcells && At(ch, cv) == 0;
        };
        // All eight neighbours are read before any is marked, because marking makes a cell count
        // as no longer free and the diagonal tests below need the earlier state.
        const bool left = freeAt(h - 1, v), right = freeAt(h + 1, v), up = freeAt(h, v - 1), down = freeAt(h, v + 1);
        const bool leftDown = freeAt(h - 1, v + 1), leftUp = freeAt(h - 1, v - 1);
        const bool rightDown = freeAt(h + 1, v + 1), rightUp = freeAt(h + 1, v - 1);
        auto mark = [&](int32_t ch, int32_t cv) {
            // Numbered when queued, not when taken out, so no cell can be queued twice.
            At(ch, cv) = w;
            GridQueue_Push(ch * m_vcells + cv);
        };
        if (left) mark(h - 1, v);
        if (right) mark(h + 1, v);
        if (up) mark(h, v - 1);
        if (down) mark(h, v + 1);
        if (allowDiagonal) {
            // A diagonal step also needs both cells beside it to be free, so the wave does not
            // slip past the corner of a forbidden cell.
            if (leftDown && down && left) mark(h - 1, v + 1);
            if (leftUp && up && left) mark(h - 1, v - 1);
            if (rightDown && down && right) mark(h + 1, v + 1);
            if (rightUp && up && right) mark(h + 1, v - 1);
        }
    }
    if (found) TracePath(path, goal, start, xs, ys, xg, yg, allowDiagonal);
    // Needed after a failed search too: leftover numbers would read as occupied to the next wave.
    // The early returns above come before any cell is numbered.
    ResetWave();
    return found;
}

void CGrid::TracePath(CMotionPath* path, int32_t goal, int32_t start, int32_t xs, int32_t ys, int32_t xg,
                      int32_t yg, bool allowDiagonal) const
{
    // Traced from the goal back to the start, then turned round; the path
    // is rebuilt once, not at every point.
    std::vector<PathPoint> points{{float(xg), float(yg), 100}};
    int32_t h = goal / m_vcells, v = goal % m_vcells;
    const int32_t hs = start / m_vcells, vs = start % m_vcells;
    static constexpr int32_t kStraight[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static constexpr int32_t kDiagonal[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    while (h != hs || v != vs) {
        // Each step goes to a neighbour numbered one lower, so a goal numbered 5 leads through 4,
        // 3 and 2 to the start at 1. Straight neighbours are tried before diagonal ones.
        const int32_t want = At(h, v) - 1;
        auto holds = [&](const int32_t (&d)[2]) {
            const int32_t ch = h + d[0], cv = v + d[1];
            return ch >= 0 && ch < m_hcells && cv >= 0 && cv < m_vcells && At(ch, cv) == want;
        };
        const int32_t(*step)[2] = nullptr;
        for (const auto& d : kStraight)
            if (!step && holds(d)) step = &d;
        if (allowDiagonal)
            for (const auto& d : kDiagonal)
                if (!step && holds(d)) step = &d;
        if (!step) break;  // cannot happen for a cell the wave reached
        h += (*step)[0];
        v += (*step)[1];
        // Only the cells between the ends contribute their centres, for example x = 80 for column
        // 2 of 32-wide cells from 0. The ends use the exact coordinates asked for; if both lie in
        // one cell, the path is just those two points.
        if (h != hs || v != vs)
            points.push_back({float(m_left + h * m_cellWidth + m_cellWidth / 2),
                              float(m_top + v * m_cellHeight + m_cellHeight / 2), 100});
    }
    points.push_back({float(xs), float(ys), 100});
    std::reverse(points.begin(), points.end());
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->SetPoints(std::move(points));
}

void CGrid::ResetWave()
{
    for (int32_t& cell : m_cells)
        if (cell > 0) cell = 0;
}

bool Grid_SizesValid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                     int32_t cellHeight)
{
    if (hcells <= 0 || vcells <= 0 || cellWidth <= 0 || cellHeight <= 0) return false;
    // Multiplied in 64 bits, since two large counts could overflow 32. A grid of 4096 by 4096
    // cells is exactly the limit and passes.
    if (int64_t(hcells) * vcells > kGridMaxCells) return false;
    // Cell corners and centres are computed in 32 bits.
    return int64_t(left) + int64_t(hcells) * cellWidth <= INT32_MAX &&
           int64_t(top) + int64_t(vcells) * cellHeight <= INT32_MAX;
}

int32_t Grid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                    int32_t cellHeight)
{
    if (!Grid_SizesValid(left, top, hcells, vcells, cellWidth, cellHeight)) return -1;
    // The constructor takes the cell sizes before the counts, the reverse of this function's
    // order.
    auto* grid = new CGrid(left, top, cellWidth, cellHeight, hcells, vcells);
    for (size_t i = 0; i < s_grids.size(); ++i)
        if (!s_grids[i]) {
            s_grids[i] = grid;
            return int32_t(i);
        }
    s_grids.push_back(grid);
    return int32_t(s_grids.size() - 1);
}

CGrid* Grid_Get(int32_t id)
{
    if (id < 0 || size_t(id) >= s_grids.size()) return nullptr;
    return s_grids[size_t(id)];
}

void Grid_Destroy(int32_t id)
{
    // Also covers an id that was destroyed before, whose slot is null.
    if (!Grid_Get(id)) return;
    delete s_grids[size_t(id)];
    s_grids[size_t(id)] = nullptr;
}

void Grid_FreeAll()
{
    for (CGrid* grid : s_grids) delete grid;
    s_grids.clear();
    s_grids.shrink_to_fit();
    GridQueue_Free();
}

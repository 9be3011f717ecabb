/*
 * Implements a grid of values stored row by row in one block, with cell x, y at index y * width +
 * x. Writes to cells, rectangles and disks end in DsGrid_ApplyOp, while ForRect and ForDisk clip a
 * shape to the grid and hand each cell to a visitor that can stop the walk. Sums, means, extremes
 * and searches are visitors over those two walks. Sorting moves whole rows raw, and shuffling
 * swaps single cells with counted copies.
 */
#include "DataStructures/DS_Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/Value_Compare.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsStorage.h"
#include "Debug/Console.h"
#include "Support/Random.h"


// Applies one operation to one cell. Adding joins two strings and sums two non-strings, but with
// just one string the value simply replaces the cell. Multiplying leaves the cell alone when
// either side is a string, and an unknown operation changes nothing.
void DsGrid_ApplyOp(int32_t operation, RValue* cell, const RValue* value)
{
    bool cellString = cell->kind == VALUE_STRING;
    bool valueString = value->kind == VALUE_STRING;
    switch (operation) {
    case DS_GRID_SET:
        DsStorage_Store(cell, value);
        break;
    case DS_GRID_ADD:
        if (cellString && valueString) {
            // The text is joined in a local buffer because a points into the cell that is about to
            // be rewritten. At most 1023 bytes are kept.
            char joined[1024];
            const char* a = RValue_GetText(cell);
            const char* b = RValue_GetText(value);
            std::snprintf(joined, sizeof joined, "%s%s", a ? a : "", b ? b : "");
            RValue_SetString(cell, joined);
        } else if (cellString || valueString) {
            DsStorage_Store(cell, value);
        } else {
            // Both operands are read before the release, so value may be the cell itself, as when
            // a region is added to itself in place: a cell of 3 becomes 6.
            double sum = Arg_GetReal(cell, 0) + Arg_GetReal(value, 0);
            RValue_Release(cell);
            RValue_SetReal(cell, sum);
        }
        break;
    case DS_GRID_MULTIPLY:
        if (cellString || valueString) break;
        {
            double product = Arg_GetReal(cell, 0) * Arg_GetReal(value, 0);
            RValue_Release(cell);
            RValue_SetReal(cell, product);
        }
        break;
    default:
        break;
    }
}

CDS_Table::CDS_Table(int32_t width, int32_t height)
{
    SetSize(width, height);
}

CDS_Table::~CDS_Table()
{
    FreeCells();
}

// Drops all content, unlike Resize. The old cells are released while m_width and m_height still
// describe them, so the new size is stored only afterwards. A grid with a zero side has no block,
// and m_cells stays null.
void CDS_Table::SetSize(int32_t width, int32_t height)
{
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (m_cells) {
        DsStorage_ReleaseAll(m_cells, m_width * m_height);
        MemoryManager_Free(m_cells);
        m_cells = nullptr;
    }
    m_width = width;
    m_height = height;
    if (width != 0 && height != 0) m_cells = DsStorage_New((int64_t)width * height);
}

void CDS_Table::SetCell(int32_t x, int32_t y, const RValue* value)
{
    DsStorage_Store(Cell(x, y), value);
}

// The source must not be null. A self copy has to return early, since SetSize would destroy the
// cells before they were read.
void CDS_Table::Copy(const CDS_Table* source)
{
    if (source == this) return;
    SetSize(source->m_width, source->m_height);
    int32_t n = m_width * m_height;
    for (int32_t i = 0; i < n; ++i) DsStorage_Store(&m_cells[i], &source->m_cells[i]);
}

void CDS_Table::Resize(int32_t width, int32_t height)
{
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // The new block is filled before the old one goes. Going from 3 by 2 to 2 by 4 keeps the 2 by
    // 2 corner they share.
    RValue* cells = (width && height) ? DsStorage_New((int64_t)width * height) : nullptr;
    int32_t w = std::min(width, m_width);
    int32_t h = std::min(height, m_height);
    // New cells are indexed with the new width while Cell still uses the old one, so the members
    // change last. If either new side is zero, w or h is zero too and the null block is not
    // touched.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) RValue_Copy(&cells[x + (int64_t)y * width], Cell(x, y));
    if (m_cells) {
        DsStorage_ReleaseAll(m_cells, m_width * m_height);
        MemoryManager_Free(m_cells);
    }
    m_cells = cells;
    m_width = width;
    m_height = height;
}

void CDS_Table::Clear(const RValue* value)
{
    int32_t n = m_width * m_height;
    for (int32_t i = 0; i < n; ++i) DsStorage_Store(&m_cells[i], value);
}

template <typename F>
void CDS_Table::ForRect(DsRect r, F&& visit)
{
    // The corners may come in either order and both are included. In a grid 4 wide, x1 = 5 and x2
    // = -2 give columns 0 to 3. An empty grid gives an upper bound of -1, so nothing is visited.
    int32_t xa = std::max(0, std::min(r.x1, r.x2));
    int32_t xb = std::min(m_width - 1, std::max(r.x1, r.x2));
    int32_t ya = std::max(0, std::min(r.y1, r.y2));
    int32_t yb = std::min(m_height - 1, std::max(r.y1, r.y2));
    // Goes column by column, which decides the cell a search reports first and the one Extreme
    // keeps among equals.
    for (int32_t x = xa; x <= xb; ++x)
        for (int32_t y = ya; y <= yb; ++y)
            if (!visit(x, y)) return;
}

template <typename F>
void CDS_Table::ForDisk(DsDisk d, F&& visit)
{
    if (!(d.r >= 0.0) && !(d.r < 0.0)) return; // NaN radius: no cell
    double xs = std::floor(d.x - d.r), xe = std::ceil(d.x + d.r);
    double ys = std::floor(d.y - d.r), ye = std::ceil(d.y + d.r);
    // Clipped as reals first, so huge or NaN centres never overflow an int.
    xs = std::max(xs, 0.0);
    ys = std::max(ys, 0.0);
    xe = std::min(xe, (double)m_width - 1);
    ye = std::min(ye, (double)m_height - 1);
    // The negated tests also catch a NaN centre: max and min return their first argument when it
    // is NaN, so it reaches this line and fails the comparison before any cast.
    if (!(xs <= xe) || !(ys <= ye)) return;
    // The bounds are only a box; the squared distance picks the cells. Centre 2, 2 with radius 1
    // scans 1 to 3 both ways but visits five cells, as a corner has distance 2 squared against 1.
    double r2 = d.r * d.r;
    for (int32_t x = (int32_t)xs; x <= (int32_t)xe; ++x)
        for (int32_t y = (int32_t)ys; y <= (int32_t)ye; ++y)
            if ((y - d.y) * (y - d.y) + (x - d.x) * (x - d.x) <= r2)
                if (!visit(x, y)) return;
}

void CDS_Table::CellOp(int32_t gridId, int32_t operation, int32_t x, int32_t y, const RValue* value)
{
    if (!Inside(x, y)) {
        Console_Debug()->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridId,
                               x, y, m_width, m_height);
        return;
    }
    DsGrid_ApplyOp(operation, Cell(x, y), value);
}

void CDS_Table::RegionOp(int32_t operation, DsRect rect, const RValue* value)
{
    ForRect(rect, [&](int32_t x, int32_t y) {
        DsGrid_ApplyOp(operation, Cell(x, y), value);
        return true;
    });
}

void CDS_Table::DiskOp(int32_t operation, DsDisk disk, const RValue* value)
{
    ForDisk(disk, [&](int32_t x, int32_t y) {
        DsGrid_ApplyOp(operation, Cell(x, y), value);
        return true;
    });
}

// Applies the source rectangle cell by cell with its upper left corner at dx, dy. The source may
// be this same grid. Coordinates are 64-bit so that extreme offsets do not overflow.
void CDS_Table::GridRegionOp(int32_t operation, CDS_Table* source, DsRect r, int32_t dx, int32_t dy)
{
    int64_t sx1 = std::max(0, std::min(r.x1, r.x2));
    int64_t sx2 = std::min(source->m_width - 1, std::max(r.x1, r.x2));
    int64_t sy1 = std::max(0, std::min(r.y1, r.y2));
    int64_t sy2 = std::min(source->m_height - 1, std::max(r.y1, r.y2));
    int64_t tx = dx, ty = dy;
    // A negative target cuts the source instead: for columns 0 to 4 and dx = -2, reading starts at
    // source column 2, which lands in column 0.
    if (tx < 0) {
        sx1 -= tx;
        tx = 0;
    }
    if (ty < 0) {
        sy1 -= ty;
        ty = 0;
    }
    // Cuts the far end to the room left in the target. With sx1 = 2, tx = 0 and a target 2 wide,
    // the last source column is 2 + 2 - 0 - 1 = 3.
    sx2 = std::min<int64_t>(sx2, m_width + sx1 - tx - 1);
    sy2 = std::min<int64_t>(sy2, m_height + sy1 - ty - 1);
    if (sx1 > sx2 || sy1 > sy2) return;
    // Walking away from the destination reads every source cell of an
    // overlapping copy before it is overwritten.
    bool downX = tx > sx1, downY = ty > sy1;
    for (int64_t i = 0; i <= sx2 - sx1; ++i) {
        // Within one grid, moving columns 0 to 2 one to the right handles 2, 1, 0. The other order
        // would overwrite column 1 before reading it.
        int64_t x = downX ? sx2 - i : sx1 + i;
        for (int64_t j = 0; j <= sy2 - sy1; ++j) {
            int64_t y = downY ? sy2 - j : sy1 + j;
            int64_t px = tx + x - sx1, py = ty + y - sy1;
            if (px < 0 || px >= m_width || py < 0 || py >= m_height) continue;
            if (x < 0 || x >= source->m_width || y < 0 || y >= source->m_height) continue;
            DsGrid_ApplyOp(operation, Cell((int32_t)px, (int32_t)py), source->Cell((int32_t)x, (int32_t)y));
        }
    }
}

namespace {
// Sums the real cells of a walk and counts them; other kinds are passed over.
struct CRealTally {
    double sum = 0.0;
    int64_t count = 0;

    void Add(const RValue* cell)
    {
        if (cell->kind != 0) return;
        sum += cell->val;
        ++count;
    }
    // Cells that were passed over do not dilute the mean: 2, a string and 4 give 6 / 2 = 3. With
    // no real cell it is 0.
    double Mean() const { return count ? sum / (double)count : 0.0; }
};
} // namespace

void CDS_Table::GetSum(RValue* out, DsRect rect)
{
    double sum = 0.0;
    ForRect(rect, [&](int32_t x, int32_t y) {
        // Every visited cell is read through Arg_GetReal whatever its kind, whereas the mean and
        // the disk sums count only real cells.
        sum += Arg_GetReal(Cell(x, y), 0);
        return true;
    });
    RValue_Release(out);
    RValue_SetReal(out, sum);
}

void CDS_Table::GetMean(RValue* out, DsRect rect)
{
    CRealTally tally;
    ForRect(rect, [&](int32_t x, int32_t y) {
        tally.Add(Cell(x, y));
        return true;
    });
    RValue_Release(out);
    RValue_SetReal(out, tally.Mean());
}

void CDS_Table::GetDiskSum(RValue* out, DsDisk disk)
{
    CRealTally tally;
    ForDisk(disk, [&](int32_t x, int32_t y) {
        tally.Add(Cell(x, y));
        return true;
    });
    RValue_Release(out);
    RValue_SetReal(out, tally.sum);
}

void CDS_Table::GetDiskMean(RValue* out, DsDisk disk)
{
    CRealTally tally;
    ForDisk(disk, [&](int32_t x, int32_t y) {
        tally.Add(Cell(x, y));
        return true;
    });
    RValue_Release(out);
    RValue_SetReal(out, tally.Mean());
}

// Shared by the four minimum and maximum queries; disk selects the walk, and the shape not in use
// is passed empty. When the walk visits no cell it returns false and leaves out untouched.
bool CDS_Table::Extreme(RValue* out, bool maximum, const char* name, bool disk, DsRect rect, DsDisk d)
{
    RValue* best = nullptr;
    bool mixed = false;
    auto visit = [&](int32_t x, int32_t y) {
        RValue* cell = Cell(x, y);
        if (!best) {
            best = cell;
            return true;
        }
        // Each cell is checked against the best so far, and the flag only records a mix, so a walk
        // prints at most one warning.
        if (Ds_WarnMixedKinds() && ((best->kind == VALUE_STRING) != (cell->kind == VALUE_STRING)))
            mixed = true;
        int c = Value_Compare(best, cell, DsPrecision_Get());
        // Strict, so the first visited of several equal cells stays the best.
        if (maximum ? c < 0 : c > 0) best = cell;
        return true;
    };
    if (disk)
        ForDisk(d, visit);
    else
        ForRect(rect, visit);
    if (mixed)
        Console_Debug()->Output("Warning:: %s called on grid with mix of strings and numerical values\n", name);
    if (!best) return false;
    RValue_Release(out);
    RValue_Copy(out, best);
    return true;
}

bool CDS_Table::GetMax(RValue* out, DsRect rect)
{
    return Extreme(out, true, "ds_grid_get_max", false, rect, {});
}

bool CDS_Table::GetMin(RValue* out, DsRect rect)
{
    return Extreme(out, false, "ds_grid_get_min", false, rect, {});
}

bool CDS_Table::GetDiskMax(RValue* out, DsDisk disk)
{
    return Extreme(out, true, "ds_grid_get_disk_max", true, {}, disk);
}

bool CDS_Table::GetDiskMin(RValue* out, DsDisk disk)
{
    return Extreme(out, false, "ds_grid_get_disk_min", true, {}, disk);
}

namespace {
// Looks for the first cell of a walk equal to the value.
struct CValueSearch {
    const RValue* value;
    bool found = false;
    int32_t x = -1, y = -1;

    // False, to stop the walk, once the cell is found.
    bool Visit(const RValue* cell, int32_t cx, int32_t cy)
    {
        // The comparison uses the current precision, so a nearly equal number can match. With
        // matches at 2, 0 and 1, 5 in a rectangle, the walk reaches column 1 first and reports 1,
        // 5.
        if (Value_Compare(cell, value, DsPrecision_Get()) != 0) return true;
        found = true;
        x = cx;
        y = cy;
        return false;
    }

    // Whether it was found (which 0), or its x (1) or y (2), -1 when not.
    void Result(RValue* out, int which) const
    {
        // Walks visit no negative coordinates, so -1 cannot be mistaken for a position.
        double v;
        if (which == 0)
            v = found ? 1.0 : 0.0;
        else if (which == 1)
            v = found ? x : -1.0;
        else
            v = found ? y : -1.0;
        RValue_Release(out);
        RValue_SetReal(out, v);
    }
};
} // namespace

void CDS_Table::ValueSearch(RValue* out, DsRect rect, const RValue* value, int which)
{
    CValueSearch search{value};
    ForRect(rect, [&](int32_t x, int32_t y) { return search.Visit(Cell(x, y), x, y); });
    search.Result(out, which);
}

void CDS_Table::ValueDiskSearch(RValue* out, DsDisk disk, const RValue* value, int which)
{
    CValueSearch search{value};
    ForDisk(disk, [&](int32_t x, int32_t y) { return search.Visit(Cell(x, y), x, y); });
    search.Result(out, which);
}

namespace {
// The row comparison reads the grid from here, so sorts do not nest.
struct RowSort {
    CDS_Table* grid;
    int32_t column;
    int32_t direction;
};
RowSort s_rowSort;

int CompareRows(const void* a, const void* b)
{
    int32_t ra = *static_cast<const int32_t*>(a);
    int32_t rb = *static_cast<const int32_t*>(b);
    // Only row numbers move during the sort, so these lookups still see the original rows. The
    // direction multiplies the result, and -1 thus reverses the order.
    return Value_Compare(s_rowSort.grid->Cell(s_rowSort.column, ra), s_rowSort.grid->Cell(s_rowSort.column, rb),
                         DsPrecision_Get()) *
           s_rowSort.direction;
}
} // namespace

// Sorts row numbers first, then moves the rows in one pass. Afterwards order[i] is the old row
// that belongs at i: keys 3, 1, 2 with direction 1 give 1, 2, 0. The order of rows with equal keys
// is not guaranteed, because qsort need not be stable.
void CDS_Table::Sort(int32_t column, int32_t direction)
{
    if (column < 0 || column >= m_width || m_height == 0) return;
    int32_t* order = static_cast<int32_t*>(
        MemoryManager_Alloc(sizeof(int32_t) * (size_t)m_height, __FILE__, __LINE__, false));
    for (int32_t i = 0; i < m_height; ++i) order[i] = i;
    // Must be set before qsort, which passes no context to the comparison.
    s_rowSort = {this, column, direction};
    std::qsort(order, (size_t)m_height, sizeof(int32_t), CompareRows);
    size_t bytes = sizeof(RValue) * (size_t)m_width * (size_t)m_height;
    auto* copy = static_cast<RValue*>(MemoryManager_Alloc(bytes, __FILE__, __LINE__, false));
    // Rows are read from a raw copy because the targets overwrite each other. Every row ends up in
    // exactly one place, so reference counts stay right and the copy is freed without releasing
    // its values.
    std::memcpy(static_cast<void*>(copy), m_cells, bytes);
    for (int32_t i = 0; i < m_height; ++i)
        if (order[i] != i)
            std::memcpy(static_cast<void*>(&m_cells[i * m_width]), &copy[order[i] * m_width],
                        sizeof(RValue) * (size_t)m_width);
    MemoryManager_Free(copy);
    MemoryManager_Free(order);
}

void CDS_Table::Shuffle()
{
    // Eight swaps per cell, so 4 by 3 makes 96. An empty grid makes none and never asks for a
    // random number below zero cells.
    int64_t rounds = 8 * (int64_t)m_width * m_height;
    for (int64_t k = 0; k < rounds; ++k) {
        int32_t x1 = (int32_t)Random_Int(m_width);
        int32_t x2 = (int32_t)Random_Int(m_width);
        int32_t y1 = (int32_t)Random_Int(m_height);
        int32_t y2 = (int32_t)Random_Int(m_height);
        if (x1 == x2 && y1 == y2) continue;
        RValue t;
        // The temporary holds its own reference, which keeps the first value alive while its cell
        // is overwritten and is dropped after the swap.
        RValue_Copy(&t, Cell(x1, y1));
        SetCell(x1, y1, Cell(x2, y2));
        SetCell(x2, y2, &t);
        RValue_Release(&t);
    }
}

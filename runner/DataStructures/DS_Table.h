// ds_grid: a width x height grid of values, cell (x, y) at x + y * width,
// with rectangle and disk regions, region arithmetic, searches, statistics,
// row sort and shuffle.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// DsGrid_ApplyOp operations.
enum DsGridOp : int32_t { DS_GRID_SET = 1, DS_GRID_ADD = 2, DS_GRID_MULTIPLY = 3 };

void DsGrid_ApplyOp(int32_t operation, RValue* cell, const RValue* value);

struct DsRect {
    int32_t x1, y1, x2, y2;
};
struct DsDisk {
    double x, y, r;
};

class CDS_Table {
public:
    CDS_Table(int32_t width, int32_t height);
    ~CDS_Table();
    CDS_Table(const CDS_Table&) = delete;
    CDS_Table& operator=(const CDS_Table&) = delete;

    // Old cells released; new cells the real 0. Negative sizes count as 0.
    void SetSize(int32_t width, int32_t height);
    void FreeCells() { SetSize(0, 0); }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    RValue* Cell(int32_t x, int32_t y) { return &m_cells[x + (int64_t)y * m_width]; }
    // The caller guarantees the position lies inside the grid.
    void SetCell(int32_t x, int32_t y, const RValue* value);
    void Copy(const CDS_Table* source);
    void Resize(int32_t width, int32_t height);
    void Clear(const RValue* value);

    void CellOp(int32_t gridId, int32_t operation, int32_t x, int32_t y, const RValue* value);
    void RegionOp(int32_t operation, DsRect rect, const RValue* value);
    void DiskOp(int32_t operation, DsDisk disk, const RValue* value);
    void GridRegionOp(int32_t operation, CDS_Table* source, DsRect rect, int32_t x, int32_t y);

    void GetSum(RValue* out, DsRect rect);
    void GetMean(RValue* out, DsRect rect);
    void GetDiskSum(RValue* out, DsDisk disk);
    void GetDiskMean(RValue* out, DsDisk disk);
    // The extremes leave out as it was where the area holds no cell, and
    // say whether they wrote it.
    bool GetMax(RValue* out, DsRect rect);
    bool GetMin(RValue* out, DsRect rect);
    bool GetDiskMax(RValue* out, DsDisk disk);
    bool GetDiskMin(RValue* out, DsDisk disk);
    // Search of a value: which = 0 exists (1 or 0), 1 its x, 2 its y (-1 when absent).
    void ValueSearch(RValue* out, DsRect rect, const RValue* value, int which);
    void ValueDiskSearch(RValue* out, DsDisk disk, const RValue* value, int which);

    void Sort(int32_t column, int32_t direction);
    void Shuffle();

    void WriteText(char** out) const;
    bool ReadText(const char* text, bool legacy);

    RValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;

private:
    template <typename F> void ForRect(DsRect rect, F&& visit);
    template <typename F> void ForDisk(DsDisk disk, F&& visit);
    bool Extreme(RValue* out, bool maximum, const char* name, bool disk, DsRect rect, DsDisk d);
};

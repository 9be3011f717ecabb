// The grid table as the store that load_csv fills.
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsGrid.h"
#include "DataStructures/DsIdTable.h"
#include "Support/CSVGridStore.h"

namespace {
// The loader names a grid by id, and each call looks it up afresh, so an id whose grid is gone is
// ignored or answered with false instead of reaching a stale pointer.
class CDsGridCSVStore final : public ICSVGridStore {
public:
    int NewGrid(int width, int height) override { return DsGrid_New(width, height); }
    // On false, width and height keep what the caller had in them.
    bool GridSize(int grid, int& width, int& height) override
    {
        CDS_Table* table = Ds_GridTable().Get(grid);
        if (!table) return false;
        width = table->m_width;
        height = table->m_height;
        return true;
    }
    // Column comes before row, and a cell that Inside rejects is dropped without a report.
    void SetCellText(int grid, int column, int row, const char* text) override
    {
        CDS_Table* table = Ds_GridTable().Get(grid);
        if (!table || !table->Inside(column, row)) return;
        RValue value;
        RValue_SetUndefined(&value);
        RValue_InitString(&value, text);
        table->SetCell(column, row, &value);
        RValue_Release(&value);
    }
    void DeleteGrid(int grid) override
    {
        CDS_Table* table = Ds_GridTable().Get(grid);
        if (!table) return;
        table->FreeCells();
        Ds_GridTable().entries[grid] = nullptr;
        delete table;
    }
};
} // namespace

ICSVGridStore& DsGrid_CSVStore()
{
    static CDsGridCSVStore s_store;
    return s_store;
}

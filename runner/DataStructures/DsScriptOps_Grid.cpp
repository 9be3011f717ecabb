// ds_grid operations.
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"

namespace {
CDS_Table* Find(int32_t id)
{
    return DsIdTable_Find(Ds_GridTable(), id);
}

// The grid with the cell inside it, else null after the report.
CDS_Table* FindCell(int32_t id, int32_t x, int32_t y)
{
    CDS_Table* grid = Find(id);
    // A missing grid leaves before the bounds test, so the console line below is written just for
    // a bad cell of an existing grid.
    if (!grid) return nullptr;
    if (grid->Inside(x, y)) return grid;
    // Cell 5,1 of grid 7, sized 4 by 3, prints "Grid 7, index out of bounds writing [5,1] - size
    // is [4,3]".
    Console_Debug()->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", id, x, y,
                           grid->m_width, grid->m_height);
    return nullptr;
}

// An answer a table query writes; kept where the query wrote nothing.
template <typename Query>
DsAnswer Queried(Query query)
{
    // The value starts as real 0, so a query that returns true without writing still answers a
    // number. A false return turns the answer into Keep, and the script's result stays as it came.
    DsAnswer a;
    a.kind = DsAnswer::Kind::Value;
    RValue_SetReal(&a.value, 0.0);
    if (!query(&a.value)) a.kind = DsAnswer::Kind::Keep;
    return a;
}
} // namespace

void DsGridOp_Destroy(int32_t id)
{
    CDS_Table* grid = Find(id);
    if (!grid) return;
    grid->FreeCells();
    // The slot is emptied before the delete, so the table does not go on holding a pointer to a
    // freed grid.
    Ds_GridTable().Release(id);
    delete grid;
}

void DsGridOp_Copy(int32_t id, int32_t sourceId)
{
    CDS_Table* grid = Find(id);
    if (!grid) return;
    // The target is looked up first, so with two bad ids only the target's is looked at. Equal ids
    // hand Copy the grid itself as its source.
    if (CDS_Table* source = Find(sourceId)) grid->Copy(source);
}

void DsGridOp_Resize(int32_t id, int32_t width, int32_t height)
{
    CDS_Table* grid = Find(id);
    if (!grid) return;
    if (width <= 0 || height <= 0) {
        Error_Runtime("%s", "Error: Can not resize a grid with a dimension of <=0\n");
        // Keeps a size such as 0 by 5 away from Resize even if the error call comes back.
        return;
    }
    grid->Resize(width, height);
}

double DsGridOp_Width(int32_t id)
{
    CDS_Table* grid = Find(id);
    return grid ? grid->m_width : 0.0;
}

double DsGridOp_Height(int32_t id)
{
    CDS_Table* grid = Find(id);
    return grid ? grid->m_height : 0.0;
}

void DsGridOp_Clear(int32_t id, const RValue* value)
{
    if (CDS_Table* grid = Find(id)) grid->Clear(value);
}

void DsGridOp_Set(int32_t id, int32_t x, int32_t y, const RValue* value)
{
    if (CDS_Table* grid = FindCell(id, x, y)) grid->SetCell(x, y, value);
}

DsAnswer DsGridOp_SetPre(int32_t id, int32_t x, int32_t y, const RValue* value)
{
    CDS_Table* grid = FindCell(id, x, y);
    if (!grid) return DsAnswer::Keep();
    grid->SetCell(x, y, value);
    // The answer is a copy of the argument; the cell is not read back.
    return DsAnswer::Stored(value);
}

DsAnswer DsGridOp_SetPost(int32_t id, int32_t x, int32_t y, const RValue* value)
{
    CDS_Table* grid = FindCell(id, x, y);
    if (!grid) return DsAnswer::Keep();
    // Copied before the write, because SetCell replaces what the cell holds: a cell with 2 that is
    // set to 9 answers 2.
    DsAnswer a = DsAnswer::Stored(grid->Cell(x, y));
    grid->SetCell(x, y, value);
    return a;
}

DsAnswer DsGridOp_Get(int32_t id, int32_t x, int32_t y)
{
    CDS_Table* grid = FindCell(id, x, y);
    // A missing grid and an outside cell both become null here, which Stored turns into undefined;
    // the two setters above answer Keep instead.
    return DsAnswer::Stored(grid ? grid->Cell(x, y) : nullptr);
}

// Release mode skips the messages, not the bounds: a bad id or cell is
// ignored silently rather than touching memory outside the grid.
void DsGridOp_SetUnchecked(int32_t id, int32_t x, int32_t y, const RValue* value)
{
    CDS_Table* grid = Ds_GridTable().Get(id);
    if (grid && grid->Inside(x, y)) grid->SetCell(x, y, value);
}

DsAnswer DsGridOp_GetUnchecked(int32_t id, int32_t x, int32_t y)
{
    // Asking the table directly, not through Find and FindCell, is what leaves out both messages.
    CDS_Table* grid = Ds_GridTable().Get(id);
    return DsAnswer::Stored(grid && grid->Inside(x, y) ? grid->Cell(x, y) : nullptr);
}

void DsGridOp_Cell(int32_t id, int32_t x, int32_t y, const RValue* value, int32_t operation)
{
    // The coordinates go on untested, together with the id, so handling a cell outside the grid is
    // left to CellOp.
    if (CDS_Table* grid = Find(id)) grid->CellOp(id, operation, x, y, value);
}

void DsGridOp_Region(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                     int32_t operation)
{
    // The corners are passed in the order given, neither sorted nor clipped on the way.
    if (CDS_Table* grid = Find(id)) grid->RegionOp(operation, {x1, y1, x2, y2}, value);
}

void DsGridOp_Disk(int32_t id, double x, double y, double r, const RValue* value, int32_t operation)
{
    if (CDS_Table* grid = Find(id)) grid->DiskOp(operation, {x, y, r}, value);
}

void DsGridOp_GridRegion(int32_t id, int32_t sourceId, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x,
                         int32_t y, int32_t operation)
{
    CDS_Table* grid = Find(id);
    if (!grid) return;
    // The rectangle and the position x, y pass through unchanged, and nothing here stops the
    // source from being the target grid.
    if (CDS_Table* source = Find(sourceId)) grid->GridRegionOp(operation, source, {x1, y1, x2, y2}, x, y);
}

DsAnswer DsGridOp_Statistic(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t statistic)
{
    CDS_Table* grid = Find(id);
    if (!grid) return DsAnswer::Keep();
    const DsRect rect{x1, y1, x2, y2};
    // Max and min pass on their own success, so an area without cells ends as Keep. Sum and mean
    // return true whatever the area, so they answer a number, 0 if they write nothing. A statistic
    // other than 0, 1 or 2 is treated as the mean.
    return Queried([&](RValue* out) {
        switch (statistic) {
        case 0: grid->GetSum(out, rect); return true;
        case 1: return grid->GetMax(out, rect);
        case 2: return grid->GetMin(out, rect);
        default: grid->GetMean(out, rect); return true;
        }
    });
}

DsAnswer DsGridOp_DiskStatistic(int32_t id, double x, double y, double r, int32_t statistic)
{
    CDS_Table* grid = Find(id);
    if (!grid) return DsAnswer::Keep();
    const DsDisk disk{x, y, r};
    // The same choice as for the rectangle, with the same fallback to the mean; a new statistic
    // number has to be added in both switches.
    return Queried([&](RValue* out) {
        switch (statistic) {
        case 0: grid->GetDiskSum(out, disk); return true;
        case 1: return grid->GetDiskMax(out, disk);
        case 2: return grid->GetDiskMin(out, disk);
        default: grid->GetDiskMean(out, disk); return true;
        }
    });
}

DsAnswer DsGridOp_ValueSearch(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                              int32_t which)
{
    CDS_Table* grid = Find(id);
    if (!grid) return DsAnswer::Keep();
    // Not finding the value is itself an answer (0 or -1), so the query returns true every time
    // and Keep is left for a missing grid.
    return Queried([&](RValue* out) {
        grid->ValueSearch(out, {x1, y1, x2, y2}, value, which);
        return true;
    });
}

DsAnswer DsGridOp_ValueDiskSearch(int32_t id, double x, double y, double r, const RValue* value, int32_t which)
{
    CDS_Table* grid = Find(id);
    if (!grid) return DsAnswer::Keep();
    return Queried([&](RValue* out) {
        grid->ValueDiskSearch(out, {x, y, r}, value, which);
        return true;
    });
}

void DsGridOp_Shuffle(int32_t id)
{
    if (CDS_Table* grid = Find(id)) grid->Shuffle();
}

DsAnswer DsGridOp_Write(int32_t id)
{
    CDS_Table* grid = Find(id);
    if (!grid) return DsAnswer::Keep();
    char* text = nullptr;
    grid->WriteText(&text);
    // The text now belongs to the answer, and DsAnswer_Deliver frees it after copying it into the
    // result. A pointer still null gives the script an empty string.
    return DsAnswer::TakeText(text);
}

void DsGridOp_Read(int32_t id, const char* text, bool legacy)
{
    CDS_Table* grid = Find(id);
    // The text is tested after the lookup, so a bad id is still noticed when the text is null.
    if (grid && text) grid->ReadText(text, legacy);
}

void DsGridOp_Sort(int32_t id, int32_t column, bool ascending)
{
    // The direction is 1 or -1 here, while the list sort takes 1 or 0, so the two flags cannot be
    // swapped.
    if (CDS_Table* grid = Find(id)) grid->Sort(column, ascending ? 1 : -1);
}

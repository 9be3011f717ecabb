/*
 * Creates grids in the grid id table and forwards the checking mode through a replaceable function
 * pointer. That pointer is never null, since null installs NoSwitch, so the call needs no test.
 */
#include "DataStructures/DsGrid.h"

#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"

namespace {
using CheckSwitch = void (*)(bool checked);

void NoSwitch(bool) {}

constinit CheckSwitch s_checkSwitch = NoSwitch;
} // namespace

int32_t DsGrid_New(int32_t width, int32_t height)
{
    int32_t id = Ds_GridTable().NewSlot();
    Ds_GridTable().entries[id] = new CDS_Table(width, height);
    return id;
}

void DsGrid_SetCheckSwitch(void (*apply)(bool checked))
{
    s_checkSwitch = apply ? apply : NoSwitch;
}

void DataStructures_SetGridChecks(bool checked)
{
    s_checkSwitch(checked);
}

/*
 * Keeps the comparison epsilon the data structures share, hands out serials for new lists and
 * maps, and destroys the structure a marked real names. Destroying decodes the mark, truncates the
 * real to an id, then checks the busy flag and the stamp before the slot is emptied.
 */
#include "DataStructures/DsPrecision.h"

#include <cmath>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsIdTable.h"

void DsPrecision_Set(double epsilon)
{
    // The sign is dropped, so -0.01 is kept as 0.01; a NaN stays NaN and raises the unordered
    // flag.
    g_Ds.settings.precision = std::fabs(epsilon);
    g_Ds.settings.precisionUnordered = std::isnan(epsilon) ? 1u : 0u;
}

DsNested DsNested_Kind(const RValue* value)
{
    if ((value->kind & 0xFFFFu) != 0) return DsNested::None;
    if (value->kind & KIND_MARK_NESTED_MAP) return DsNested::Map;
    if (value->kind & KIND_MARK_NESTED_LIST) return DsNested::List;
    return DsNested::None;
}

uint32_t DsNested_NextSerial()
{
    static uint32_t s_serial = 0;
    // Wraps at 24 bits to fit the stamp: 0xFFFFFF is followed by 1, since 0 means an unknown
    // stamp.
    s_serial = (s_serial + 1) & 0xFFFFFFu;
    if (s_serial == 0) s_serial = 1;
    return s_serial;
}

namespace {
template <typename T>
void DestroyIn(DsIdTable<T>& table, int32_t id, uint32_t stamp)
{
    T* target = table.Get(id);
    if (!target || target->m_busy) return;
    // A stamp of 0 matches whatever holds the id; stamp 5 against serial 9 means the id was
    // reused, so the newcomer stays.
    if (stamp != 0 && stamp != target->m_serial) return;
    // Emptied before the delete, so a cycle back to this id finds nothing.
    table.Release(id);
    delete target;
}
} // namespace

void DsNested_DestroyMarked(const RValue* value)
{
    DsNested kind = DsNested_Kind(value);
    if (kind == DsNested::None) return;
    int32_t id = Real_TruncToInt32(value->val);
    if (kind == DsNested::Map)
        DestroyIn(Ds_MapTable(), id, DsNested_Stamp(value));
    else
        DestroyIn(Ds_ListTable(), id, DsNested_Stamp(value));
}

/*
 * Tells the garbage collector which values the ds_* structures keep alive. Once registered,
 * DataStructures_MarkGCRoots holds the lock while it walks the six tables and passes on the values
 * that can reach an object; the bitmap and its size are only handed through. A new structure kind,
 * or a new field that holds values, has to join this walk, or what it alone holds could be
 * collected.
 */
#include "DataStructures/DsGCRoots.h"

#include "Code/GC.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"

namespace {

// Reals, strings and the other plain kinds reach no object; skipping them
// keeps a walk over large grids cheap.
inline void Mark(const RValue* value, uint32_t* bitmap, int32_t bitCount)
{
    const uint32_t kind = RValue_Kind(value);
    // A new value kind that can refer to an object must be added to this test.
    if (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR || kind == VALUE_ARRAY) GC_MarkValue(value, bitmap, bitCount);
}

void MarkRange(const RValue* values, int64_t first, int64_t end, uint32_t* bitmap, int32_t bitCount)
{
    if (!values) return;
    for (int64_t i = first; i < end; ++i) Mark(&values[i], bitmap, bitCount);
}

template <typename T, typename F>
void ForEachLive(const DsIdTable<T>& table, F&& visit)
{
    for (int32_t id = 0; id < table.count; ++id)
        if (T* structure = table.entries[id]) visit(*structure);
}

} // namespace

void DataStructures_MarkGCRoots(uint32_t* bitmap, int32_t bitCount)
{
    DsScopedLock lock;
    ForEachLive(Ds_MapTable(), [&](const CDS_KeyMap& map) {
        map.ForEachEntry([&](const KeyMapEntry* entry) {
            // Keys are RValues too, so they are marked like the values.
            Mark(&entry->key, bitmap, bitCount);
            Mark(&entry->value, bitmap, bitCount);
        });
    });
    ForEachLive(Ds_ListTable(), [&](const CDS_List& list) { MarkRange(list.m_storage, 0, list.m_count, bitmap, bitCount); });
    // Popped stack slots and dequeued queue slots are no longer held.
    ForEachLive(Ds_StackTable(),
                [&](const CDS_Stack& stack) { MarkRange(stack.m_storage, 0, stack.m_count, bitmap, bitCount); });
    ForEachLive(Ds_QueueTable(), [&](const CDS_Queue& queue) {
        // With m_first 3 and m_end 5, only slots 3 and 4 are marked.
        MarkRange(queue.m_storage, queue.m_first, queue.m_end, bitmap, bitCount);
    });
    ForEachLive(Ds_GridTable(), [&](const CDS_Table& grid) {
        // The width is widened before multiplying: 50000 x 50000 cells would overflow int32.
        MarkRange(grid.m_cells, 0, int64_t(grid.m_width) * grid.m_height, bitmap, bitCount);
    });
    ForEachLive(Ds_PriorityTable(), [&](const CDS_Priority& priority) {
        MarkRange(priority.m_values, 0, priority.m_count, bitmap, bitCount);
        MarkRange(priority.m_priorities, 0, priority.m_count, bitmap, bitCount);
    });
}

void DataStructures_RegisterGCRoots()
{
    // Removing first keeps a repeated call from registering the marker twice.
    GC_RemoveRootMarker(DataStructures_MarkGCRoots);
    GC_AddRootMarker(DataStructures_MarkGCRoots);
}

/*
 * Keeps each value and its priority at the same index of two arrays, so adding and removing touch
 * both and the live pairs stay packed in slots 0 to m_count - 1. Searches by priority go through
 * BestIndex and searches by value through IndexOf, each a scan from the front under the current
 * precision. A removal fills its hole with the last pair, so slot order stops being insertion
 * order after one.
 */
#include "DataStructures/DS_Priority.h"

#include "Code/Value_Compare.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsStorage.h"

CDS_Priority::~CDS_Priority()
{
    Clear();
}

void CDS_Priority::Add(const RValue* value, const RValue* priority)
{
    // Both arrays grow together when either is full: with 16 pairs in 16 slots, each goes to 32.
    if (m_count >= m_valueCapacity || m_count >= m_priorityCapacity) {
        DsStorage_Grow(&m_values, m_count + 16);
        DsStorage_Grow(&m_priorities, m_count + 16);
        m_valueCapacity = m_count + 16;
        m_priorityCapacity = m_count + 16;
    }
    DsStorage_Store(&m_values[m_count], value);
    DsStorage_Store(&m_priorities[m_count], priority);
    ++m_count;
}

int32_t CDS_Priority::BestIndex(bool maximum) const
{
    if (m_count == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        int c = Value_Compare(&m_priorities[i], &m_priorities[best], DsPrecision_Get());
        // The strict comparison keeps the earliest slot among equal priorities: for 5, 2, 2 the
        // minimum is index 1.
        if (maximum ? c > 0 : c < 0) best = i;
    }
    return best;
}

int32_t CDS_Priority::IndexOf(const RValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (Value_Compare(&m_values[i], value, DsPrecision_Get()) == 0) return i;
    return -1;
}

// The pointer leads into m_values and holds only until the next change: Add may move the block,
// and a removal may put another pair in the slot.
RValue* CDS_Priority::FindMin()
{
    int32_t i = BestIndex(false);
    return i < 0 ? nullptr : &m_values[i];
}

RValue* CDS_Priority::FindMax()
{
    int32_t i = BestIndex(true);
    return i < 0 ? nullptr : &m_values[i];
}

RValue* CDS_Priority::FindPriority(const RValue* value)
{
    int32_t i = IndexOf(value);
    return i < 0 ? nullptr : &m_priorities[i];
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority)
{
    int32_t i = IndexOf(value);
    if (i >= 0) DsStorage_Store(&m_priorities[i], priority);
}

void CDS_Priority::DeleteValue(const RValue* value)
{
    int32_t i = IndexOf(value);
    if (i < 0) return;
    int32_t last = m_count - 1;
    if (i != last) {
        // These are counted copies, so the last slots still own their values and are released
        // below.
        DsStorage_Store(&m_values[i], &m_values[last]);
        DsStorage_Store(&m_priorities[i], &m_priorities[last]);
    }
    RValue_Release(&m_values[last]);
    RValue_SetReal(&m_values[last], 0.0);
    RValue_Release(&m_priorities[last]);
    RValue_SetReal(&m_priorities[last], 0.0);
    m_count = last;
}

void CDS_Priority::RemoveAt(int32_t index, RValue* out)
{
    RValue_Release(out);
    RValue_Copy(out, &m_values[index]);
    RValue_Release(&m_values[index]);
    RValue_Release(&m_priorities[index]);
    int32_t last = m_count - 1;
    // A raw move without reference counts: ownership passes to the hole, so the last slot is reset
    // below without a release. Releasing it as well would drop the same reference twice.
    m_values[index] = m_values[last];
    m_priorities[index] = m_priorities[last];
    if (index != last) {
        RValue_SetReal(&m_values[last], 0.0);
        RValue_SetReal(&m_priorities[last], 0.0);
    } else {
        RValue_SetReal(&m_values[index], 0.0);
        RValue_SetReal(&m_priorities[index], 0.0);
    }
    m_count = last;
}

void CDS_Priority::DeleteMin(RValue* out)
{
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    int32_t i = BestIndex(false);
    if (i >= 0) RemoveAt(i, out);
}

void CDS_Priority::DeleteMax(RValue* out)
{
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    int32_t i = BestIndex(true);
    if (i >= 0) RemoveAt(i, out);
}

void CDS_Priority::Clear()
{
    if (m_values) {
        // Runs over the capacity and not the count, so it must come before the capacities are
        // zeroed.
        for (int32_t i = 0; i < m_valueCapacity; ++i) RValue_Release(&m_values[i]);
        MemoryManager_Free(m_values);
    }
    if (m_priorities) {
        for (int32_t i = 0; i < m_priorityCapacity; ++i) RValue_Release(&m_priorities[i]);
        MemoryManager_Free(m_priorities);
    }
    m_values = nullptr;
    m_priorities = nullptr;
    m_count = 0;
    m_valueCapacity = 0;
    m_priorityCapacity = 0;
}

void CDS_Priority::Copy(const CDS_Priority* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    int32_t capacity = m_valueCapacity;
    DsStorage_CopyFrom(&m_values, &capacity, source->m_values, source->m_valueCapacity);
    capacity = m_priorityCapacity;
    DsStorage_CopyFrom(&m_priorities, &capacity, source->m_priorities, source->m_priorityCapacity);
    m_valueCapacity = source->m_valueCapacity;
    m_priorityCapacity = source->m_priorityCapacity;
    m_count = source->m_count;
}

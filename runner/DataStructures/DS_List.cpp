#include "DataStructures/DS_List.h"

#include "Code/Value_Compare.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsStorage.h"
#include "Support/Random.h"

CDS_List::CDS_List() : m_serial(DsNested_NextSerial()) {}

CDS_List::~CDS_List()
{
    Clear();
    MemoryManager_Free(m_storage);
    m_storage = nullptr;
}

void CDS_List::Add(const RValue* value)
{
    if (m_count >= m_capacity) {
        int32_t increment = m_capacity >> 3;
        if (increment < 16) increment = 16;
        DsStorage_Grow(&m_storage, m_count + increment);
        m_capacity = m_count + increment;
    }
    DsStorage_Store(&m_storage[m_count], value);
    ++m_count;
}

void CDS_List::Insert(int32_t position, const RValue* value)
{
    if (position < 0 || position > m_count) return;
    if (m_count >= m_capacity) {
        DsStorage_Grow(&m_storage, m_count + 16);
        m_capacity = m_count + 16;
    }
    // The slot past the end may still own a stale value; it is overwritten by the move.
    RValue_Release(&m_storage[m_count]);
    for (int32_t i = m_count; i > position; --i) m_storage[i] = m_storage[i - 1];
    RValue_SetReal(&m_storage[position], 0.0);
    RValue_Copy(&m_storage[position], value);
    ++m_count;
}

RValue* CDS_List::Set(int32_t position, const RValue* value, RValue* out)
{
    if (position < 0) return nullptr;
    if (position >= m_count) {
        int32_t newCount = position + 1;
        if (newCount >= m_capacity) {
            DsStorage_Grow(&m_storage, newCount + 16);
            m_capacity = newCount + 16;
        }
        m_count = newCount;
    }
    if (out) {
        RValue_Release(out);
        RValue_Copy(out, &m_storage[position]);
    }
    DsStorage_Store(&m_storage[position], value);
    return out;
}

void CDS_List::Replace(int32_t position, const RValue* value)
{
    if (position < 0 || position >= m_count) return;
    DsStorage_Store(&m_storage[position], value);
}

void CDS_List::Delete(int32_t position)
{
    if (position < 0 || position >= m_count) return;
    RValue_Release(&m_storage[position]);
    for (int32_t i = position; i < m_count - 1; ++i) m_storage[i] = m_storage[i + 1];
    RValue* last = &m_storage[m_count - 1];
    last->kind = VALUE_REAL;
    last->flags = 0;
    last->v32 = 0;
    --m_count;
}

RValue* CDS_List::ValueAt(int32_t position)
{
    if (position < 0 || position >= m_count) return nullptr;
    return &m_storage[position];
}

int32_t CDS_List::FindIndex(const RValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (Value_Compare(&m_storage[i], value, g_DsPrecision) == 0) return i;
    return -1;
}

void CDS_List::Sort(uint8_t ascending)
{
    if (ascending > 1) return;
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            bool greater = Value_Compare(&m_storage[j - 1], &m_storage[j], g_DsPrecision) > 0;
            if ((uint8_t)greater != ascending) break;
            RValue t = m_storage[j - 1];
            m_storage[j - 1] = m_storage[j];
            m_storage[j] = t;
        }
    }
}

void CDS_List::Shuffle()
{
    int32_t rounds = 8 * m_count;
    for (int32_t k = 0; k < rounds; ++k) {
        int32_t a = (int32_t)Random_Int(m_count);
        int32_t b = (int32_t)Random_Int(m_count);
        RValue t = m_storage[a];
        m_storage[a] = m_storage[b];
        m_storage[b] = t;
    }
}

void CDS_List::Clear()
{
    DsScopedLock lock;
    // Nested structures may lead back here; the flag stops the cycle.
    bool wasClearing = m_busy;
    m_busy = true;
    for (int32_t i = 0; i < m_count; ++i) {
        RValue* slot = &m_storage[i];
        DsNested_DestroyMarked(slot);
        slot->kind &= 0xFFFFu;
        RValue_Release(slot);
        RValue_SetUndefined(slot);
    }
    m_count = 0;
    m_busy = wasClearing;
}

void CDS_List::Copy(const CDS_List* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    int32_t capacity = m_capacity;
    DsStorage_CopyFrom(&m_storage, &capacity, source->m_storage, source->m_capacity);
    m_capacity = source->m_capacity;
    m_count = source->m_count;
}

/*
 * Grows in steps of 16 and works at the end of one array, where Push stores and Pop only lowers
 * the count. A popped value therefore stays owned by its slot until a push overwrites it or Clear
 * releases it.
 */
#include "DataStructures/DS_Stack.h"

#include "DataStructures/DsStorage.h"

CDS_Stack::~CDS_Stack()
{
    Clear();
}

void CDS_Stack::Push(const RValue* value)
{
    if (m_count >= m_capacity) {
        DsStorage_Grow(&m_storage, m_count + 16);
        m_capacity = m_count + 16;
    }
    DsStorage_Store(&m_storage[m_count], value);
    ++m_count;
}

RValue* CDS_Stack::Pop()
{
    if (m_count == 0) return nullptr;
    --m_count;
    return &m_storage[m_count];
}

RValue* CDS_Stack::Top()
{
    return m_count == 0 ? nullptr : &m_storage[m_count - 1];
}

void CDS_Stack::Clear()
{
    if (m_storage) {
        // Goes to the capacity because slots above the count may still own popped values.
        for (int32_t i = 0; i < m_capacity; ++i) RValue_Release(&m_storage[i]);
        MemoryManager_Free(m_storage);
    }
    m_storage = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CDS_Stack::Copy(const CDS_Stack* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    int32_t oldCapacity = m_capacity;
    DsStorage_CopyFrom(&m_storage, &oldCapacity, source->m_storage, source->m_capacity);
    m_capacity = source->m_capacity;
    m_count = source->m_count;
}

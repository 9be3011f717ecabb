#include "DataStructures/DS_Queue.h"

#include "DataStructures/DsStorage.h"

CDS_Queue::~CDS_Queue()
{
    Clear();
    MemoryManager_Free(m_storage);
    m_storage = nullptr;
}

void CDS_Queue::Enqueue(const RValue* value)
{
    if (m_end >= m_capacity) {
        DsStorage_Grow(&m_storage, m_end + 16);
        m_capacity = m_end + 16;
    }
    DsStorage_Store(&m_storage[m_end], value);
    ++m_end;
}

RValue* CDS_Queue::Dequeue()
{
    if (m_first == m_end) return nullptr;
    RValue* head = &m_storage[m_first];
    ++m_first;
    if (m_first <= 16 || m_first <= m_end / 2) return head;
    // Compaction copies (with reference counts); the returned head lies at or
    // beyond the new end, so it is never overwritten here.
    int32_t live = m_end - m_first;
    for (int32_t i = 0; i < live; ++i) DsStorage_Store(&m_storage[i], &m_storage[m_first + i]);
    m_end = live;
    m_first = 0;
    return head;
}

RValue* CDS_Queue::Head()
{
    return m_first == m_end ? nullptr : &m_storage[m_first];
}

RValue* CDS_Queue::Tail()
{
    return m_first == m_end ? nullptr : &m_storage[m_end - 1];
}

void CDS_Queue::Clear()
{
    m_first = 0;
    m_end = 0;
    if (m_storage) DsStorage_ReleaseAll(m_storage, m_capacity);
    // The block stays; its slots are reused by the next growth.
    m_capacity = 0;
}

void CDS_Queue::Copy(const CDS_Queue* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    int32_t capacity = m_capacity;
    DsStorage_CopyFrom(&m_storage, &capacity, source->m_storage, source->m_capacity);
    m_capacity = source->m_capacity;
    m_end = source->m_end;
    m_first = source->m_first;
}

#include "Platform/PageTable.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/MemoryManager.h"

void CPageTable::Reserve(int capacity)
{
    if (capacity > m_capacity) Grow(capacity);
}

void CPageTable::Grow(int capacity)
{
    size_t bytes = size_t(capacity) * sizeof(Entry);
    auto* entries = static_cast<Entry*>(std::realloc(m_entries, bytes));
    if (!entries) MemoryManager_OutOfMemory(bytes);
    m_entries = entries;
    m_capacity = capacity;
}

void CPageTable::Insert(const void* pageStart, size_t bytes)
{
    if (m_count + 1 >= m_capacity) Grow(m_capacity < 2 ? 16 : m_capacity * 3 / 2);
    Entry entry{reinterpret_cast<uintptr_t>(pageStart), reinterpret_cast<uintptr_t>(pageStart) + bytes - 1};
    Entry* end = m_entries + m_count;
    Entry* at = std::upper_bound(m_entries, end, entry.start,
                                 [](uintptr_t start, const Entry& e) { return start < e.start; });
    std::move_backward(at, end, end + 1);
    *at = entry;
    ++m_count;
}

void* CPageTable::Find(const void* p) const
{
    auto address = reinterpret_cast<uintptr_t>(p);
    const Entry* begin = m_entries;
    const Entry* end = begin + m_count;
    // The first page whose last byte is at or above p; p belongs to it when it
    // lies after the page's first byte.
    const Entry* at = std::lower_bound(begin, end, address,
                                       [](const Entry& e, uintptr_t a) { return e.last < a; });
    if (at == end || address <= at->start) return nullptr;
    return reinterpret_cast<void*>(at->start);
}

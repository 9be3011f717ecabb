/*
 * Finds the page containing an address in a sorted array that one writer changes in place while
 * readers search without a lock. The sequence count ties the two sides together: Insert makes it
 * odd, shifts entries and makes it even again, and FindEntry repeats its bisection until it sees
 * the same even count before and after. Words are accessed with relaxed atomics, so a reader may
 * meet a half-shifted array but not a torn word.
 */
#include "Platform/PageTable.h"

#include <cstdlib>

#include "Platform/MemoryManager.h"

namespace {

uintptr_t Load(const uintptr_t& word)
{
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}

void Store(uintptr_t& word, uintptr_t value)
{
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}

} // namespace

void CPageTable::Reserve(int capacity)
{
    if (capacity > Capacity()) Grow(capacity);
}

int CPageTable::Count() const
{
    const Table* t = m_table.load(std::memory_order_acquire);
    return t ? __atomic_load_n(&t->count, __ATOMIC_RELAXED) : 0;
}

int CPageTable::Capacity() const
{
    const Table* t = m_table.load(std::memory_order_acquire);
    return t ? t->capacity : 0;
}

void CPageTable::Grow(int capacity)
{
    Table* old = m_table.load(std::memory_order_relaxed);
    // Table already contains one Entry, so only capacity - 1 more are added.
    const size_t bytes = sizeof(Table) + sizeof(Entry) * size_t(capacity > 1 ? capacity - 1 : 0);
    auto* grown = static_cast<Table*>(std::malloc(bytes));
    if (!grown) MemoryManager_OutOfMemory(bytes);
    grown->earlier = old;
    grown->capacity = capacity;
    grown->count = old ? old->count : 0;
    for (int k = 0; k < grown->count; ++k) grown->entries[k] = old->entries[k];
    // Complete before readers can reach it.
    m_table.store(grown, std::memory_order_release);
}

void CPageTable::Insert(const void* pageStart, size_t bytes)
{
    m_sequence.fetch_add(1, std::memory_order_relaxed);
    // The fence keeps the odd count ahead of the entry stores: a reader that saw one of them finds
    // the count changed when it checks again.
    std::atomic_thread_fence(std::memory_order_release);
    Table* t = m_table.load(std::memory_order_relaxed);
    // One entry stays spare: a capacity of 16 grows to 24 when the sixteenth page arrives. Below
    // 2, growing by half would add nothing, hence the fixed 16.
    if (!t || t->count + 1 >= t->capacity) {
        Grow(!t || t->capacity < 2 ? 16 : t->capacity * 3 / 2);
        t = m_table.load(std::memory_order_relaxed);
    }
    const Entry entry{reinterpret_cast<uintptr_t>(pageStart), reinterpret_cast<uintptr_t>(pageStart) + bytes - 1};
    int at = t->count;
    while (at > 0 && t->entries[at - 1].start > entry.start) {
        Store(t->entries[at].start, t->entries[at - 1].start);
        Store(t->entries[at].last, t->entries[at - 1].last);
        --at;
    }
    Store(t->entries[at].start, entry.start);
    Store(t->entries[at].last, entry.last);
    __atomic_store_n(&t->count, t->count + 1, __ATOMIC_RELAXED);
    m_sequence.fetch_add(1, std::memory_order_release);
}

bool CPageTable::FindIn(const Table* table, uintptr_t address, Entry* entry) const
{
    if (!table) return false;
    // A count read in the middle of an insert is checked afterwards; it
    // must only keep the search inside the array.
    int count = __atomic_load_n(&table->count, __ATOMIC_RELAXED);
    if (count > table->capacity) count = table->capacity;
    // The first page whose last byte is at or above p; p belongs to it when
    // it lies after the page's first byte.
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (Load(table->entries[mid].last) < address)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == count) return false;
    entry->start = Load(table->entries[low].start);
    entry->last = Load(table->entries[low].last);
    // For a page from 0x1000 to 0x10FF, 0x1001 is found but 0x1000 is not; an address in a gap
    // below the page fails here too.
    return address > entry->start;
}

// The entry may be overwritten even when the result is false.
bool CPageTable::FindEntry(const void* p, Entry* entry) const
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    for (;;) {
        const uint32_t before = m_sequence.load(std::memory_order_acquire);
        if (before & 1) continue;
        const bool found = FindIn(m_table.load(std::memory_order_acquire), address, entry);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before) return found;
    }
}

void* CPageTable::Find(const void* p) const
{
    Entry entry;
    return FindEntry(p, &entry) ? reinterpret_cast<void*>(entry.start) : nullptr;
}

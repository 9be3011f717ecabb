#include "Platform/PageTable.h"

#include <cstdlib>

#include "Host/Host_Memory.h"
#include "Platform/MemoryManager.h"

namespace {

// The host maps regions in multiples of this.
constexpr size_t kRegionBytes = size_t(2) << 20;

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
    std::atomic_thread_fence(std::memory_order_release);
    Table* t = m_table.load(std::memory_order_relaxed);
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
    // After the sorted table: a reader sent there by a crowded granule finds the page.
    EnterGranules(entry.start, entry.last);
}

void CPageTable::EnterGranules(uintptr_t start, uintptr_t last)
{
    // Addresses past the granules' reach are found by bisection alone.
    if (start >> kAddressBits) return;
    constexpr uintptr_t kGranuleBytes = uintptr_t(1) << kGranuleBits;
    const uintptr_t reach = (uintptr_t(1) << kAddressBits) - 1;
    for (uintptr_t g = start >> kGranuleBits; g <= (last < reach ? last : reach) >> kGranuleBits; ++g) {
        const uintptr_t leafIndex = g >> kLeafBits;
        Granule* leaf = m_leaves[leafIndex].load(std::memory_order_relaxed);
        if (!leaf) {
            // Fresh zero-filled pages, filled only where pages are entered
            // (a block of the heap would be cleared whole).
            constexpr size_t kLeafBytes = sizeof(Granule) << kLeafBits;
            constexpr size_t kMappedBytes = (kLeafBytes + kRegionBytes - 1) & ~(kRegionBytes - 1);
            leaf = static_cast<Granule*>(Host_MapSmallPageRegion(kMappedBytes));
            if (!leaf) leaf = static_cast<Granule*>(std::calloc(1, kLeafBytes));
            if (!leaf) MemoryManager_OutOfMemory(kLeafBytes);
            m_leaves[leafIndex].store(leaf, std::memory_order_release);
        }
        Granule& granule = leaf[g & ((uintptr_t(1) << kLeafBits) - 1)];
        const uintptr_t granuleStart = g << kGranuleBits;
        if (start <= granuleStart) {
            Store(granule.coverLast, last);
            Store(granule.coverStart, start);
        } else if (last - granuleStart >= kGranuleBytes - 1 && !Load(granule.innerStart)) {
            Store(granule.innerStart, start);
        } else {
            Store(granule.crowded, 1);
        }
    }
}

void* CPageTable::FindIn(const Table* table, uintptr_t address) const
{
    if (!table) return nullptr;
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
    if (low == count) return nullptr;
    const uintptr_t start = Load(table->entries[low].start);
    if (address <= start) return nullptr;
    return reinterpret_cast<void*>(start);
}

void* CPageTable::FindSorted(uintptr_t address) const
{
    for (;;) {
        const uint32_t before = m_sequence.load(std::memory_order_acquire);
        if (before & 1) continue;
        void* found = FindIn(m_table.load(std::memory_order_acquire), address);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before) return found;
    }
}

// The memory manager's table of pool pages, sorted by start address, so that
// the pool owning a bare pointer is found by bisection.
//
// In front of it, the address space in granules of 64 KiB, each naming the
// page that holds its first byte and the page that starts inside it: a page
// of a granule or longer (every page of the manager's pools) is found from
// the address with two reads, without the bisection. A granule where more
// pages meet is marked, and a pointer into it is looked up in the sorted
// table.
//
// Entries are added under the memory manager's lock; Find takes no lock and
// may run on any thread while a page is added: it reads under a sequence
// count and reads again when an insert ran meanwhile. A table that grows
// keeps its earlier arrays (chained from the new one) for readers still in
// them, so the table holds at most about twice its entries' memory. The
// granules' arrays are made when a page first reaches their part of the
// address space and kept; a granule's words are only ever set, once.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

class CPageTable {
public:
    struct Entry {
        uintptr_t start;
        uintptr_t last; // address of the page's last byte
    };

    constexpr CPageTable() = default;

    // Makes room for the first entries; the table grows by half when full.
    void Reserve(int capacity);
    // Called by one thread at a time.
    void Insert(const void* pageStart, size_t bytes);
    // The start of the page that holds p after its first byte, or null.
    void* Find(const void* p) const
    {
        const auto address = reinterpret_cast<uintptr_t>(p);
        if (!(address >> kAddressBits)) {
            const Granule* leaf = m_leaves[address >> (kGranuleBits + kLeafBits)].load(std::memory_order_acquire);
            if (!leaf) return nullptr;
            const Granule& granule = leaf[(address >> kGranuleBits) & ((uintptr_t(1) << kLeafBits) - 1)];
            if (!__atomic_load_n(&granule.crowded, __ATOMIC_RELAXED)) {
                // The inner page runs past the granule's end: past its start is inside it.
                const uintptr_t inner = __atomic_load_n(&granule.innerStart, __ATOMIC_RELAXED);
                if (inner && address > inner) return reinterpret_cast<void*>(inner);
                const uintptr_t cover = __atomic_load_n(&granule.coverStart, __ATOMIC_RELAXED);
                if (cover && address > cover && address <= __atomic_load_n(&granule.coverLast, __ATOMIC_RELAXED))
                    return reinterpret_cast<void*>(cover);
                return nullptr;
            }
        }
        return FindSorted(address);
    }

    int Count() const;
    int Capacity() const;

private:
    static constexpr int kGranuleBits = 16;
    static constexpr int kLeafBits = 16;   // granules of one leaf: 4 GiB of addresses
    static constexpr int kAddressBits = 47; // beyond, only the sorted table
    struct Granule {
        uintptr_t coverStart; // the page that holds the granule's first byte
        uintptr_t coverLast;
        uintptr_t innerStart; // the page that starts inside it and runs past its end
        uintptr_t crowded;    // any other page: look in the sorted table
    };
    void EnterGranules(uintptr_t start, uintptr_t last);
    void* FindSorted(uintptr_t address) const;

    std::atomic<Granule*> m_leaves[size_t(1) << (kAddressBits - kGranuleBits - kLeafBits)]{};

    struct Table {
        Table* earlier; // kept for readers that were in it when it was replaced
        int capacity;
        int count;
        Entry entries[1];
    };
    void Grow(int capacity);
    void* FindIn(const Table* table, uintptr_t address) const;

    std::atomic<Table*> m_table{nullptr};
    std::atomic<uint32_t> m_sequence{0}; // odd while an insert changes the table
};

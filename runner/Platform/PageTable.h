// The memory manager's table of pool pages, sorted by start address, so that
// the pool owning a bare pointer is found by bisection.
//
// Entries are added under the memory manager's lock; Find takes no lock and
// may run on any thread while a page is added: it reads under a sequence
// count and reads again when an insert ran meanwhile. A table that grows
// keeps its earlier arrays (chained from the new one) for readers still in
// them, so the table holds at most about twice its entries' memory.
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
    void* Find(const void* p) const;
    // The same with the page's last byte: false when no page holds p.
    bool FindEntry(const void* p, Entry* entry) const;

    int Count() const;
    int Capacity() const;

private:
    struct Table {
        Table* earlier; // kept for readers that were in it when it was replaced
        int capacity;
        int count;
        Entry entries[1];
    };
    void Grow(int capacity);
    bool FindIn(const Table* table, uintptr_t address, Entry* entry) const;

    std::atomic<Table*> m_table{nullptr};
    std::atomic<uint32_t> m_sequence{0}; // odd while an insert changes the table
};

// The memory manager's table of pool pages, sorted by start address, so that
// the pool owning a bare pointer is found by bisection.
#pragma once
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
    void Insert(const void* pageStart, size_t bytes);
    // The start of the page that holds p after its first byte, or null.
    void* Find(const void* p) const;

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }

private:
    void Grow(int capacity);

    Entry* m_entries = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

// A map's records by number, in blocks that double: numbers count from 8,
// and block b holds those from 8 << b up to twice that, so a number's
// highest bit names its block. Blocks (8, 16, 32, ... records) never move,
// so a record's address holds while its block lives. The large blocks are
// chunks of fresh pages, resident only as far as records are used; the
// small ones are not cleared (records are constructed as they are used).
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/MemoryManager.h"

template <class T>
class CKeyMapBlocks {
public:
    static constexpr uint32_t kFirst = 8;

    CKeyMapBlocks() = default;
    ~CKeyMapBlocks() { Clear(); }
    CKeyMapBlocks(const CKeyMapBlocks&) = delete;
    CKeyMapBlocks& operator=(const CKeyMapBlocks&) = delete;

    // The record of a number below Limit().
    [[gnu::always_inline]] T* At(uint32_t number) const
    {
        const uint32_t highest = uint32_t(31 - __builtin_clz(number));
        return reinterpret_cast<T*>(m_base[highest] + uintptr_t(number) * sizeof(T));
    }
    // The first number past the blocks.
    uint32_t Limit() const { return m_limit; }
    // The newest block's first number (past every number before the first
    // block), and the base At adds a number's records to in it.
    [[gnu::always_inline]] uint32_t NewestFirst() const { return m_newestFirst; }
    [[gnu::always_inline]] uintptr_t NewestBase() const { return m_newestBase; }
    // Adds the next block: the numbers from Limit() up to twice it.
    void AddBlock()
    {
        const uint32_t b = m_blockCount;
        const uint32_t count = kFirst << b;
        const size_t bytes = sizeof(T) * size_t(count);
        void* memory = bytes >= kChunkFrom ? MemoryManager_AllocChunk(bytes)
                                           : MemoryManager_Alloc(bytes, __FILE__, __LINE__, false);
        m_blocks[b] = static_cast<T*>(memory);
        m_base[b + 3] = reinterpret_cast<uintptr_t>(memory) - uintptr_t(m_limit) * sizeof(T);
        m_newestFirst = m_limit;
        m_newestBase = m_base[b + 3];
        ++m_blockCount;
        m_limit += count;
    }
    // Gives every block back; their records were destroyed or moved out.
    void Clear()
    {
        for (uint32_t b = 0; b < m_blockCount; ++b) {
            const size_t bytes = sizeof(T) * size_t(kFirst << b);
            if (bytes >= kChunkFrom)
                MemoryManager_FreeChunk(m_blocks[b], bytes);
            else
                MemoryManager_Free(m_blocks[b]);
            m_blocks[b] = nullptr;
            m_base[b + 3] = 0;
        }
        m_blockCount = 0;
        m_limit = kFirst;
        m_newestFirst = UINT32_MAX;
        m_newestBase = 0;
    }

private:
    static constexpr int kBlocks = 29;
    static constexpr size_t kChunkFrom = size_t(1) << 20; // bytes of a block made a chunk
    T* m_blocks[kBlocks] = {};
    // By a number's highest bit: its block's address less that many records
    // as the block's first number.
    uintptr_t m_base[32] = {};
    uint32_t m_blockCount = 0;
    uint32_t m_limit = kFirst;
    uint32_t m_newestFirst = UINT32_MAX;
    uintptr_t m_newestBase = 0;
};

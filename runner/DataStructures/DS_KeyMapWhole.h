// The part of a map's number index for whole-number keys from 0 up: the
// first node handle of each key's chain, by the key itself, so such a key
// is found without a probe or a read of another node. It covers the keys
// below a limit that doubles while the keys in use fill a quarter of what
// it covers or more; its slots live in pages of 1024 made as keys land in
// them (the first page grows with the limit up to that size), so a map
// pays for the stretches of keys it uses, and nothing moves as it grows.
#pragma once
#include <cstdint>
#include <cstring>

#include "Platform/MemoryManager.h"

class CKeyMapWhole {
public:
    CKeyMapWhole() = default;
    ~CKeyMapWhole() { Clear(); }
    CKeyMapWhole(const CKeyMapWhole&) = delete;
    CKeyMapWhole& operator=(const CKeyMapWhole&) = delete;

    // Whether a number key's tag (its value as a real, eight bytes) is that
    // of a whole number k with 0 <= k < limit (not -0, whose bits differ).
    [[gnu::always_inline]] static bool WholeBelow(uint64_t tag, double limit, uint32_t* k)
    {
        double d;
        __builtin_memcpy(&d, &tag, sizeof d);
        if (!(d >= 0.0 && d < limit)) return false;
        const uint32_t whole = uint32_t(d);
        const double back = double(whole);
        uint64_t bits;
        __builtin_memcpy(&bits, &back, sizeof bits);
        *k = whole;
        return bits == tag;
    }
    // Whether the tag is one of a key this part holds, and that key.
    [[gnu::always_inline]] bool Covers(uint64_t tag, uint32_t* k) const { return WholeBelow(tag, m_limitReal, k); }
    // The first node of a covered key, or 0.
    [[gnu::always_inline]] uint32_t Head(uint32_t k) const
    {
        const uint32_t* page = m_pages[k >> kPageBits];
        return page ? page[k & kPageMask] : 0;
    }
    // The first-node place of a covered key, its page made if need be.
    uint32_t& Slot(uint32_t k)
    {
        uint32_t*& page = m_pages[k >> kPageBits];
        if (!page) page = NewPage();
        return page[k & kPageMask];
    }
    // Empties a covered key's place.
    void Drop(uint32_t k)
    {
        if (uint32_t* page = m_pages[k >> kPageBits]) page[k & kPageMask] = 0;
    }
    // For a key k at or past the limit: raises the limit to cover it when the
    // keys held fill enough of what the new limit covers.
    bool Extend(uint32_t k);
    // Gives every page back; nothing is covered.
    void Clear();

    uint32_t m_used = 0; // places holding a first node

private:
    static constexpr uint32_t kPageBits = 10;
    static constexpr uint32_t kPage = 1u << kPageBits;
    static constexpr uint32_t kPageMask = kPage - 1;
    static constexpr uint32_t kFirstLimit = 16;
    static constexpr uint32_t kMaxLimit = 1u << 30;
    static uint32_t* NewPage();

    uint32_t** m_pages = nullptr; // limit / 1024 of them (one while the limit is lower)
    uint32_t m_limit = 0;
    double m_limitReal = 0; // the limit as a real, for Covers
};

// Growth and clearing, kept with the class.
inline uint32_t* CKeyMapWhole::NewPage()
{
    return static_cast<uint32_t*>(MemoryManager_Alloc(sizeof(uint32_t) * kPage, __FILE__, __LINE__, true));
}

inline bool CKeyMapWhole::Extend(uint32_t k)
{
    uint32_t limit;
    if (!m_limit) {
        if (k >= kFirstLimit) return false;
        limit = kFirstLimit;
    } else {
        if (m_limit >= kMaxLimit || k >= 2 * m_limit || m_used < m_limit / 4) return false;
        limit = 2 * m_limit;
    }
    if (limit <= kPage) {
        // The first page grows with the limit.
        auto* page = static_cast<uint32_t*>(MemoryManager_Alloc(sizeof(uint32_t) * limit, __FILE__, __LINE__, true));
        if (!m_pages) {
            m_pages = static_cast<uint32_t**>(MemoryManager_Alloc(sizeof(uint32_t*), __FILE__, __LINE__, true));
        } else {
            std::memcpy(page, m_pages[0], sizeof(uint32_t) * m_limit);
            MemoryManager_Free(m_pages[0]);
        }
        m_pages[0] = page;
    } else {
        // (The limit was a whole page or more: each page is whole.)
        const uint32_t had = m_limit / kPage, count = limit / kPage;
        MemoryManager_ReallocInto(reinterpret_cast<void**>(&m_pages), sizeof(uint32_t*) * count, __FILE__, __LINE__);
        std::memset(m_pages + had, 0, sizeof(uint32_t*) * (count - had));
    }
    m_limit = limit;
    m_limitReal = double(limit);
    return true;
}

inline void CKeyMapWhole::Clear()
{
    if (m_pages) {
        const uint32_t count = m_limit > kPage ? m_limit / kPage : 1;
        for (uint32_t p = 0; p < count; ++p)
            if (m_pages[p]) MemoryManager_Free(m_pages[p]);
        MemoryManager_Free(m_pages);
    }
    m_pages = nullptr;
    m_limit = 0;
    m_limitReal = 0;
    m_used = 0;
}

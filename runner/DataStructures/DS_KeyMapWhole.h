// The part of a map's number index for whole-number keys from 0 up, by the
// key itself, so such a key is found without a probe or a read of another
// node. A key's place holds the first node handle of its chain, or the
// mark kHeld with the number of an entry the part holds itself: an entry
// added while its key's place was empty is kept in the part's list of held
// entries, in the order they came, with no node and no place in the bucket
// chains yet, until the map links them (a walk, a delete, an add of a key
// that needs a node, ...).
//
// It covers the keys below a limit that doubles while the keys in use fill
// a quarter of what it covers or more; its places are one array of the
// limit's length, so a key's place is read straight from the key. The
// array grows as the limit doubles (at most 16 bytes for each key in use),
// so a place's address holds until the next key past the limit is added.
#pragma once
#include <cstdint>
#include <cstring>

#include "DataStructures/DS_KeyMapBlocks.h"
#include "DataStructures/DS_KeyMapEntry.h"
#include "Platform/MemoryManager.h"
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// A real truncated toward zero to 64 bits; NaN and reals outside the
// int64 range give INT64_MIN, as the processor's truncation does.
[[gnu::always_inline]] inline int64_t DsKey_Truncate(double d)
{
#if defined(__x86_64__)
    return _mm_cvttsd_si64(_mm_set_sd(d));
#else
    return d > -9223372036854775808.0 && d < 9223372036854775808.0 ? int64_t(d) : INT64_MIN;
#endif
}

// Entries held in the order they came: numbered from 0 in blocks that double
// and never move (CKeyMapBlocks), so an entry's address holds until the
// list is emptied. A block's memory is touched only as its entries are
// taken.
class CKeyMapHeld {
public:
    [[gnu::always_inline]] KeyMapEntry* At(uint32_t i) const
    {
        return m_blocks.At(i + CKeyMapBlocks<KeyMapEntry>::kFirst);
    }
    // An entry by its number in the blocks: i + CKeyMapBlocks::kFirst.
    // (Most entries of a long list are in its newest block: those are found
    // without reading which block holds them.)
    [[gnu::always_inline]] KeyMapEntry* AtBlockNumber(uint32_t number) const
    {
        if (number >= m_blocks.NewestFirst())
            return reinterpret_cast<KeyMapEntry*>(m_blocks.NewestBase() + uintptr_t(number) * sizeof(KeyMapEntry));
        return m_blocks.At(number);
    }
    // Room for the next entry, not constructed; its number is Count() - 1.
    [[gnu::always_inline]] KeyMapEntry* Take()
    {
        if (m_count + CKeyMapBlocks<KeyMapEntry>::kFirst == m_blocks.Limit()) m_blocks.AddBlock();
        return At(m_count++);
    }
    uint32_t Count() const { return m_count; }
    // Whether Take has room for the next entry without a new block.
    [[gnu::always_inline]] bool HasRoom() const { return m_count + CKeyMapBlocks<KeyMapEntry>::kFirst != m_blocks.Limit(); }
    // Gives every block back (the entries have left or been destroyed).
    void Clear()
    {
        m_blocks.Clear();
        m_count = 0;
    }

private:
    CKeyMapBlocks<KeyMapEntry> m_blocks;
    uint32_t m_count = 0;
};

class CKeyMapWhole {
public:
    // A place's mark for an entry held in the part: the rest of the place is
    // its number in the held list's blocks (its place in the list plus
    // CKeyMapBlocks::kFirst). (Node handles stay below it: a map of 2^31
    // nodes would not fit in memory.)
    static constexpr uint32_t kHeld = 0x80000000u;
    [[gnu::always_inline]] static bool IsHeld(uint32_t place) { return int32_t(place) < 0; }

    CKeyMapWhole() = default;
    ~CKeyMapWhole() { Clear(); }
    CKeyMapWhole(const CKeyMapWhole&) = delete;
    CKeyMapWhole& operator=(const CKeyMapWhole&) = delete;

    // Whether a number key's tag (its value as a real, eight bytes) is that
    // of a whole number k with 0 <= k < limit (not -0, whose bits differ).
    // The truncation gives a negative number for anything below 0 and for
    // NaN and reals too large for it, so one unsigned compare bounds it.
    [[gnu::always_inline]] static bool WholeBelow(uint64_t tag, uint64_t limit, uint32_t* k)
    {
        double d;
        __builtin_memcpy(&d, &tag, sizeof d);
        const int64_t whole = DsKey_Truncate(d);
        if (uint64_t(whole) >= limit) return false;
        const double back = double(whole);
        uint64_t bits;
        __builtin_memcpy(&bits, &back, sizeof bits);
        *k = uint32_t(whole);
        return bits == tag;
    }
    // WholeBelow for a plain real key, read from the key itself.
    [[gnu::always_inline]] static bool WholeKeyBelow(const RValue* key, uint64_t limit, uint32_t* k)
    {
        const int64_t whole = DsKey_Truncate(key->val);
        if (uint64_t(whole) >= limit) return false;
        const double back = double(whole);
        uint64_t bits, tag;
        __builtin_memcpy(&bits, &back, sizeof bits);
        __builtin_memcpy(&tag, &key->val, sizeof tag);
        *k = uint32_t(whole);
        return bits == tag;
    }
    // Whether the tag (or the plain real key) is one of a key this part
    // holds, and that key.
    [[gnu::always_inline]] bool Covers(uint64_t tag, uint32_t* k) const { return WholeBelow(tag, m_limit, k); }
    [[gnu::always_inline]] bool CoversKey(const RValue* key, uint32_t* k) const
    {
        return WholeKeyBelow(key, m_limit, k);
    }
    // The keys covered are the whole numbers below this.
    [[gnu::always_inline]] uint32_t Limit() const { return m_limit; }
    // The first node of a covered key, kHeld and a held entry's number, or 0.
    [[gnu::always_inline]] uint32_t Head(uint32_t k) const { return m_places[k]; }
    // The first-node place of a covered key (its address holds until the
    // limit next rises).
    [[gnu::always_inline]] uint32_t& Slot(uint32_t k) { return m_places[k]; }
    [[gnu::always_inline]] uint32_t* Place(uint32_t k) { return m_places + k; }
    // Empties a covered key's place.
    void Drop(uint32_t k) { m_places[k] = 0; }
    // A held entry by its place (which keeps the entry's number in the
    // list's blocks, so nothing is added to it here).
    [[gnu::always_inline]] KeyMapEntry* Held(uint32_t place) const { return m_held.AtBlockNumber(place & ~kHeld); }
    // Room for the entry of a covered key whose place is empty, not yet
    // constructed, and what the place is to hold; the caller constructs the
    // entry there and sets the place.
    [[gnu::always_inline]] KeyMapEntry* Hold(uint32_t* place)
    {
        KeyMapEntry* entry = m_held.Take();
        *place = kHeld | (m_held.Count() - 1 + CKeyMapBlocks<KeyMapEntry>::kFirst);
        return entry;
    }
    // Whether Hold takes its entry without a new block.
    [[gnu::always_inline]] bool HasRoomToHold() const { return m_held.HasRoom(); }
    uint32_t HeldCount() const { return m_held.Count(); }
    // Each held entry, in the order they came.
    template <class F>
    void ForEachHeld(F&& f) const
    {
        for (uint32_t i = 0, n = m_held.Count(); i < n; ++i) f(m_held.At(i));
    }
    // Forgets the held entries once each has left (moved into a node, or
    // destroyed) and its place has been set.
    void DropHeld() { m_held.Clear(); }
    // For a key k at or past the limit: raises the limit to cover it when the
    // keys held fill enough of what the new limit covers.
    bool Extend(uint32_t k);
    // Destroys the held entries and gives the places back; nothing is covered.
    void Clear();

    uint32_t m_used = 0; // places holding a first node

private:
    static constexpr uint32_t kFirstLimit = 16;
    static constexpr uint32_t kMaxLimit = 1u << 30;

    // (The limit and the places first, beside each other: a find reads both.)
    uint32_t* m_places = nullptr; // limit of them
    uint32_t m_limit = 0;
    CKeyMapHeld m_held;
};

// Growth and clearing, kept with the class.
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
    // (A large block grows in place or is moved by its pages, not copied.)
    m_places = static_cast<uint32_t*>(MemoryManager_Grow(m_places, sizeof(uint32_t) * limit));
    std::memset(m_places + m_limit, 0, sizeof(uint32_t) * (limit - m_limit));
    m_limit = limit;
    return true;
}

inline void CKeyMapWhole::Clear()
{
    ForEachHeld([](KeyMapEntry* entry) { entry->~KeyMapEntry(); });
    m_held.Clear();
    if (m_places) MemoryManager_Free(m_places);
    m_places = nullptr;
    m_limit = 0;
    m_used = 0;
}

// ds_map: a chained hash table of key and value pairs with a fixed bucket
// count; chains keep insertion order, and iteration runs bucket by bucket.
// Scripts see that order, so the key hash is part of the behaviour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>

#include "Code/RValue.h"
#include "DataStructures/DS_KeyMapEntry.h"
#include "DataStructures/DS_KeyMapWhole.h"
#include "DataStructures/DsPrecision.h"

class SharedString;

// A node: its links are node handles (0: none) of the map's node store.
struct KeyMapNode {
    uint32_t previous = 0;
    uint32_t next = 0;
    uint32_t sameHash = 0; // the next node of the chain with the same index tag
    uint32_t hash = 0;
    KeyMapEntry entry;
};
static_assert(sizeof(KeyMapNode) == 48, "a node is its links, its hash and its entry");

// A map's nodes, by handle, in blocks that double and never move
// (CKeyMapBlocks), so a node's address holds while it lives. Fresh nodes
// are taken in handle order and freed ones wait on a free list (through
// next) for the next entry; a block's memory is touched only as its nodes
// are taken.
class CKeyMapNodes {
public:
    [[gnu::always_inline]] KeyMapNode* At(uint32_t handle) const { return m_blocks.At(handle); }
    // The handle of a node not constructed yet.
    uint32_t Take()
    {
        if (const uint32_t h = m_free) {
            m_free = At(h)->next;
            return h;
        }
        if (m_fresh == m_blocks.Limit()) m_blocks.AddBlock();
        return m_fresh++;
    }
    // Takes back a node already destroyed.
    void Give(uint32_t handle)
    {
        At(handle)->next = m_free;
        m_free = handle;
    }
    // Gives every block back.
    void Clear()
    {
        m_blocks.Clear();
        m_fresh = CKeyMapBlocks<KeyMapNode>::kFirst;
        m_free = 0;
    }

private:
    CKeyMapBlocks<KeyMapNode> m_blocks;
    uint32_t m_fresh = CKeyMapBlocks<KeyMapNode>::kFirst; // the next handle never given out
    uint32_t m_free = 0;
};

// A number key's tag: its value as a real (its eight bytes), as its hash
// takes it. False for keys of the other kinds.
[[gnu::always_inline]] inline bool DsKey_NumberTag(const RValue* key, uint64_t* tag)
{
    double d;
    switch (RValue_Kind(key)) {
    case VALUE_REAL:
    case VALUE_BOOL: d = key->val; break;
    case VALUE_INT32: d = double(key->v32); break;
    case VALUE_INT64: d = double(key->v64); break;
    default: return false;
    }
    __builtin_memcpy(tag, &d, sizeof d);
    return true;
}

// A key's tag to the first node of the chain with that tag: open addressing
// with linear probing, at most half full; a slot holds a node handle, 0
// when empty. The hash index (Numbers false) tags keys by their full hash,
// kept in the slot beside the handle; a slot's place is the hash's low
// bits. The number index tags a number key by its value as a real, read
// from the node itself (a slot is one handle), and whole numbers keep their
// order in it (place = value modulo an odd count), so keys near each other
// stand near each other, as runs of keys are used. Whole numbers from 0 up
// that the whole-number part covers are kept there instead, never in both.
template <bool Numbers>
class CKeyMapIndex {
public:
    explicit CKeyMapIndex(const CKeyMapNodes* nodes) : m_nodes(nodes) {}
    ~CKeyMapIndex() { Clear(); }
    CKeyMapIndex(const CKeyMapIndex&) = delete;
    CKeyMapIndex& operator=(const CKeyMapIndex&) = delete;

    // The first node of the tag, or 0.
    uint32_t Find(uint64_t tag) const
    {
        if constexpr (Numbers) {
            uint32_t k;
            if (m_whole.Covers(tag, &k)) return m_whole.Head(k);
        }
        if (!m_slots) return 0;
        for (uint32_t i = Home(tag);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!HeadOf(s)) return 0;
            if (TagOf(s) == Tag(tag)) return HeadOf(s);
        }
    }
    // The first node of the tag and its handle, or null.
    [[gnu::always_inline]] KeyMapNode* FindNode(uint64_t tag, uint32_t* handle) const
    {
        if constexpr (Numbers) {
            uint32_t k;
            if (m_whole.Covers(tag, &k)) {
                // (A held entry is the map's to answer: no node here.)
                const uint32_t h = m_whole.Head(k);
                if (!h || CKeyMapWhole::IsHeld(h)) return nullptr;
                *handle = h;
                return m_nodes->At(h);
            }
        }
        if (!m_slots) return nullptr;
        for (uint32_t i = Home(tag);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            const uint32_t h = HeadOf(s);
            if (!h) return nullptr;
            if constexpr (Numbers) {
                KeyMapNode* n = m_nodes->At(h);
                uint64_t stored = 0;
                DsKey_NumberTag(&n->entry.key, &stored);
                if (stored == tag) {
                    *handle = h;
                    return n;
                }
            } else if (s.tag == uint32_t(tag)) {
                *handle = h;
                return m_nodes->At(h);
            }
        }
    }
    // The first-node place of the tag, 0 in a place made for it, which
    // the caller fills in at once; *node is the first node, null in a new place.
    [[gnu::always_inline]] uint32_t& Place(uint64_t tag, KeyMapNode** node)
    {
        if constexpr (Numbers) {
            uint32_t k;
            if (m_whole.Covers(tag, &k) ||
                (CKeyMapWhole::WholeBelow(tag, uint64_t(1) << 32, &k) && ExtendWhole(k))) {
                // (The map links every held entry before it asks for a place.)
                uint32_t& head = m_whole.Slot(k);
                if (head) {
                    *node = m_nodes->At(head);
                } else {
                    *node = nullptr;
                    ++m_whole.m_used;
                }
                return head;
            }
        }
        return PlaceInTable(tag, node);
    }
    // Whether the whole-number part covers the tag, raising its limit to
    // cover it when it should; and the key.
    [[gnu::always_inline]] bool CoversOrExtends(uint64_t tag, uint32_t* k)
    {
        if constexpr (Numbers)
            return m_whole.Covers(tag, k) ||
                   (CKeyMapWhole::WholeBelow(tag, uint64_t(1) << 32, k) && ExtendWhole(*k));
        else
            return false;
    }
    auto& Whole() { return m_whole; }
    const auto& Whole() const { return m_whole; }
    // Place for a tag the whole-number part does not take.
    uint32_t& PlaceInTable(uint64_t tag, KeyMapNode** node)
    {
        if (!m_slots || (m_used + 1) * 2 > m_mask + 1) Grow();
        uint32_t i = Home(tag);
        for (uint32_t h; (h = HeadOf(m_slots[i])) != 0; i = (i + 1) & m_mask) {
            if constexpr (Numbers) {
                KeyMapNode* n = m_nodes->At(h);
                uint64_t stored = 0;
                DsKey_NumberTag(&n->entry.key, &stored);
                if (stored == tag) {
                    *node = n;
                    return HeadOf(m_slots[i]);
                }
            } else if (m_slots[i].tag == uint32_t(tag)) {
                *node = m_nodes->At(h);
                return HeadOf(m_slots[i]);
            }
        }
        ++m_used;
        if constexpr (!Numbers) m_slots[i].tag = uint32_t(tag);
        *node = nullptr;
        return HeadOf(m_slots[i]);
    }
    uint32_t& Place(uint64_t tag)
    {
        KeyMapNode* node;
        return Place(tag, &node);
    }
    void Erase(uint64_t tag);
    void Clear();
    bool Empty() const
    {
        if constexpr (Numbers) return m_used == 0 && m_whole.m_used == 0;
        else return m_used == 0;
    }

private:
    struct HashSlot {
        uint32_t head;
        uint32_t tag;
    };
    using Slot = std::conditional_t<Numbers, uint32_t, HashSlot>;
    using TagType = std::conditional_t<Numbers, uint64_t, uint32_t>;
    static TagType Tag(uint64_t tag) { return TagType(tag); }
    static uint32_t& HeadOf(Slot& s)
    {
        if constexpr (Numbers) return s;
        else return s.head;
    }
    static uint32_t HeadOf(const Slot& s)
    {
        if constexpr (Numbers) return s;
        else return s.head;
    }
    TagType TagOf(const Slot& s) const
    {
        if constexpr (Numbers) {
            uint64_t tag = 0;
            DsKey_NumberTag(&m_nodes->At(s)->entry.key, &tag);
            return tag;
        } else {
            return s.tag;
        }
    }
    uint32_t Home(uint64_t tag) const
    {
        if constexpr (!Numbers) {
            return uint32_t(tag) & m_mask;
        } else {
            // spread mod (capacity - 1), by multiplication (the count is odd).
            const uint64_t low = m_magic * NumberSpread(tag);
            return uint32_t((static_cast<unsigned __int128>(low) * m_mask) >> 64);
        }
    }
    // A whole number's own low bits (its high word mixed in), so runs of
    // keys stay runs; any other real's bits mixed.
    [[gnu::always_inline]] static uint32_t NumberSpread(uint64_t bits)
    {
        double d;
        __builtin_memcpy(&d, &bits, sizeof d);
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            const int64_t whole = int64_t(d);
            if (double(whole) == d) {
                const uint64_t w = uint64_t(whole);
                return uint32_t(w) + uint32_t(w >> 32) * 0x9E3779B1u;
            }
        }
        return uint32_t((bits * 0x9E3779B97F4A7C15ull) >> 32);
    }
    void Grow();
    // Moves the slots into a table of that many, the keys the whole-number
    // part now covers into it.
    void Rebuild(uint32_t capacity);
    // Extends the whole-number part over k (at or past its limit) when it
    // should, moving the keys it then covers out of the table.
    bool ExtendWhole(uint32_t k);

    struct NoWholePart {};
    const CKeyMapNodes* m_nodes;
    [[no_unique_address]] std::conditional_t<Numbers, CKeyMapWhole, NoWholePart> m_whole;
    Slot* m_slots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_used = 0;
    uint64_t m_magic = 0; // 2^64 / mask rounded up, for the number index's modulo
};

struct KeyMapBucket {
    uint32_t first; // node handles, 0 in an empty bucket
    uint32_t last;
};

// CRC-32 of the key by its kind: an int32, int64 or bool hashes as the real
// of the same value.
uint32_t DsKey_Hash(const RValue* key);

class CDS_KeyMap {
public:
    CDS_KeyMap();
    // A bucket count below 1 falls back to the default 256.
    explicit CDS_KeyMap(int32_t buckets);
    ~CDS_KeyMap();
    CDS_KeyMap(const CDS_KeyMap&) = delete;
    CDS_KeyMap& operator=(const CDS_KeyMap&) = delete;

    KeyMapEntry* Find(const RValue* key) const;
    // Find for a plain real key (kind VALUE_REAL, nothing in the kind's
    // high bits), in line while the first entry of its value is a plain real
    // key: the answer Find gives.
    [[gnu::always_inline]] KeyMapEntry* FindReal(const RValue* key) const
    {
        KeyMapEntry* e;
        return FindRealInLine(key, &e) ? e : Find(key);
    }
    // FindReal's part without a call: true with the entry (null when there is
    // none) where the first entry of the key's value is a plain real key or
    // there is none; false where Find must answer.
    [[gnu::always_inline]] bool FindRealInLine(const RValue* key, KeyMapEntry** found) const
    {
        uint64_t tag;
        __builtin_memcpy(&tag, &key->val, sizeof tag);
        const KeyMapEntry* e;
        uint32_t k;
        const CKeyMapWhole& whole = m_numbers.Whole();
        *found = nullptr;
        if (whole.Covers(tag, &k)) {
            const uint32_t h = whole.Head(k);
            if (!h) return true;
            e = CKeyMapWhole::IsHeld(h) ? whole.Held(h) : &m_nodes.At(h)->entry;
            // The place's first key has the key's value exactly (a whole
            // number): as a plain real it differs from it by 0, within any
            // epsilon but NaN.
            if ((e->key.kind | DsPrecision_Unordered()) != 0) return false;
        } else {
            uint32_t handle;
            const KeyMapNode* n = m_numbers.FindNode(tag, &handle);
            if (!n) return true;
            e = &n->entry;
            const RValue& stored = e->key;
            if (stored.kind != VALUE_REAL || !(__builtin_fabs(stored.val - key->val) <= DsPrecision_Get()))
                return false;
        }
        *found = const_cast<KeyMapEntry*>(e);
        return true;
    }
    // FindRealInLine for the keys the whole-number part covers only, so it
    // needs no probe of the node index: false as well for any other key.
    [[gnu::always_inline]] bool FindWholeInLine(const RValue* key, KeyMapEntry** found) const
    {
        const CKeyMapWhole& whole = m_numbers.Whole();
        // A key that truncates past the limit is not covered (NaN, -0.5 and
        // everything at or below -1 truncate to a negative number).
        const int64_t truncated = DsKey_Truncate(key->val);
        if (uint64_t(truncated) >= whole.Limit()) return false;
        if (const uint32_t h = whole.Head(uint32_t(truncated))) {
            // (Held until the map is walked or makes a node.)
            const KeyMapEntry* e =
                __builtin_expect(CKeyMapWhole::IsHeld(h), 1) ? whole.Held(h) : &m_nodes.At(h)->entry;
            // The place's first key has the value of its whole number
            // exactly; where it is a plain real (0 in its kind word) with the
            // key's bits, the key is that whole number, a plain real within
            // any epsilon but NaN (see FindRealInLine). Anything else (a
            // fraction, -0, another kind first) is Find's to answer.
            if ((e->key.kind | DsPrecision_Unordered()) != 0 || e->key.v64 != key->v64) return false;
            *found = const_cast<KeyMapEntry*>(e);
            return true;
        }
        // An empty place: no key of its value, where the key is that whole number.
        uint32_t k;
        *found = nullptr;
        return whole.CoversKey(key, &k);
    }
    // FindWholeInLine's most common answer alone: the entry of a plain real
    // key that is a whole number the whole-number part covers, where the
    // entry's key and value are plain reals (0 in each kind word) and so is
    // `more` (a kind word the caller tests along), the epsilon not NaN;
    // else null, where FindWholeInLine answers.
    [[gnu::always_inline]] KeyMapEntry* FindPlainWhole(const RValue* key, uint32_t more) const
    {
        const CKeyMapWhole& whole = m_numbers.Whole();
        const int64_t truncated = DsKey_Truncate(key->val);
        if (uint64_t(truncated) >= whole.Limit()) return nullptr;
        const uint32_t h = whole.Head(uint32_t(truncated));
        if (!h) return nullptr;
        const KeyMapEntry* e =
            __builtin_expect(CKeyMapWhole::IsHeld(h), 1) ? whole.Held(h) : &m_nodes.At(h)->entry;
        // (See FindWholeInLine.)
        if ((e->key.kind | e->value.kind | more | DsPrecision_Unordered()) != 0 || e->key.v64 != key->v64)
            return nullptr;
        return const_cast<KeyMapEntry*>(e);
    }
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    bool Add(const RValue* key, const RValue* value);
    // The empty place of a plain real key the whole-number part covers;
    // null for any other key, or where the place is taken.
    [[gnu::always_inline]] uint32_t* EmptyWholePlace(const RValue* key)
    {
        uint32_t k;
        uint32_t* place;
        CKeyMapWhole& whole = m_numbers.Whole();
        if (!whole.CoversKey(key, &k) || *(place = whole.Place(k))) return nullptr;
        return place;
    }
    // Add for a plain real key, in line where the whole-number part takes the
    // entry into an empty place: what Add does.
    [[gnu::always_inline]] bool AddReal(const RValue* key, const RValue* value)
    {
        uint32_t* const place = EmptyWholePlace(key);
        if (!place) return Add(key, value);
        CKeyMapWhole& whole = m_numbers.Whole();
        KeyMapEntry* entry = whole.Hold(place);
        entry->key = *key;
        entry->value.v64 = 0;
        if (!RValue_CopyNumber(&entry->value, value)) RValue_Copy(&entry->value, value);
        ++whole.m_used;
        ++m_count;
        return true;
    }
    // AddReal's part without a call: true, the entry added as AddReal adds
    // it, where the part takes it into an empty place with no new block and
    // the value is a number; false with nothing changed otherwise.
    [[gnu::always_inline]] bool AddRealInLine(const RValue* key, const RValue* value)
    {
        CKeyMapWhole& whole = m_numbers.Whole();
        uint32_t* const place = EmptyWholePlace(key);
        if (!place || !whole.HasRoomToHold()) return false;
        RValue number;
        if (value->kind == VALUE_REAL) [[likely]] {
            // (A plain real: its bytes as they are.)
            KeyMap_CopyBytes(&number, value);
        } else {
            number.v64 = 0;
            if (!RValue_CopyNumber(&number, value)) return false;
        }
        KeyMapEntry* entry = whole.Hold(place);
        KeyMap_CopyBytes(&entry->key, key);
        KeyMap_CopyBytes(&entry->value, &number);
        ++whole.m_used;
        ++m_count;
        return true;
    }
    bool AddEntry(const char* key, double real, const char* text);
    void Set(const RValue* key, const RValue* value, RValue* out);
    bool Replace(const RValue* key, const RValue* value);
    bool Delete(const RValue* key);
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    KeyMapEntry* FindFirst() const;
    KeyMapEntry* FindLast() const;
    KeyMapEntry* FindNext(const RValue* key) const;
    KeyMapEntry* FindPrevious(const RValue* key) const;
    // Destroys marked nested structures, then every entry.
    void Clear();
    // Drops the old entries (nested structures stay) and copies the source's.
    void Copy(const CDS_KeyMap* source);

    void WriteText(char** out) const;
    bool ReadText(const char* text);

    // Appends an entry without looking for an equal key (the oldest text form).
    void InsertUnchecked(const RValue* key, const RValue* value);
    int32_t BucketCount() const { return m_mask + 1; }

    // Iteration: every node, bucket 0 upward, each chain first to last
    // (the held entries are linked first).
    KeyMapNode* FirstNode() const;
    KeyMapNode* NextNode(const KeyMapNode* node) const;
    // Every entry, linked or held, in no particular order, nothing linked.
    template <class F>
    void ForEachEntry(F&& visit) const
    {
        for (KeyMapNode* n = FirstLinkedNode(); n; n = NextNode(n)) visit(&n->entry);
        const CKeyMapWhole& whole = m_numbers.Whole();
        whole.ForEachHeld([&](const KeyMapEntry* entry) { visit(entry); });
    }
    // Entries the whole-number part holds without a node.
    uint32_t HeldCount() const { return m_numbers.Whole().HeldCount(); }

    KeyMapBucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_count = 0;
    uint32_t m_serial;
    bool m_busy = false; // set while the entries are cleared or walked
    CKeyMapNodes m_nodes;
    // Full hash to the first node of the chain with that hash; the rest
    // follow through sameHash in chain order. Lookups go straight to the
    // nodes that can match instead of walking the chain. Number keys
    // (reals, int32, int64, bools) are in m_numbers instead, by their
    // value as a real: only keys of the same value can compare equal with
    // one of those kinds, and their chain links through sameHash the same way.
    CKeyMapIndex<false> m_index{&m_nodes};
    CKeyMapIndex<true> m_numbers{&m_nodes};
    // The finite real keys by value, so a walk finds the nodes within the
    // epsilon of a real key without scanning the map. Keys of the other
    // number kinds compare with reals by rules of their own (single
    // precision, truncation); while any is present a walk scans instead.
    // Built by the first walk from a real key and kept from then on, so
    // maps that are never walked by key pay nothing for it.
    mutable std::multimap<double, KeyMapNode*> m_reals;
    mutable bool m_realsIndexed = false;
    int32_t m_otherNumberKeys = 0;

private:
    // The hash of a key that is not a number. A string's is kept with a
    // reference to its record, which no one changes while another holder
    // sees it: the next look-up with the same record (a word checked, read
    // and replaced) takes it without reading the text again, in line.
    [[gnu::always_inline]] inline uint32_t KeyHash(const RValue* key) const;
    // KeyHash of a key other than the record hashed last.
    [[gnu::noinline]] uint32_t HashNewKey(const RValue* key) const;
    mutable SharedString* m_hashedText = nullptr;
    mutable uint32_t m_hashedTextHash = 0;

    // A node holding copies of the key and the value, linked nowhere yet.
    KeyMapNode* NewNode(const RValue* key, const RValue* value, uint32_t* handle);
    // The entry of a key equal to the given one (*held: one the whole-number
    // part holds); without one, adds an entry of the key and the value and
    // answers null: held by the whole-number part where the key's place is
    // empty, else a new node at the end of its chain. The index is looked at
    // once, for the equal key and for the place of a new one.
    KeyMapEntry* FindOrAppend(const RValue* key, const RValue* value, bool* held);
    // Gives each held entry a node at the end of its bucket's chain, in the
    // order they were added: the map is then as if they had been nodes all
    // along. Every node is made after this, so held entries are always the
    // latest added.
    [[gnu::noinline]] void LinkHeldEntries();
    // LinkHeldEntries where any are held, for the walks (which change no
    // entry).
    [[gnu::always_inline]] void Linked() const
    {
        if (m_numbers.Whole().HeldCount()) const_cast<CDS_KeyMap*>(this)->LinkHeldEntries();
    }
    KeyMapNode* FirstLinkedNode() const;

    void Init(int32_t buckets);
    void AppendNode(uint32_t hash, uint32_t node);
    // Links a node at the end of its bucket's chain, not into an index.
    void AppendToBucket(uint32_t hash, uint32_t handle, KeyMapNode* node);
    void UnlinkNode(uint32_t node);
    void IndexNumberKey(KeyMapNode* node);
    void UnindexNumberKey(KeyMapNode* node);
    void DeleteAllEntries();
    void FreeNode(uint32_t node);
    // The node of a key equal to the given one, and its handle; or null.
    KeyMapNode* FindNode(const RValue* key, uint32_t* handle) const;
    // The node FindNext and FindPrevious start from.
    KeyMapNode* FindWalkNode(const RValue* key) const;
    // Whether node a comes before node b in their bucket's chain.
    bool ChainsBefore(const KeyMapNode* a, const KeyMapNode* b) const;
    KeyMapNode* LastNode() const;
    KeyMapNode* PreviousNode(const KeyMapNode* node) const;
};

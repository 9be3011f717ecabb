// ds_map: a chained hash table of key and value pairs with a fixed bucket
// count; chains keep insertion order, and iteration runs bucket by bucket.
// Scripts see that order, so the key hash is part of the behaviour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>

#include "Code/RValue.h"

struct KeyMapEntry {
    RValue key;
    RValue value;
    KeyMapEntry();
    ~KeyMapEntry();
    KeyMapEntry(const KeyMapEntry&) = delete;
    KeyMapEntry& operator=(const KeyMapEntry&) = delete;
    void SetKey(const RValue* v);
    void SetValue(const RValue* v);
};

// A node and its entry fill one 64-byte line of the map's node blocks.
struct KeyMapNode {
    KeyMapNode* previous = nullptr;
    KeyMapNode* next = nullptr;
    KeyMapNode* sameHash = nullptr; // the next node of the chain with the same index tag
    uint32_t hash = 0;
    uint32_t order = 0; // rises with each append: chain order within a bucket
    KeyMapEntry entry;
};
static_assert(sizeof(KeyMapNode) == 64, "a node fills one 64-byte line");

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
// with linear probing, at most half full. The hash index (Numbers false)
// tags keys by their full hash, kept in the slot beside the node; a slot's
// place is the hash's low bits. The number index tags a number key by its
// value as a real, read from the node itself (a slot is one pointer), and
// whole numbers keep their order in it (place = value modulo an odd count),
// so keys near each other stand near each other, as runs of keys are used.
template <bool Numbers>
class CKeyMapIndex {
public:
    CKeyMapIndex() = default;
    ~CKeyMapIndex() { Clear(); }
    CKeyMapIndex(const CKeyMapIndex&) = delete;
    CKeyMapIndex& operator=(const CKeyMapIndex&) = delete;

    // The first node of the tag, or null.
    KeyMapNode* Find(uint64_t tag) const
    {
        if (!m_slots) return nullptr;
        for (uint32_t i = Home(tag);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!HeadOf(s)) return nullptr;
            if (TagOf(s) == tag) return HeadOf(s);
        }
    }
    // The first-node place of the tag, null in a place made for it, which
    // the caller fills in at once.
    KeyMapNode*& Place(uint64_t tag)
    {
        if (!m_slots || (m_used + 1) * 2 > m_mask + 1) Grow();
        uint32_t i = Home(tag);
        for (; HeadOf(m_slots[i]); i = (i + 1) & m_mask)
            if (TagOf(m_slots[i]) == tag) return HeadOf(m_slots[i]);
        ++m_used;
        if constexpr (!Numbers) m_slots[i].tag = tag;
        return HeadOf(m_slots[i]);
    }
    void Erase(uint64_t tag);
    void Clear();
    bool Empty() const { return m_used == 0; }

private:
    struct HashSlot {
        KeyMapNode* head;
        uint64_t tag;
    };
    using Slot = std::conditional_t<Numbers, KeyMapNode*, HashSlot>;
    static KeyMapNode*& HeadOf(Slot& s)
    {
        if constexpr (Numbers) return s;
        else return s.head;
    }
    static KeyMapNode* HeadOf(const Slot& s)
    {
        if constexpr (Numbers) return s;
        else return s.head;
    }
    static uint64_t TagOf(const Slot& s)
    {
        if constexpr (Numbers) {
            uint64_t tag = 0;
            DsKey_NumberTag(&s->entry.key, &tag);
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
    static uint32_t NumberSpread(uint64_t bits);
    void Grow();

    Slot* m_slots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_used = 0;
    uint64_t m_magic = 0; // 2^64 / mask rounded up, for the number index's modulo
};

struct KeyMapBucket {
    KeyMapNode* first;
    KeyMapNode* last;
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
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    bool Add(const RValue* key, const RValue* value);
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

    // Iteration: every node, bucket 0 upward, each chain first to last.
    KeyMapNode* FirstNode() const;
    KeyMapNode* NextNode(const KeyMapNode* node) const;

    KeyMapBucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_count = 0;
    uint32_t m_serial;
    bool m_busy = false; // set while the entries are cleared or walked
    // Full hash to the first node of the chain with that hash; the rest
    // follow through sameHash in chain order. Lookups go straight to the
    // nodes that can match instead of walking the chain. Number keys
    // (reals, int32, int64, bools) are in m_numbers instead, by their
    // value as a real: only keys of the same value can compare equal with
    // one of those kinds, and their chain links through sameHash the same way.
    CKeyMapIndex<false> m_index;
    CKeyMapIndex<true> m_numbers;
    // The finite real keys by value, so a walk finds the nodes within the
    // epsilon of a real key without scanning the map. Keys of the other
    // number kinds compare with reals by rules of their own (single
    // precision, truncation); while any is present a walk scans instead.
    // Built by the first walk from a real key and kept from then on, so
    // maps that are never walked by key pay nothing for it.
    mutable std::multimap<double, KeyMapNode*> m_reals;
    mutable bool m_realsIndexed = false;
    int32_t m_otherNumberKeys = 0;
    uint32_t m_nextOrder = 0;

private:
    // Nodes come from blocks the map allocates, each twice the size of the
    // one before up to a limit, then chunks of the memory manager's fresh
    // pages, so an entry costs no allocation of its own; a freed node waits
    // on the map's free list for the next entry. Clearing the map gives
    // every block back.
    struct NodeBlock {
        NodeBlock* next;
        size_t bytes;
    };
    KeyMapNode* TakeNode();
    void AddNodeBlock();
    void FreeNodeBlocks();
    // A node holding copies of the key and the value, linked nowhere yet.
    KeyMapNode* NewNode(const RValue* key, const RValue* value);
    // The node of a key equal to the given one; without one, appends a new
    // node of the key and the value and answers null. The index is looked
    // at once, for the equal key and for the place of a new one.
    KeyMapNode* FindOrAppend(const RValue* key, const RValue* value);

    NodeBlock* m_nodeBlocks = nullptr;
    KeyMapNode* m_freeNodes = nullptr; // linked through next
    KeyMapNode* m_freshNode = nullptr; // the last block's nodes never used: from here
    KeyMapNode* m_freshEnd = nullptr;  // to here
    uint32_t m_blockNodes = 0;         // nodes of the last block

    void Init(int32_t buckets);
    void AppendNode(uint32_t hash, KeyMapNode* node);
    // Links a node at the end of its bucket's chain, not into an index.
    void AppendToBucket(uint32_t hash, KeyMapNode* node);
    void UnlinkNode(KeyMapNode* node);
    void IndexNumberKey(KeyMapNode* node);
    void UnindexNumberKey(KeyMapNode* node);
    void DeleteAllEntries();
    void FreeNode(KeyMapNode* node);
    void RenumberOrder();
    KeyMapNode* FindNode(const RValue* key) const;
    // The node FindNext and FindPrevious start from.
    KeyMapNode* FindWalkNode(const RValue* key) const;
    KeyMapNode* LastNode() const;
    KeyMapNode* PreviousNode(const KeyMapNode* node) const;
};

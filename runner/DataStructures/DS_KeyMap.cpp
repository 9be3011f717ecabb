#include "DataStructures/DS_KeyMap.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "Code/ValueConvert.h"
#include "Code/Value_Compare.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"
#include "Support/Crc32.h"

KeyMapEntry::KeyMapEntry()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

KeyMapEntry::~KeyMapEntry()
{
    RValue_Release(&key);
    RValue_SetUndefined(&key);
    RValue_Release(&value);
    RValue_SetUndefined(&value);
}

void KeyMapEntry::SetKey(const RValue* v)
{
    RValue_Release(&key);
    RValue_Copy(&key, v);
}

void KeyMapEntry::SetValueReleasing(const RValue* v)
{
    RValue_Release(&value);
    RValue_Copy(&value, v);
}

uint32_t DsKey_Hash(const RValue* key)
{
    switch (key->kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
        return Crc32_Eight(&key->v64);
    case VALUE_STRING:
        return Crc32_String(key->pStr ? key->pStr->Text() : nullptr);
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
        return 0;
    default: {
        double d = RValue_ToReal(const_cast<RValue*>(key));
        return Crc32_Eight(&d);
    }
    }
}

namespace {

// Zero-filled memory for an index or a block of nodes: from the memory
// manager's chunks of fresh pages (asked to be large pages) when it is a
// chunk or more, which a heap block of that size would clear and fault in
// page by page; else a block of the memory manager.
constexpr size_t kChunkBytes = size_t(2) << 20;

void* AllocZeroed(size_t bytes)
{
    if (bytes >= kChunkBytes) return MemoryManager_AllocChunk(bytes);
    return MemoryManager_Alloc(bytes, __FILE__, __LINE__, true);
}

void FreeZeroed(void* memory, size_t bytes)
{
    if (bytes >= kChunkBytes)
        MemoryManager_FreeChunk(memory, bytes);
    else
        MemoryManager_Free(memory);
}

} // namespace

template <bool Numbers>
void CKeyMapIndex<Numbers>::Grow()
{
    Rebuild(m_slots ? (m_mask + 1) * 2 : 16);
}

template <bool Numbers>
bool CKeyMapIndex<Numbers>::ExtendWhole(uint32_t k)
{
    if constexpr (Numbers) {
        if (!m_whole.Extend(k)) return false;
        if (m_used) Rebuild(m_mask + 1);
        return true;
    } else {
        (void)k;
        return false;
    }
}

template <bool Numbers>
void CKeyMapIndex<Numbers>::Rebuild(uint32_t capacity)
{
    Slot* old = m_slots;
    const uint32_t oldCapacity = old ? m_mask + 1 : 0;
    m_slots = static_cast<Slot*>(AllocZeroed(sizeof(Slot) * capacity));
    m_mask = capacity - 1;
    m_magic = UINT64_MAX / m_mask + 1;
    // The number index reads each key from its node: the node a few slots on
    // is asked for ahead of its turn, so the reads overlap.
    constexpr uint32_t kAhead = 8;
    for (uint32_t k = 0; k < oldCapacity; ++k) {
        if constexpr (Numbers) {
            // (The count is a power of two: near the end this wraps to slots done.)
            if (const uint32_t ahead = HeadOf(old[(k + kAhead) & (oldCapacity - 1)]))
                __builtin_prefetch(&m_nodes->At(ahead)->entry.key);
        }
        if (!HeadOf(old[k])) continue;
        const uint64_t tag = uint64_t(TagOf(old[k]));
        if constexpr (Numbers) {
            uint32_t whole;
            if (m_whole.Covers(tag, &whole)) {
                m_whole.Slot(whole) = HeadOf(old[k]);
                ++m_whole.m_used;
                --m_used;
                continue;
            }
        }
        uint32_t i = Home(tag);
        while (HeadOf(m_slots[i])) i = (i + 1) & m_mask;
        m_slots[i] = old[k];
    }
    if (old) FreeZeroed(old, sizeof(Slot) * oldCapacity);
}

template <bool Numbers>
void CKeyMapIndex<Numbers>::Erase(uint64_t tag)
{
    if constexpr (Numbers) {
        uint32_t k;
        if (m_whole.Covers(tag, &k)) {
            if (m_whole.Head(k)) {
                m_whole.Drop(k);
                --m_whole.m_used;
            }
            return;
        }
    }
    if (!m_slots) return;
    uint32_t i = Home(tag);
    for (;; i = (i + 1) & m_mask) {
        if (!HeadOf(m_slots[i])) return;
        if (TagOf(m_slots[i]) == Tag(tag)) break;
    }
    // Moves back each later slot of the run whose home lies at or before the
    // hole, so every probe still meets its tag before an empty slot.
    for (uint32_t j = i;;) {
        HeadOf(m_slots[i]) = 0;
        for (;;) {
            j = (j + 1) & m_mask;
            if (!HeadOf(m_slots[j])) {
                --m_used;
                return;
            }
            const uint32_t home = Home(uint64_t(TagOf(m_slots[j])));
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) break;
        }
        m_slots[i] = m_slots[j];
        i = j;
    }
}

template <bool Numbers>
void CKeyMapIndex<Numbers>::Clear()
{
    if (m_slots) FreeZeroed(m_slots, sizeof(Slot) * (size_t(m_mask) + 1));
    m_slots = nullptr;
    m_mask = 0;
    m_used = 0;
    m_magic = 0;
    if constexpr (Numbers) m_whole.Clear();
}

template class CKeyMapIndex<false>;
template class CKeyMapIndex<true>;

CDS_KeyMap::CDS_KeyMap() : m_serial(DsNested_NextSerial())
{
    Init(256);
}

CDS_KeyMap::CDS_KeyMap(int32_t buckets) : m_serial(DsNested_NextSerial())
{
    Init(buckets >= 1 ? buckets : 256);
}

void CDS_KeyMap::Init(int32_t buckets)
{
    m_mask = buckets - 1;
    m_count = 0;
    m_buckets = static_cast<KeyMapBucket*>(
        MemoryManager_Alloc(sizeof(KeyMapBucket) * (size_t)buckets, __FILE__, __LINE__, true));
}

CDS_KeyMap::~CDS_KeyMap()
{
    Clear();
    if (m_hashedText) m_hashedText->DecRef();
    m_hashedText = nullptr;
    MemoryManager_Free(m_buckets);
    m_buckets = nullptr;
}

namespace {

enum class NumberKey { None, Real, Other };

// How a key takes part in the real-key index: finite reals are in it; the
// other number kinds make walks scan; the rest (strings, non-finite reals,
// references) never compare equal to a real key under any epsilon.
NumberKey NumberKeyKind(const RValue* key)
{
    switch (RValue_Kind(key)) {
    case VALUE_REAL: return std::isfinite(key->val) ? NumberKey::Real : NumberKey::None;
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64: return NumberKey::Other;
    default: return NumberKey::None;
    }
}

} // namespace

inline void CDS_KeyMap::IndexNumberKey(KeyMapNode* node)
{
    switch (RValue_Kind(&node->entry.key)) {
    case VALUE_REAL:
        // (Until the first walk by a real key there is no real-key index.)
        if (m_realsIndexed && std::isfinite(node->entry.key.val)) m_reals.emplace(node->entry.key.val, node);
        break;
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64: ++m_otherNumberKeys; break;
    default: break;
    }
}

void CDS_KeyMap::AppendToBucket(uint32_t hash, uint32_t handle, KeyMapNode* node)
{
    KeyMapBucket& bucket = m_buckets[hash & (uint32_t)m_mask];
    node->hash = hash;
    node->previous = bucket.last;
    node->next = 0;
    if (bucket.last)
        m_nodes.At(bucket.last)->next = handle;
    else
        bucket.first = handle;
    bucket.last = handle;
}

void CDS_KeyMap::AppendNode(uint32_t hash, uint32_t handle)
{
    KeyMapNode* node = m_nodes.At(handle);
    AppendToBucket(hash, handle, node);
    uint64_t value;
    uint32_t& head = DsKey_NumberTag(&node->entry.key, &value) ? m_numbers.Place(value) : m_index.Place(hash);
    if (!head) {
        head = handle;
    } else {
        KeyMapNode* tail = m_nodes.At(head);
        while (tail->sameHash) tail = m_nodes.At(tail->sameHash);
        tail->sameHash = handle;
    }
    IndexNumberKey(node);
    ++m_count;
}

void CDS_KeyMap::UnindexNumberKey(KeyMapNode* node)
{
    switch (NumberKeyKind(&node->entry.key)) {
    case NumberKey::Real: {
        if (!m_realsIndexed) break;
        auto [from, to] = m_reals.equal_range(node->entry.key.val);
        for (auto r = from; r != to; ++r)
            if (r->second == node) {
                m_reals.erase(r);
                break;
            }
        break;
    }
    case NumberKey::Other: --m_otherNumberKeys; break;
    case NumberKey::None: break;
    }
}

namespace {

// Takes a node out of its chain of the tag in an index.
template <class Index>
void UnlinkFromIndex(Index& index, const CKeyMapNodes& nodes, uint64_t tag, uint32_t handle)
{
    const uint32_t first = index.Find(tag);
    if (!first) return;
    const uint32_t after = nodes.At(handle)->sameHash;
    if (first == handle) {
        if (after)
            index.Place(tag) = after;
        else
            index.Erase(tag);
        return;
    }
    for (KeyMapNode* n = nodes.At(first); n->sameHash; n = nodes.At(n->sameHash)) {
        if (n->sameHash != handle) continue;
        n->sameHash = after;
        return;
    }
}

} // namespace

void CDS_KeyMap::UnlinkNode(uint32_t handle)
{
    KeyMapNode* node = m_nodes.At(handle);
    KeyMapBucket& bucket = m_buckets[node->hash & (uint32_t)m_mask];
    if (node->previous)
        m_nodes.At(node->previous)->next = node->next;
    else
        bucket.first = node->next;
    if (node->next)
        m_nodes.At(node->next)->previous = node->previous;
    else
        bucket.last = node->previous;
    uint64_t value;
    if (DsKey_NumberTag(&node->entry.key, &value))
        UnlinkFromIndex(m_numbers, m_nodes, value, handle);
    else
        UnlinkFromIndex(m_index, m_nodes, node->hash, handle);
    node->sameHash = 0;
    UnindexNumberKey(node);
    --m_count;
}

namespace {

// Whether two texts are equal as strcmp reads them. The keys compared here
// had the same hash, so they are nearly always equal: records of the same
// length and bytes are (a short text in each record compared as one word);
// any other pair is left to strcmp, as a zero byte inside a record's length
// ends its text there.
[[gnu::always_inline]] inline bool SameText(const SharedString* a, const SharedString* b)
{
    const int32_t n = a->Length();
    if (n == b->Length()) {
        const char* x = a->Text();
        const char* y = b->Text();
        if (n < int32_t(SharedString::kInlineBytes) && x == a->m_inline && y == b->m_inline) {
            uint64_t u, v;
            std::memcpy(&u, x, sizeof u);
            std::memcpy(&v, y, sizeof v);
            if (((u ^ v) & ((uint64_t(1) << (8 * n)) - 1)) == 0) return true;
        } else if (std::memcmp(x, y, size_t(n)) == 0) {
            return true;
        }
    }
    return std::strcmp(a->Text(), b->Text()) == 0;
}

// Whether a stored key equals a key looked for, as Value_Compare with the
// structures' epsilon decides; two plain reals, two plain whole numbers of
// one kind (equal only when their values are: no epsilon) and two plain
// strings that both have text are compared here.
[[gnu::always_inline]] inline bool KeysEqual(const RValue* stored, const RValue* key)
{
    if (stored->kind == VALUE_REAL && key->kind == VALUE_REAL) {
        const double d = stored->val - key->val;
        return std::fabs(d) <= DsPrecision_Get();
    }
    if (stored->kind == key->kind && (key->kind == VALUE_INT32 || key->kind == VALUE_INT64))
        return key->kind == VALUE_INT32 ? stored->v32 == key->v32 : stored->v64 == key->v64;
    if (stored->kind == VALUE_STRING && key->kind == VALUE_STRING && stored->pStr && key->pStr &&
        stored->pStr->Text() && key->pStr->Text())
        return stored->pStr == key->pStr || SameText(stored->pStr, key->pStr);
    return Value_Compare(stored, key, DsPrecision_Get()) == 0;
}

} // namespace

[[gnu::always_inline]] inline uint32_t CDS_KeyMap::KeyHash(const RValue* key) const
{
    SharedString* text = RValue_Kind(key) == VALUE_STRING ? key->pStr : nullptr;
    if (text && text == m_hashedText) return m_hashedTextHash;
    return HashNewKey(key);
}

uint32_t CDS_KeyMap::HashNewKey(const RValue* key) const
{
    SharedString* text = RValue_Kind(key) == VALUE_STRING ? key->pStr : nullptr;
    if (!text) return DsKey_Hash(key);
    const uint32_t hash = DsKey_Hash(key);
    text->IncRef();
    if (m_hashedText) m_hashedText->DecRef();
    m_hashedText = text;
    m_hashedTextHash = hash;
    return hash;
}

[[gnu::always_inline]] inline KeyMapNode* CDS_KeyMap::FindNode(const RValue* key, uint32_t* handle) const
{
    uint64_t value;
    KeyMapNode* n = DsKey_NumberTag(key, &value) ? m_numbers.FindNode(value, handle)
                                                 : m_index.FindNode(KeyHash(key), handle);
    while (n) {
        if (KeysEqual(&n->entry.key, key)) return n;
        if (!(*handle = n->sameHash)) return nullptr;
        n = m_nodes.At(*handle);
    }
    return nullptr;
}

KeyMapEntry* CDS_KeyMap::Find(const RValue* key) const
{
    uint64_t tag;
    uint32_t k;
    const CKeyMapWhole& whole = m_numbers.Whole();
    if (DsKey_NumberTag(key, &tag) && whole.Covers(tag, &k) && CKeyMapWhole::IsHeld(whole.Head(k))) {
        KeyMapEntry* e = whole.Held(whole.Head(k));
        return KeysEqual(&e->key, key) ? e : nullptr;
    }
    uint32_t handle;
    KeyMapNode* n = FindNode(key, &handle);
    return n ? &n->entry : nullptr;
}

namespace {

// RValue_Copy into a zero-filled value, its number kinds inline.
[[gnu::always_inline]] inline void CopyIntoZeroed(RValue* destination, const RValue* source)
{
    if (!RValue_CopyNumber(destination, source)) RValue_Copy(destination, source);
}

} // namespace

[[gnu::always_inline]] inline KeyMapNode* CDS_KeyMap::NewNode(const RValue* key, const RValue* value, uint32_t* handle)
{
    *handle = m_nodes.Take();
    auto* node = new (m_nodes.At(*handle)) KeyMapNode();
    // (The entry is zero-filled: nothing to release before the copies.)
    CopyIntoZeroed(&node->entry.key, key);
    CopyIntoZeroed(&node->entry.value, value);
    return node;
}

void CDS_KeyMap::InsertUnchecked(const RValue* key, const RValue* value)
{
    Linked();
    uint32_t handle;
    NewNode(key, value, &handle);
    AppendNode(DsKey_Hash(key), handle);
}

KeyMapEntry* CDS_KeyMap::FindOrAppend(const RValue* key, const RValue* value, bool* held)
{
    uint64_t tag;
    uint32_t hash = 0;
    const bool number = DsKey_NumberTag(key, &tag);
    if (number) {
        uint32_t k;
        if (m_numbers.CoversOrExtends(tag, &k)) {
            CKeyMapWhole& whole = m_numbers.Whole();
            uint32_t& place = whole.Slot(k);
            if (!place) {
                // The part holds the entry itself: no node, no bucket yet.
                auto* entry = new (whole.Hold(&place)) KeyMapEntry;
                CopyIntoZeroed(&entry->key, key);
                CopyIntoZeroed(&entry->value, value);
                ++whole.m_used;
                ++m_count;
                return nullptr;
            }
            if (CKeyMapWhole::IsHeld(place)) {
                KeyMapEntry* entry = whole.Held(place);
                if (KeysEqual(&entry->key, key)) {
                    *held = true;
                    return entry;
                }
                // Another key of the same value: the chain below, from its node.
                LinkHeldEntries();
            }
        }
    } else {
        hash = KeyHash(key);
    }
    KeyMapNode* n;
    uint32_t& head = number ? m_numbers.Place(tag, &n) : m_index.Place(hash, &n);
    KeyMapNode* tail = nullptr;
    while (n) {
        if (KeysEqual(&n->entry.key, key)) return &n->entry;
        tail = n;
        if (!n->sameHash) break;
        n = m_nodes.At(n->sameHash);
    }
    // (Linking the held entries touches neither the index's table nor a
    // node's place here: head and tail stay where they are.)
    Linked();
    uint32_t handle;
    KeyMapNode* node = NewNode(key, value, &handle);
    // A number key's hash is that of its value as a real, its tag.
    AppendToBucket(number ? Crc32_Eight(&tag) : hash, handle, node);
    if (tail)
        tail->sameHash = handle;
    else
        head = handle;
    IndexNumberKey(node);
    ++m_count;
    return nullptr;
}

void CDS_KeyMap::LinkHeldEntries()
{
    CKeyMapWhole& whole = m_numbers.Whole();
    whole.ForEachHeld([&](KeyMapEntry* entry) {
        uint32_t handle = m_nodes.Take();
        auto* node = new (m_nodes.At(handle)) KeyMapNode();
        // The entry's bytes move into the node: its references go along.
        std::memcpy(static_cast<void*>(&node->entry), entry, sizeof(KeyMapEntry));
        // (A held key is a covered whole number, the limit only rises, and a
        // key set since has the same value.)
        uint64_t tag = 0;
        uint32_t k = 0;
        DsKey_NumberTag(&node->entry.key, &tag);
        whole.Covers(tag, &k);
        AppendToBucket(Crc32_Eight(&tag), handle, node);
        whole.Slot(k) = handle;
        IndexNumberKey(node);
    });
    whole.DropHeld();
}

namespace {
// The node an entry of a node is part of.
KeyMapNode* NodeOfEntry(KeyMapEntry* entry)
{
    return reinterpret_cast<KeyMapNode*>(reinterpret_cast<char*>(entry) - offsetof(KeyMapNode, entry));
}
} // namespace

bool CDS_KeyMap::Add(const RValue* key, const RValue* value)
{
    bool held = false;
    return FindOrAppend(key, value, &held) == nullptr;
}

bool CDS_KeyMap::AddEntry(const char* key, double real, const char* text)
{
    RValue k;
    RValue_SetUndefined(&k);
    RValue_InitString(&k, key);
    RValue v;
    RValue_SetReal(&v, real);
    if (text) RValue_SetString(&v, text);
    bool added = Add(&k, &v);
    RValue_Release(&k);
    RValue_Release(&v);
    return added;
}

void CDS_KeyMap::Set(const RValue* key, const RValue* value, RValue* out)
{
    bool held = false;
    KeyMapEntry* entry = FindOrAppend(key, value, &held);
    if (out) {
        RValue_Release(out);
        RValue_Copy(out, entry ? &entry->value : value);
    }
    if (entry) {
        // The equal key given may be of another number kind than the stored
        // one (a held entry's key is in no index until it is linked).
        if (held) {
            entry->SetKey(key);
        } else {
            KeyMapNode* node = NodeOfEntry(entry);
            UnindexNumberKey(node);
            entry->SetKey(key);
            IndexNumberKey(node);
        }
        entry->SetValue(value);
    }
}

bool CDS_KeyMap::Replace(const RValue* key, const RValue* value)
{
    bool held = false;
    KeyMapEntry* entry = FindOrAppend(key, value, &held);
    if (entry) entry->SetValue(value);
    return entry != nullptr;
}

bool CDS_KeyMap::Delete(const RValue* key)
{
    Linked();
    uint32_t h;
    if (!FindNode(key, &h)) return false;
    UnlinkNode(h);
    FreeNode(h);
    return true;
}

void CDS_KeyMap::FreeNode(uint32_t handle)
{
    m_nodes.At(handle)->~KeyMapNode();
    m_nodes.Give(handle);
}

KeyMapNode* CDS_KeyMap::FirstNode() const
{
    Linked();
    return FirstLinkedNode();
}

KeyMapNode* CDS_KeyMap::FirstLinkedNode() const
{
    for (int32_t b = 0; b <= m_mask; ++b)
        if (m_buckets[b].first) return m_nodes.At(m_buckets[b].first);
    return nullptr;
}

KeyMapNode* CDS_KeyMap::NextNode(const KeyMapNode* node) const
{
    if (node->next) return m_nodes.At(node->next);
    for (int32_t b = (int32_t)(node->hash & (uint32_t)m_mask) + 1; b <= m_mask; ++b)
        if (m_buckets[b].first) return m_nodes.At(m_buckets[b].first);
    return nullptr;
}

KeyMapNode* CDS_KeyMap::LastNode() const
{
    Linked();
    for (int32_t b = m_mask; b >= 0; --b)
        if (m_buckets[b].last) return m_nodes.At(m_buckets[b].last);
    return nullptr;
}

KeyMapNode* CDS_KeyMap::PreviousNode(const KeyMapNode* node) const
{
    if (node->previous) return m_nodes.At(node->previous);
    for (int32_t b = (int32_t)(node->hash & (uint32_t)m_mask) - 1; b >= 0; --b)
        if (m_buckets[b].last) return m_nodes.At(m_buckets[b].last);
    return nullptr;
}

bool CDS_KeyMap::ChainsBefore(const KeyMapNode* a, const KeyMapNode* b) const
{
    for (uint32_t h = a->next; h;) {
        const KeyMapNode* n = m_nodes.At(h);
        if (n == b) return true;
        h = n->next;
    }
    return false;
}

KeyMapEntry* CDS_KeyMap::FindFirst() const
{
    KeyMapNode* node = FirstNode();
    return node ? &node->entry : nullptr;
}

KeyMapEntry* CDS_KeyMap::FindLast() const
{
    KeyMapNode* node = LastNode();
    return node ? &node->entry : nullptr;
}

namespace {
// The walkers locate a key by value in iteration order, not by its hash.
bool KeyMatches(const RValue* given, const KeyMapEntry* entry)
{
    RValue stored = entry->key;
    stored.kind &= KIND_MASK;
    return Value_Compare(given, &stored, DsPrecision_Get()) == 0;
}
} // namespace

// The first node in iteration order whose key matches. A string matches
// only a string of the same text, which has the same hash and so stands in
// one bucket, where chain order is iteration order: the nodes of that hash
// are the only candidates. A real may match reals of other hashes (within
// the epsilon): the real-key index gives those candidates, and the one
// first in iteration order (bucket, then chain) wins. With keys of the
// other number kinds present, or a key or epsilon that is not finite, the
// map is scanned in iteration order.
KeyMapNode* CDS_KeyMap::FindWalkNode(const RValue* key) const
{
    Linked();
    const double epsilon = DsPrecision_Get();
    if (RValue_Kind(key) == VALUE_REAL && m_otherNumberKeys == 0 && std::isfinite(key->val) &&
        std::isfinite(epsilon)) {
        // Wide enough for the rounding of the key's difference; every
        // candidate is then checked by the comparison itself.
        if (!m_realsIndexed) {
            for (KeyMapNode* n = FirstNode(); n; n = NextNode(n))
                if (NumberKeyKind(&n->entry.key) == NumberKey::Real) m_reals.emplace(n->entry.key.val, n);
            m_realsIndexed = true;
        }
        const double k = key->val;
        const double margin = std::fabs(epsilon) * (1 + 1e-15) + (std::fabs(k) + std::fabs(epsilon)) * 1e-15;
        KeyMapNode* best = nullptr;
        for (auto it = m_reals.lower_bound(k - margin); it != m_reals.end() && it->first <= k + margin; ++it) {
            KeyMapNode* n = it->second;
            if (!KeyMatches(key, &n->entry)) continue;
            if (!best) {
                best = n;
                continue;
            }
            const uint32_t bucketN = n->hash & uint32_t(m_mask), bucketBest = best->hash & uint32_t(m_mask);
            if (bucketN < bucketBest || (bucketN == bucketBest && ChainsBefore(n, best))) best = n;
        }
        return best;
    }

    if (RValue_Kind(key) == VALUE_STRING) {
        for (uint32_t h = m_index.Find(DsKey_Hash(key)); h;) {
            KeyMapNode* n = m_nodes.At(h);
            if (KeyMatches(key, &n->entry)) return n;
            h = n->sameHash;
        }
        return nullptr;
    }
    for (KeyMapNode* n = FirstNode(); n; n = NextNode(n))
        if (KeyMatches(key, &n->entry)) return n;
    return nullptr;
}

KeyMapEntry* CDS_KeyMap::FindNext(const RValue* key) const
{
    // (The key may be a held entry's own, which linking moves.)
    const RValue given = *key;
    Linked();
    KeyMapNode* n = FindWalkNode(&given);
    KeyMapNode* next = n ? NextNode(n) : nullptr;
    return next ? &next->entry : nullptr;
}

KeyMapEntry* CDS_KeyMap::FindPrevious(const RValue* key) const
{
    const RValue given = *key;
    Linked();
    KeyMapNode* n = FindWalkNode(&given);
    KeyMapNode* previous = n ? PreviousNode(n) : nullptr;
    return previous ? &previous->entry : nullptr;
}

void CDS_KeyMap::DeleteAllEntries()
{
    for (int32_t b = m_mask; b >= 0; --b) {
        for (uint32_t h = m_buckets[b].first; h;) {
            KeyMapNode* n = m_nodes.At(h);
            h = n->next;
            n->~KeyMapNode();
        }
        m_buckets[b].first = 0;
        m_buckets[b].last = 0;
    }
    m_nodes.Clear();
    m_index.Clear();
    m_numbers.Clear();
    m_reals.clear();
    m_realsIndexed = false;
    m_otherNumberKeys = 0;
    m_count = 0;
}

void CDS_KeyMap::Clear()
{
    DsScopedLock lock;
    bool wasClearing = m_busy;
    m_busy = true;
    // Held entries without a nested structure go with the whole-number part
    // in any order; with one, they are linked, so the nested structures are
    // destroyed in the map's order.
    bool nested = false;
    const CKeyMapWhole& whole = m_numbers.Whole();
    whole.ForEachHeld([&](const KeyMapEntry* entry) { nested = nested || DsNested_Kind(&entry->value) != DsNested::None; });
    if (nested) LinkHeldEntries();
    for (KeyMapNode* n = FirstLinkedNode(); n; n = NextNode(n)) {
        DsNested_DestroyMarked(&n->entry.value);
        RValue_Release(&n->entry.key);
        RValue_SetUndefined(&n->entry.key);
        RValue_Release(&n->entry.value);
        RValue_SetUndefined(&n->entry.value);
    }
    DeleteAllEntries();
    m_busy = wasClearing;
}

void CDS_KeyMap::Copy(const CDS_KeyMap* source)
{
    if (source == this) return;
    DeleteAllEntries();
    for (KeyMapNode* n = source->FirstNode(); n; n = source->NextNode(n))
        InsertUnchecked(&n->entry.key, &n->entry.value);
}

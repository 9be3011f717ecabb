#include "DataStructures/DS_KeyMap.h"

#include <cmath>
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

void KeyMapEntry::SetValue(const RValue* v)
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

template <bool Numbers>
uint32_t CKeyMapIndex<Numbers>::NumberSpread(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
        const int64_t whole = int64_t(d);
        if (double(whole) == d) {
            const uint64_t w = uint64_t(whole);
            return uint32_t(w) + uint32_t(w >> 32) * 0x9E3779B1u;
        }
    }
    return uint32_t((bits * 0x9E3779B97F4A7C15ull) >> 32);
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
    Slot* old = m_slots;
    const uint32_t oldCapacity = old ? m_mask + 1 : 0;
    const uint32_t capacity = oldCapacity ? oldCapacity * 2 : 16;
    m_slots = static_cast<Slot*>(AllocZeroed(sizeof(Slot) * capacity));
    m_mask = capacity - 1;
    m_magic = UINT64_MAX / m_mask + 1;
    for (uint32_t k = 0; k < oldCapacity; ++k) {
        if (!HeadOf(old[k])) continue;
        uint32_t i = Home(TagOf(old[k]));
        while (HeadOf(m_slots[i])) i = (i + 1) & m_mask;
        m_slots[i] = old[k];
    }
    if (old) FreeZeroed(old, sizeof(Slot) * oldCapacity);
}

template <bool Numbers>
void CKeyMapIndex<Numbers>::Erase(uint64_t tag)
{
    if (!m_slots) return;
    uint32_t i = Home(tag);
    for (;; i = (i + 1) & m_mask) {
        if (!HeadOf(m_slots[i])) return;
        if (TagOf(m_slots[i]) == tag) break;
    }
    // Moves back each later slot of the run whose home lies at or before the
    // hole, so every probe still meets its tag before an empty slot.
    for (uint32_t j = i;;) {
        HeadOf(m_slots[i]) = nullptr;
        for (;;) {
            j = (j + 1) & m_mask;
            if (!HeadOf(m_slots[j])) {
                --m_used;
                return;
            }
            const uint32_t home = Home(TagOf(m_slots[j]));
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
}

template class CKeyMapIndex<false>;
template class CKeyMapIndex<true>;

namespace {
// Blocks start at this many nodes and double up to the last count (1 MiB);
// the blocks after that are chunks, about the next doubling (a chunk of
// large pages is resident whole once touched).
constexpr uint32_t kFirstBlockNodes = 8;
constexpr uint32_t kLargestBlockNodes = 16384;
} // namespace

void CDS_KeyMap::AddNodeBlock()
{
    // The link and size, then the nodes from the first 64-byte boundary
    // after them: two nodes' room more than the nodes, whatever the block's
    // alignment.
    uint32_t nodes;
    size_t bytes;
    if (m_blockNodes >= kLargestBlockNodes) {
        bytes = kChunkBytes;
        nodes = uint32_t(kChunkBytes / sizeof(KeyMapNode)) - 2;
    } else {
        nodes = m_blockNodes == 0 ? kFirstBlockNodes : m_blockNodes * 2;
        bytes = sizeof(KeyMapNode) * (size_t(nodes) + 2);
    }
    // (Nodes are constructed as they are taken: small blocks are not cleared.)
    void* memory = bytes >= kChunkBytes ? MemoryManager_AllocChunk(bytes)
                                        : MemoryManager_Alloc(bytes, __FILE__, __LINE__, false);
    auto* raw = static_cast<unsigned char*>(memory);
    auto* block = reinterpret_cast<NodeBlock*>(raw);
    block->next = m_nodeBlocks;
    block->bytes = bytes;
    m_nodeBlocks = block;
    constexpr uintptr_t kLine = sizeof(KeyMapNode);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(raw) + sizeof(NodeBlock) + kLine - 1) & ~(kLine - 1);
    m_freshNode = reinterpret_cast<KeyMapNode*>(raw + (first - reinterpret_cast<uintptr_t>(raw)));
    m_freshEnd = m_freshNode + nodes;
    m_blockNodes = nodes;
}

inline KeyMapNode* CDS_KeyMap::TakeNode()
{
    if (KeyMapNode* node = m_freeNodes) {
        m_freeNodes = node->next;
        return node;
    }
    if (m_freshNode == m_freshEnd) AddNodeBlock();
    return m_freshNode++;
}

void CDS_KeyMap::FreeNode(KeyMapNode* node)
{
    node->~KeyMapNode();
    node->next = m_freeNodes;
    m_freeNodes = node;
}

void CDS_KeyMap::FreeNodeBlocks()
{
    for (NodeBlock* block = m_nodeBlocks; block;) {
        NodeBlock* next = block->next;
        FreeZeroed(block, block->bytes);
        block = next;
    }
    m_nodeBlocks = nullptr;
    m_freeNodes = nullptr;
    m_freshNode = nullptr;
    m_freshEnd = nullptr;
    m_blockNodes = 0;
}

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

void CDS_KeyMap::AppendToBucket(uint32_t hash, KeyMapNode* node)
{
    KeyMapBucket& bucket = m_buckets[hash & (uint32_t)m_mask];
    node->hash = hash;
    if (m_nextOrder == UINT32_MAX) RenumberOrder();
    node->order = m_nextOrder++;
    node->previous = bucket.last;
    node->next = nullptr;
    if (bucket.last)
        bucket.last->next = node;
    else
        bucket.first = node;
    bucket.last = node;
}

void CDS_KeyMap::AppendNode(uint32_t hash, KeyMapNode* node)
{
    AppendToBucket(hash, node);
    uint64_t value;
    KeyMapNode*& head = DsKey_NumberTag(&node->entry.key, &value) ? m_numbers.Place(value) : m_index.Place(hash);
    if (!head) {
        head = node;
    } else {
        KeyMapNode* tail = head;
        while (tail->sameHash) tail = tail->sameHash;
        tail->sameHash = node;
    }
    IndexNumberKey(node);
    ++m_count;
}

void CDS_KeyMap::RenumberOrder()
{
    // Order is compared only within a bucket: each chain counts from 0 again.
    uint32_t most = 0;
    for (int32_t b = 0; b <= m_mask; ++b) {
        uint32_t order = 0;
        for (KeyMapNode* n = m_buckets[b].first; n; n = n->next) n->order = order++;
        if (order > most) most = order;
    }
    m_nextOrder = most;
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
void UnlinkFromIndex(Index& index, uint64_t tag, KeyMapNode* node)
{
    KeyMapNode* first = index.Find(tag);
    if (!first) return;
    if (first == node) {
        if (node->sameHash)
            index.Place(tag) = node->sameHash;
        else
            index.Erase(tag);
        return;
    }
    for (KeyMapNode* n = first; n->sameHash; n = n->sameHash) {
        if (n->sameHash != node) continue;
        n->sameHash = node->sameHash;
        return;
    }
}

} // namespace

void CDS_KeyMap::UnlinkNode(KeyMapNode* node)
{
    KeyMapBucket& bucket = m_buckets[node->hash & (uint32_t)m_mask];
    if (node->previous)
        node->previous->next = node->next;
    else
        bucket.first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        bucket.last = node->previous;
    uint64_t value;
    if (DsKey_NumberTag(&node->entry.key, &value))
        UnlinkFromIndex(m_numbers, value, node);
    else
        UnlinkFromIndex(m_index, node->hash, node);
    node->sameHash = nullptr;
    UnindexNumberKey(node);
    --m_count;
}

namespace {

// Whether a stored key equals a key looked for, as Value_Compare with the
// structures' epsilon decides; two plain reals, and two plain strings that
// both have text, are compared here.
[[gnu::always_inline]] inline bool KeysEqual(const RValue* stored, const RValue* key)
{
    if (stored->kind == VALUE_REAL && key->kind == VALUE_REAL) {
        const double d = stored->val - key->val;
        return std::fabs(d) <= DsPrecision_Get();
    }
    if (stored->kind == VALUE_STRING && key->kind == VALUE_STRING && stored->pStr && key->pStr &&
        stored->pStr->Text() && key->pStr->Text())
        return stored->pStr == key->pStr || std::strcmp(stored->pStr->Text(), key->pStr->Text()) == 0;
    return Value_Compare(stored, key, DsPrecision_Get()) == 0;
}

} // namespace

KeyMapNode* CDS_KeyMap::FindNode(const RValue* key) const
{
    uint64_t value;
    KeyMapNode* n = DsKey_NumberTag(key, &value) ? m_numbers.Find(value) : m_index.Find(DsKey_Hash(key));
    for (; n; n = n->sameHash)
        if (KeysEqual(&n->entry.key, key)) return n;
    return nullptr;
}

KeyMapEntry* CDS_KeyMap::Find(const RValue* key) const
{
    KeyMapNode* node = FindNode(key);
    return node ? &node->entry : nullptr;
}

namespace {

// RValue_Copy into a zero-filled value, its number kinds inline.
[[gnu::always_inline]] inline void CopyIntoZeroed(RValue* destination, const RValue* source)
{
    if (!RValue_CopyNumber(destination, source)) RValue_Copy(destination, source);
}

} // namespace

[[gnu::always_inline]] inline KeyMapNode* CDS_KeyMap::NewNode(const RValue* key, const RValue* value)
{
    auto* node = new (TakeNode()) KeyMapNode();
    // (The entry is zero-filled: nothing to release before the copies.)
    CopyIntoZeroed(&node->entry.key, key);
    CopyIntoZeroed(&node->entry.value, value);
    return node;
}

void CDS_KeyMap::InsertUnchecked(const RValue* key, const RValue* value)
{
    AppendNode(DsKey_Hash(key), NewNode(key, value));
}

KeyMapNode* CDS_KeyMap::FindOrAppend(const RValue* key, const RValue* value)
{
    uint64_t tag;
    uint32_t hash = 0;
    const bool number = DsKey_NumberTag(key, &tag);
    if (!number) hash = DsKey_Hash(key);
    KeyMapNode*& head = number ? m_numbers.Place(tag) : m_index.Place(hash);
    KeyMapNode* tail = nullptr;
    for (KeyMapNode* n = head; n; n = n->sameHash) {
        if (KeysEqual(&n->entry.key, key)) return n;
        tail = n;
    }
    // (Nothing below touches the index: head stays in place.)
    KeyMapNode* node = NewNode(key, value);
    // A number key's hash is that of its value as a real, its tag.
    AppendToBucket(number ? Crc32_Eight(&tag) : hash, node);
    if (tail)
        tail->sameHash = node;
    else
        head = node;
    IndexNumberKey(node);
    ++m_count;
    return nullptr;
}

bool CDS_KeyMap::Add(const RValue* key, const RValue* value)
{
    return FindOrAppend(key, value) == nullptr;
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
    KeyMapNode* node = FindOrAppend(key, value);
    if (out) {
        RValue_Release(out);
        RValue_Copy(out, node ? &node->entry.value : value);
    }
    if (node) {
        // The equal key given may be of another number kind than the stored one.
        UnindexNumberKey(node);
        node->entry.SetKey(key);
        IndexNumberKey(node);
        node->entry.SetValue(value);
    }
}

bool CDS_KeyMap::Replace(const RValue* key, const RValue* value)
{
    KeyMapNode* node = FindOrAppend(key, value);
    if (node) node->entry.SetValue(value);
    return node != nullptr;
}

bool CDS_KeyMap::Delete(const RValue* key)
{
    KeyMapNode* node = FindNode(key);
    if (!node) return false;
    UnlinkNode(node);
    FreeNode(node);
    return true;
}

KeyMapNode* CDS_KeyMap::FirstNode() const
{
    for (int32_t b = 0; b <= m_mask; ++b)
        if (m_buckets[b].first) return m_buckets[b].first;
    return nullptr;
}

KeyMapNode* CDS_KeyMap::NextNode(const KeyMapNode* node) const
{
    if (node->next) return node->next;
    for (int32_t b = (int32_t)(node->hash & (uint32_t)m_mask) + 1; b <= m_mask; ++b)
        if (m_buckets[b].first) return m_buckets[b].first;
    return nullptr;
}

KeyMapNode* CDS_KeyMap::LastNode() const
{
    for (int32_t b = m_mask; b >= 0; --b)
        if (m_buckets[b].last) return m_buckets[b].last;
    return nullptr;
}

KeyMapNode* CDS_KeyMap::PreviousNode(const KeyMapNode* node) const
{
    if (node->previous) return node->previous;
    for (int32_t b = (int32_t)(node->hash & (uint32_t)m_mask) - 1; b >= 0; --b)
        if (m_buckets[b].last) return m_buckets[b].last;
    return nullptr;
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
            if (bucketN < bucketBest || (bucketN == bucketBest && n->order < best->order)) best = n;
        }
        return best;
    }

    if (RValue_Kind(key) == VALUE_STRING) {
        for (KeyMapNode* n = m_index.Find(DsKey_Hash(key)); n; n = n->sameHash)
            if (KeyMatches(key, &n->entry)) return n;
        return nullptr;
    }
    for (KeyMapNode* n = FirstNode(); n; n = NextNode(n))
        if (KeyMatches(key, &n->entry)) return n;
    return nullptr;
}

KeyMapEntry* CDS_KeyMap::FindNext(const RValue* key) const
{
    KeyMapNode* n = FindWalkNode(key);
    KeyMapNode* next = n ? NextNode(n) : nullptr;
    return next ? &next->entry : nullptr;
}

KeyMapEntry* CDS_KeyMap::FindPrevious(const RValue* key) const
{
    KeyMapNode* n = FindWalkNode(key);
    KeyMapNode* previous = n ? PreviousNode(n) : nullptr;
    return previous ? &previous->entry : nullptr;
}

void CDS_KeyMap::DeleteAllEntries()
{
    for (int32_t b = m_mask; b >= 0; --b) {
        KeyMapNode* n = m_buckets[b].first;
        while (n) {
            KeyMapNode* next = n->next;
            FreeNode(n);
            n = next;
        }
        m_buckets[b].first = nullptr;
        m_buckets[b].last = nullptr;
    }
    FreeNodeBlocks();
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
    for (KeyMapNode* n = FirstNode(); n; n = NextNode(n)) {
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

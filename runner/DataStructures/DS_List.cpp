#include "DataStructures/DS_List.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Code/Value_Compare.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "DataStructures/DsStorage.h"
#include "Platform/SharedString.h"
#include "Support/Random.h"

// Sorting moves values raw, without reference counts.
static_assert(std::is_trivially_copyable_v<RValue>);

CDS_List::CDS_List() : m_serial(DsNested_NextSerial()) {}

CDS_List::~CDS_List()
{
    Clear();
    MemoryManager_Free(m_storage);
    m_storage = nullptr;
}

void CDS_List::Add(const RValue* value)
{
    if (m_count >= m_capacity) {
        int32_t increment = m_capacity >> 3;
        if (increment < 16) increment = 16;
        DsStorage_Grow(&m_storage, m_count + increment);
        m_capacity = m_count + increment;
    }
    DsStorage_Store(&m_storage[m_count], value);
    ++m_count;
}

void CDS_List::Insert(int32_t position, const RValue* value)
{
    if (position < 0 || position > m_count) return;
    if (m_count >= m_capacity) {
        DsStorage_Grow(&m_storage, m_count + 16);
        m_capacity = m_count + 16;
    }
    // The slot past the end may still own a stale value; it is overwritten by the move.
    RValue_Release(&m_storage[m_count]);
    for (int32_t i = m_count; i > position; --i) m_storage[i] = m_storage[i - 1];
    RValue_SetReal(&m_storage[position], 0.0);
    RValue_Copy(&m_storage[position], value);
    ++m_count;
}

RValue* CDS_List::Set(int32_t position, const RValue* value, RValue* out)
{
    if (position < 0) return nullptr;
    if (position >= m_count) {
        int32_t newCount = position + 1;
        if (newCount >= m_capacity) {
            DsStorage_Grow(&m_storage, newCount + 16);
            m_capacity = newCount + 16;
        }
        m_count = newCount;
    }
    if (out) {
        RValue_Release(out);
        RValue_Copy(out, &m_storage[position]);
    }
    DsStorage_Store(&m_storage[position], value);
    return out;
}

void CDS_List::Replace(int32_t position, const RValue* value)
{
    if (position < 0 || position >= m_count) return;
    DsStorage_Store(&m_storage[position], value);
}

void CDS_List::Delete(int32_t position)
{
    if (position < 0 || position >= m_count) return;
    RValue_Release(&m_storage[position]);
    for (int32_t i = position; i < m_count - 1; ++i) m_storage[i] = m_storage[i + 1];
    RValue* last = &m_storage[m_count - 1];
    last->kind = VALUE_REAL;
    last->flags = 0;
    last->v32 = 0;
    --m_count;
}

RValue* CDS_List::ValueAt(int32_t position)
{
    if (position < 0 || position >= m_count) return nullptr;
    return &m_storage[position];
}

int32_t CDS_List::FindIndex(const RValue* value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (Value_Compare(&m_storage[i], value, DsPrecision_Get()) == 0) return i;
    return -1;
}

namespace {

// Values whose comparisons form one consistent order apart from the
// epsilon: reals (not NaN) and bools among themselves, or reals and strings.
// Other kinds (int32 and int64 compared through floats, arrays that are
// never equal to each other, bools against strings, strings without text)
// may compare inconsistently, and only the insertion sort gives their exact
// result.
bool OrderIsConsistent(const RValue* values, int32_t count)
{
    bool bools = false, strings = false;
    for (int32_t i = 0; i < count; ++i) {
        const RValue& v = values[i];
        switch (RValue_Kind(&v)) {
        case VALUE_REAL:
            if (v.val != v.val) return false;
            break;
        case VALUE_BOOL: bools = true; break;
        case VALUE_STRING:
            if (!v.pStr || !v.pStr->Text()) return false;
            strings = true;
            break;
        default: return false;
        }
    }
    return !(bools && strings);
}

// The order of consistent values without the epsilon: numbers by value,
// then strings by their bytes.
bool ExactlyBefore(const RValue& a, const RValue& b)
{
    const bool textA = RValue_Kind(&a) == VALUE_STRING, textB = RValue_Kind(&b) == VALUE_STRING;
    if (textA != textB) return textB;
    if (textA) return std::strcmp(a.pStr->Text(), b.pStr->Text()) < 0;
    return a.val < b.val;
}

bool ExactlyEqual(const RValue& a, const RValue& b)
{
    return !ExactlyBefore(a, b) && !ExactlyBefore(b, a);
}

// The insertion sort itself: ascending moves a value left past every
// greater one, descending past every one that is not greater.
void InsertionSort(RValue* values, int32_t count, uint8_t ascending)
{
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            bool greater = Value_Compare(&values[j - 1], &values[j], DsPrecision_Get()) > 0;
            if ((uint8_t)greater != ascending) break;
            RValue t = values[j - 1];
            values[j - 1] = values[j];
            values[j] = t;
        }
    }
}

} // namespace

// The result is exactly the insertion sort's: ascending keeps equal values in
// order, descending reverses them. For consistently ordered values it is
// reached in n log n: sorted without the epsilon, the values fall into
// clusters, runs whose neighbours are equal within the epsilon. Values of
// different clusters compare strictly and alike both ways, so the insertion
// sort never moves one cluster's value past another's in the wrong
// direction: clusters come out in order (reversed for descending), and each
// cluster is the insertion sort of its own values in their first order. A
// cluster of identical values is that order itself, or its reverse.
void CDS_List::Sort(uint8_t ascending)
{
    if (ascending > 1 || m_count < 2) return;
    if (!OrderIsConsistent(m_storage, m_count)) {
        InsertionSort(m_storage, m_count, ascending);
        return;
    }
    const RValue* values = m_storage;
    std::vector<int32_t> order(static_cast<size_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [values](int32_t a, int32_t b) { return ExactlyBefore(values[a], values[b]); });

    std::vector<RValue> sorted;
    sorted.reserve(size_t(m_count));
    std::vector<RValue> cluster;
    size_t start = 0;
    std::vector<std::pair<size_t, size_t>> spans; // each cluster's place in sorted
    while (start < order.size()) {
        size_t end = start + 1;
        bool identical = true;
        while (end < order.size() &&
               Value_Compare(&values[order[end - 1]], &values[order[end]], DsPrecision_Get()) == 0) {
            identical = identical && ExactlyEqual(values[order[start]], values[order[end]]);
            ++end;
        }
        const size_t from = sorted.size();
        if (identical) {
            // Stable: already in first order.
            for (size_t i = start; i < end; ++i) sorted.push_back(values[order[i]]);
            if (!ascending) std::reverse(sorted.begin() + std::ptrdiff_t(from), sorted.end());
        } else {
            std::sort(order.begin() + std::ptrdiff_t(start), order.begin() + std::ptrdiff_t(end));
            cluster.clear();
            for (size_t i = start; i < end; ++i) cluster.push_back(values[order[i]]);
            InsertionSort(cluster.data(), int32_t(cluster.size()), ascending);
            sorted.insert(sorted.end(), cluster.begin(), cluster.end());
        }
        spans.emplace_back(from, sorted.size());
        start = end;
    }
    if (ascending) {
        std::copy(sorted.begin(), sorted.end(), m_storage);
        return;
    }
    RValue* out = m_storage;
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        out = std::copy(sorted.begin() + std::ptrdiff_t(it->first), sorted.begin() + std::ptrdiff_t(it->second), out);
}

void CDS_List::Shuffle()
{
    int32_t rounds = 8 * m_count;
    for (int32_t k = 0; k < rounds; ++k) {
        int32_t a = (int32_t)Random_Int(m_count);
        int32_t b = (int32_t)Random_Int(m_count);
        RValue t = m_storage[a];
        m_storage[a] = m_storage[b];
        m_storage[b] = t;
    }
}

void CDS_List::Clear()
{
    DsScopedLock lock;
    // Nested structures may lead back here; the flag stops the cycle.
    bool wasClearing = m_busy;
    m_busy = true;
    for (int32_t i = 0; i < m_count; ++i) {
        RValue* slot = &m_storage[i];
        DsNested_DestroyMarked(slot);
        slot->kind &= 0xFFFFu;
        RValue_Release(slot);
        RValue_SetUndefined(slot);
    }
    m_count = 0;
    m_busy = wasClearing;
}

void CDS_List::Copy(const CDS_List* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (source == this) return;
    int32_t capacity = m_capacity;
    DsStorage_CopyFrom(&m_storage, &capacity, source->m_storage, source->m_capacity);
    m_capacity = source->m_capacity;
    m_count = source->m_count;
}

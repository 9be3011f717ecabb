#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsTestUtil.h"
#include "Code/Value_Compare.h"
#include "DataStructures/DsPrecision.h"
#include "Platform/MemoryManager.h"
#include "Support/Crc32.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace DS_KeyMap_test {

using namespace dst;

class DsMap : public DsFixture {};

// The entry a lookup of the probe should find: the first node in iteration
// order with the probe's hash whose key compares equal to it.
const KeyMapEntry* FoundByScan(const std::vector<const KeyMapNode*>& order, const Value& probe)
{
    for (const KeyMapNode* n : order)
        if (n->hash == DsKey_Hash(&probe.v) && Value_Compare(&n->entry.key, &probe.v, DsPrecision_Get()) == 0)
            return &n->entry;
    return nullptr;
}

TEST(DsKeyMap, NumberKindsHashAlikeButRealBitsDiffer)
{
    CDS_KeyMap map;
    RValue three, int3, v;
    RValue_SetReal(&three, 3);
    int3.v64 = 0;
    int3.v32 = 3;
    int3.flags = 0;
    int3.kind = VALUE_INT32;
    RValue_SetReal(&v, 1);
    EXPECT_TRUE(map.Add(&three, &v));
    EXPECT_FALSE(map.Add(&int3, &v));

    RValue a, b;
    RValue_SetReal(&a, 0.1);
    RValue_SetReal(&b, 0.1 + 1e-12);
    EXPECT_TRUE(map.Add(&a, &v));
    EXPECT_TRUE(map.Add(&b, &v));
    EXPECT_EQ(map.Size(), 3);
}

TEST(DsKeyMap, IterationFollowsBucketsOfTheHashThenInsertion)
{
    CDS_KeyMap map(4);
    const char* keys[] = {"alpha", "beta", "gamma", "delta", "eps", "zeta", "eta"};
    RValue v;
    RValue_SetReal(&v, 0);
    std::vector<std::pair<uint32_t, std::string>> expected;
    for (const char* k : keys) {
        dst::Value key(k);
        map.Add(&key.v, &v);
        expected.push_back({Crc32_String(k) & 3u, k});
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> order;
    for (KeyMapEntry* e = map.FindFirst(); e; e = map.FindNext(&e->key)) order.push_back(RValue_GetText(&e->key));
    ASSERT_EQ(order.size(), expected.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], expected[i].second);
    EXPECT_EQ(map.FindPrevious(&map.FindFirst()->key), nullptr);
    EXPECT_STREQ(RValue_GetText(&map.FindLast()->key), expected.back().second.c_str());
}

TEST_F(DsMap, AddReplaceSetAndTheirResults)
{
    Call("ds_map_create");
    EXPECT_EQ(Num("ds_map_add", {0, "a", 1}), 1);
    EXPECT_EQ(Num("ds_map_add", {0, "a", 2}), 0);
    EXPECT_EQ(Num("ds_map_find_value", {0, "a"}), 1);
    EXPECT_EQ(Num("ds_map_replace", {0, "b", 5}), 0);
    EXPECT_EQ(Num("ds_map_replace", {0, "b", 6}), 1);
    EXPECT_EQ(Num("ds_map_set_post", {0, "c", 3}), 3);
    EXPECT_EQ(Num("ds_map_set_post", {0, "c", 4}), 3);
    EXPECT_EQ(Num("ds_map_set_pre", {99, "k", 7}), 7);
    EXPECT_EQ(LastError(), kBadId);
    EXPECT_EQ(Num("ds_map_add", {99, "k", 7}), 0);
    EXPECT_TRUE(Call("ds_map_find_value", {0, 1}).IsUndefined()); // the real 1 is not the key "1"
}

TEST_F(DsMap, NestedIdsAreCheckedAndMarked)
{
    Call("ds_map_create");
    Call("ds_list_create");
    Call("ds_list_create");
    Call("ds_list_create");
    EXPECT_EQ(Num("ds_map_add_list", {0, "l", 2.5}), 1);
    EXPECT_EQ(Call("ds_map_find_value", {0, "l"}).Kind(), (uint32_t)VALUE_REAL);
    Value int32;
    int32.v.kind = VALUE_INT32;
    int32.v.v32 = 1;
    EXPECT_EQ(Num("ds_map_add_list", {0, "l2", int32}), 0);
    EXPECT_EQ(LastError(), "Invalid list index for value");
    EXPECT_EQ(Num("ds_map_replace_list", {0, "l2", int32}), 0); // added, not replaced
    EXPECT_EQ(Num("ds_map_replace_map", {0, "x", 0}), 0);
    EXPECT_EQ(LastError(), "Unable to use same map for replace");
    EXPECT_EQ(Num("ds_map_add_map", {0, "m", 5}), 0);
    EXPECT_EQ(LastError(), "Invalid map index for value");
    // Clearing destroys the marked list; deleting would not.
    Call("ds_map_clear", {0});
    EXPECT_EQ(Num("ds_exists", {2, 2}), 0);
    EXPECT_EQ(Num("ds_exists", {1, 2}), 1);
}

TEST_F(DsMap, BucketCountsBelowOneFallBack)
{
    EXPECT_EQ(Ds_MapTable().count, 0);
    Call("ds_map_create", {0});
    Call("ds_map_create", {-5});
    Call("ds_map_create", {16});
    Call("ds_map_create");
    EXPECT_EQ(Ds_MapTable().entries[0]->BucketCount(), 256);
    EXPECT_EQ(Ds_MapTable().entries[1]->BucketCount(), 256);
    EXPECT_EQ(Ds_MapTable().entries[2]->BucketCount(), 16);
    EXPECT_EQ(Ds_MapTable().entries[3]->BucketCount(), 256);
    EXPECT_EQ(Num("ds_map_add", {0, "k", 1}), 1);
}

TEST_F(DsMap, DestroyTwiceIsSilentClearReports)
{
    Call("ds_map_create");
    Call("ds_map_destroy", {0});
    Call("ds_map_destroy", {0});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    Call("ds_map_clear", {0});
    EXPECT_EQ(LastError(), kBadId);
    EXPECT_TRUE(Call("ds_map_find_first", {Num("ds_map_create")}).IsUndefined());
}

TEST_F(DsMap, CopyKeepsPairsWithTheTargetsBuckets)
{
    Call("ds_map_create", {4});
    Call("ds_map_create");
    Call("ds_map_add", {1, "x", 1});
    Call("ds_map_add", {1, "y", 2});
    Call("ds_map_copy", {0, 1});
    EXPECT_EQ(Num("ds_map_size", {0}), 2);
    EXPECT_EQ(Num("ds_map_find_value", {0, "y"}), 2);
    EXPECT_EQ(Ds_MapTable().entries[0]->BucketCount(), 4);
}

// The walkers and lookups go through the hash index; what they find must be
// what a scan of every node in iteration order finds.
TEST_F(DsMap, WalkAndLookupAgreeWithAScanInIterationOrder)
{
    struct Case {
        const char* name;
        int32_t buckets;
        std::vector<Value> keys;
        std::vector<Value> deleted;
        bool duplicates; // keys also appended unchecked, as the oldest text form does
    };
    std::vector<Value> many;
    for (int i = 0; i < 600; ++i) many.push_back(std::string("k").append(std::to_string(i)).c_str());
    std::vector<Value> numbers;
    for (int i = -300; i < 300; ++i) numbers.push_back(i);
    // Clusters of reals within the epsilon of each other, their hashes in
    // unrelated buckets: the walk must find the first of a cluster in
    // iteration order, whichever bucket and insertion that is.
    std::vector<Value> clusters;
    for (int i = 0; i < 200; ++i)
        for (double offset : {0.0, 4e-9, -6e-9, 1.5e-8, 1e-12})
            clusters.push_back(i * 0.5 + offset);
    clusters.push_back(std::numeric_limits<double>::infinity());
    clusters.push_back(-std::numeric_limits<double>::infinity());
    clusters.push_back(std::numeric_limits<double>::quiet_NaN());
    clusters.push_back(1e300);
    clusters.push_back(-0.0);
    std::vector<Value> withInt32 = clusters;
    RValue int3{};
    int3.v32 = 3;
    int3.kind = VALUE_INT32;
    withInt32.push_back(Value::Raw(int3));
    RValue yes{};
    yes.val = 1;
    yes.kind = VALUE_BOOL;
    withInt32.push_back(Value::Raw(yes));
    // Whole-number keys of one kind are matched by their values alone;
    // beside them the same values as reals, -0 and 0, NaN, and the text
    // of a number. The int64 pair past 2^53 shares one real.
    const auto raw = [](uint32_t kind, int64_t value) {
        RValue r{};
        if (kind == VALUE_INT32)
            r.v32 = int32_t(value);
        else
            r.v64 = value;
        r.kind = kind;
        return Value::Raw(r);
    };
    std::vector<Value> wholeKinds;
    for (int64_t i : {int64_t(0), int64_t(1), int64_t(-1), int64_t(INT32_MIN), int64_t(INT32_MAX), int64_t(7)})
        wholeKinds.push_back(raw(VALUE_INT32, i));
    for (int64_t i : {int64_t(1) << 53, (int64_t(1) << 53) + 1, int64_t(-5), INT64_MIN, INT64_MAX})
        wholeKinds.push_back(raw(VALUE_INT64, i));
    for (Value k : {Value(1), Value(-0.0), Value(0), Value(std::numeric_limits<double>::quiet_NaN()), Value("1"),
                    Value(7.0000001), Value(-5)})
        wholeKinds.push_back(k);
    const std::vector<Case> cases = {
        {"int32 and int64 keys beside reals and text", 64, wholeKinds, {}, false},
        {"int32 and int64 keys appended unchecked", 64, wholeKinds, {}, true},
        {"strings", 256, many, {"k5", "k300", "k599"}, false},
        {"four buckets", 4, many, {"k0"}, false},
        {"reals within the epsilon", 256, {0.1, 0.1 + 1e-12, 3, 0.1 + 2e-12, 7}, {3}, false},
        {"mixed kinds", 6, {1, "1", "", 2.5, "x", 0}, {}, false},
        {"duplicate strings", 256, {"a", "b", "a", "c"}, {}, true},
        {"whole numbers", 256, numbers, {0, -300, 299}, false},
        {"clusters of near reals", 256, clusters, {0.5, 50.5 + 4e-9}, false},
        {"clusters in four buckets", 4, clusters, {}, false},
        {"near reals with int32 and bool keys", 256, withInt32, {}, false},
        {"duplicate reals", 16, {1, 2, 1, 2 + 1e-9, 1}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_KeyMap map(c.buckets);
        Value v(1);
        for (const Value& k : c.keys) {
            if (c.duplicates)
                map.InsertUnchecked(&k.v, &v.v);
            else
                map.Add(&k.v, &v.v);
        }
        for (const Value& k : c.deleted) EXPECT_TRUE(map.Delete(&k.v));
        std::vector<const KeyMapNode*> order;
        for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) order.push_back(n);
        ASSERT_EQ(order.size(), size_t(map.Size()));

        std::vector<Value> probes = c.keys;
        probes.push_back("absent");
        probes.push_back(0.1 + 5e-12);
        probes.push_back(10.0 + 9e-9);
        probes.push_back(3.00000001);
        // At the starting epsilon, at none, and at one that joins clusters.
        const double startPrecision = DsPrecision_Get();
        for (double precision : {startPrecision, 0.0, 0.6}) {
            DsPrecision_Set(precision);
            for (const Value& probe : probes) {
                // The reference: the first node in iteration order whose key compares equal.
                size_t at = order.size();
                for (size_t i = 0; i < order.size() && at == order.size(); ++i) {
                    RValue stored = order[i]->entry.key;
                    stored.kind &= KIND_MASK;
                    if (Value_Compare(&probe.v, &stored, DsPrecision_Get()) == 0) at = i;
                }
                const KeyMapEntry* next = at + 1 < order.size() ? &order[at + 1]->entry : nullptr;
                const KeyMapEntry* previous = at < order.size() && at > 0 ? &order[at - 1]->entry : nullptr;
                EXPECT_EQ(map.FindNext(&probe.v), next) << probe.Text() << probe.Real();
                EXPECT_EQ(map.FindPrevious(&probe.v), previous) << probe.Text() << probe.Real();

                const KeyMapEntry* found = nullptr;
                for (const KeyMapNode* n : order)
                    if (!found && n->hash == DsKey_Hash(&probe.v) &&
                        Value_Compare(&n->entry.key, &probe.v, DsPrecision_Get()) == 0)
                        found = &n->entry;
                EXPECT_EQ(map.Find(&probe.v), found) << probe.Text() << probe.Real();
            }
        }
        DsPrecision_Set(startPrecision);
        // Clearing empties the index with the chains.
        map.Clear();
        EXPECT_EQ(map.Find(&c.keys[0].v), nullptr);
        EXPECT_TRUE(map.m_index.Empty());
        EXPECT_TRUE(map.m_numbers.Empty());
    }
}

// ds_map_set with an equal key of another number kind replaces the stored
// key; the walk must then treat the map as one holding that kind.
TEST(DsKeyMap, AKeyReplacedByAnotherNumberKindIsWalkedByItsNewKind)
{
    CDS_KeyMap map;
    Value two(2), three(3), v(0);
    RValue int3{};
    int3.v32 = 3;
    int3.kind = VALUE_INT32;
    map.Add(&two.v, &v.v);
    map.Add(&three.v, &v.v);
    map.Set(&int3, &v.v, nullptr);
    ASSERT_EQ(map.Size(), 2);
    EXPECT_EQ(RValue_Kind(&map.Find(&three.v)->key), uint32_t(VALUE_INT32));
    const KeyMapNode* first = map.FirstNode();
    const KeyMapNode* second = map.NextNode(first);
    // 3.0 compares equal to the int32 3 in single precision, wherever it stands.
    const Value& firstKey = RValue_Kind(&first->entry.key) == VALUE_INT32 ? three : two;
    EXPECT_EQ(map.FindNext(&firstKey.v), &second->entry);
    EXPECT_TRUE(map.Delete(&three.v));
    EXPECT_EQ(map.FindNext(&two.v), nullptr);
    EXPECT_EQ(map.FindPrevious(&two.v), nullptr);
}

// Thousands of keys of both kinds, deleted in a scattered order and added
// again: every lookup still finds exactly the live keys, and a walk from a
// real key, once used, keeps following adds and deletes.
TEST(DsKeyMap, ManyKeysDeletedAndAddedAgainAreFoundExactly)
{
    CDS_KeyMap map(64);
    constexpr int kKeys = 3000;
    std::vector<RValue> keys(2 * kKeys);
    for (int i = 0; i < kKeys; ++i) {
        RValue_SetReal(&keys[i], i * 3.0);
        RValue_SetUndefined(&keys[kKeys + i]);
        RValue_InitString(&keys[kKeys + i], ("k" + std::to_string(i)).c_str());
    }
    std::vector<bool> live(keys.size(), false);
    RValue v;
    for (size_t i = 0; i < keys.size(); ++i) {
        RValue_SetReal(&v, double(i));
        ASSERT_TRUE(map.Add(&keys[i], &v));
        live[i] = true;
    }
    const auto check = [&](const char* when) {
        int count = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const KeyMapEntry* e = map.Find(&keys[i]);
            ASSERT_EQ(e != nullptr, bool(live[i])) << when << " key " << i;
            if (e) {
                EXPECT_EQ(e->value.val, double(i)) << when;
            }
            count += live[i];
        }
        EXPECT_EQ(map.Size(), count) << when;
    };
    check("after adding");
    map.FindNext(&keys[0]);
    uint32_t r = 12345;
    for (int round = 0; round < 3; ++round) {
        for (size_t n = 0; n < keys.size() / 2; ++n) {
            r = r * 1103515245u + 12345u;
            const size_t i = (r >> 8) % keys.size();
            EXPECT_EQ(map.Delete(&keys[i]), bool(live[i]));
            live[i] = false;
        }
        check("after deleting");
        for (size_t i = 0; i < keys.size(); i += 2) {
            if (live[i]) continue;
            RValue_SetReal(&v, double(i));
            ASSERT_TRUE(map.Add(&keys[i], &v));
            live[i] = true;
        }
        check("after adding again");
    }
    // The walk from each live real key lands on its successor in iteration order.
    std::vector<const KeyMapNode*> order;
    for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) order.push_back(n);
    for (size_t at = 0; at < order.size(); ++at) {
        if (RValue_Kind(&order[at]->entry.key) != VALUE_REAL) continue;
        const KeyMapEntry* next = at + 1 < order.size() ? &order[at + 1]->entry : nullptr;
        EXPECT_EQ(map.FindNext(&order[at]->entry.key), next) << at;
    }
    for (RValue& k : keys) RValue_Release(&k);
}

// One bucket: the walk from a real picks the first appended of the keys
// within the epsilon by their chain order.
TEST(DsKeyMap, NearRealsInOneChainWalkFromTheFirstAppended)
{
    CDS_KeyMap map(1);
    RValue a, other, near, v;
    RValue_SetReal(&a, 0.1);
    RValue_SetReal(&other, 5);
    RValue_SetReal(&near, 0.1 + 1e-12);
    RValue_SetReal(&v, 1);
    ASSERT_TRUE(map.Add(&a, &v));
    ASSERT_TRUE(map.Add(&other, &v));
    ASSERT_TRUE(map.Add(&near, &v));
    // Both 0.1 keys match a walk from 0.1; the first appended leads.
    const KeyMapEntry* next = map.FindNext(&a);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->key.val, 5.0);
}

}  // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// Number keys are found by their value: runs with strides that are powers
// of two (all landing on one slot of a table indexed by the low bits),
// negatives, fractions, huge reals, and int64 keys that one real stands for
// but that stay different keys. Every lookup, after deletes and adds again,
// agrees with the first key in iteration order of the same hash that
// compares equal.
TEST(DsKeyMap, NumberKeysOfEverySpreadAreFoundByValue)
{
    const auto int64Key = [](int64_t v) {
        RValue r{};
        r.v64 = v;
        r.kind = VALUE_INT64;
        return Value::Raw(r);
    };
    std::vector<Value> keys;
    for (int i = 0; i < 2000; ++i) keys.push_back(double(i) * 65536.0);
    for (int i = 0; i < 500; ++i) keys.push_back(-double(i) - 0.25);
    for (int i = 0; i < 500; ++i) keys.push_back(1e300 / (i + 1));
    keys.push_back(-0.0);  // another key than 0 (its bits hash otherwise)
    keys.push_back(int64Key((int64_t(1) << 53) + 1));  // the same real as 2^53, not equal to it
    keys.push_back(double(int64_t(1) << 53));
    CDS_KeyMap map;
    Value v(1);
    for (const Value& k : keys) ASSERT_TRUE(map.Add(&k.v, &v.v)) << k.Real();
    for (size_t i = 0; i < keys.size(); i += 3) ASSERT_TRUE(map.Delete(&keys[i].v));
    for (size_t i = 0; i < keys.size(); i += 6) ASSERT_TRUE(map.Add(&keys[i].v, &v.v));
    std::vector<Value> probes = keys;
    probes.push_back(65536.0 * 3 + 1e-9);
    probes.push_back(int64Key(65536));
    probes.push_back(std::numeric_limits<double>::quiet_NaN());
    std::vector<const KeyMapNode*> order;
    for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) order.push_back(n);
    ASSERT_EQ(order.size(), size_t(map.Size()));
    for (const Value& probe : probes) {
        EXPECT_EQ(map.Find(&probe.v), FoundByScan(order, probe)) << probe.Real();
    }
    EXPECT_EQ(DsKey_Hash(&keys[1].v), Crc32_Bytes(&keys[1].v.val, 8));
}

} // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// A map past its first blocks of nodes, with a number index past 2 MiB
// (both then come from the memory manager's chunks): every key is found
// with its value through deletes, adds again and a clear, and a copy walks
// in the source's order.
TEST(DsKeyMap, LargeMapsKeepEveryKeyThroughDeletesClearsAndCopies)
{
    constexpr int kKeys = 150000;
    CDS_KeyMap map;
    const auto fill = [&] {
        for (int i = 0; i < kKeys; ++i) {
            Value key(i * 3.0), value(i);
            ASSERT_TRUE(map.Add(&key.v, &value.v));
        }
        Value text("text key"), value(-1);
        ASSERT_TRUE(map.Add(&text.v, &value.v));
    };
    // Keys i with i % deletedEvery == 0 and i % addedAgainEvery != 0 are gone.
    const auto check = [&](int deletedEvery, int addedAgainEvery) {
        int live = 1;
        for (int i = 0; i < kKeys; ++i) {
            Value key(i * 3.0);
            const KeyMapEntry* e = map.Find(&key.v);
            const bool deleted =
                deletedEvery && i % deletedEvery == 0 && !(addedAgainEvery && i % addedAgainEvery == 0);
            ASSERT_EQ(e == nullptr, deleted) << i;
            if (e) {
                ASSERT_EQ(e->value.val, double(i)) << i;
            }
            live += !deleted;
        }
        EXPECT_EQ(map.Size(), live);
    };
    fill();
    check(0, 0);
    for (int i = 0; i < kKeys; i += 4) {
        Value key(i * 3.0);
        ASSERT_TRUE(map.Delete(&key.v));
    }
    check(4, 0);
    // The freed nodes take the keys added again.
    for (int i = 0; i < kKeys; i += 8) {
        Value key(i * 3.0), value(i);
        ASSERT_TRUE(map.Add(&key.v, &value.v));
    }
    check(4, 8);
    map.Clear();
    EXPECT_EQ(map.Size(), 0);
    fill();
    check(0, 0);

    CDS_KeyMap copy;
    copy.Copy(&map);
    const KeyMapNode* c = copy.FirstNode();
    for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n), c = copy.NextNode(c)) {
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(Value_Compare(&c->entry.key, &n->entry.key, 0), 0);
        ASSERT_EQ(Value_Compare(&c->entry.value, &n->entry.value, 0), 0);
    }
    EXPECT_EQ(c, nullptr);
}

} // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// Random adds, deletes and adds again of keys of every number kind and of
// strings, the map growing from empty past many blocks of nodes: at each
// check the walk is the model's order (bucket of the hash, then the order
// of the last add), every live key is found and no deleted one is. The
// int64 keys come in pairs that one real stands for: different keys
// sharing one chain of the number index.
TEST(DsKeyMap, OrderAndLookupsFollowAModelThroughGrowthAndDeletes)
{
    constexpr int kKeys = 2400;
    CDS_KeyMap map(16);
    std::vector<Value> keys;
    for (int i = 0; i < kKeys; ++i) {
        RValue raw{};
        switch (i % 5) {
        case 0: keys.push_back(Value(i * 7.0)); continue;
        case 1: keys.push_back(Value(i + 0.25)); continue;
        case 2: keys.push_back(Value(("s" + std::to_string(i)).c_str())); continue;
        case 3:
            raw.v64 = (int64_t(1) << 60) + (i / 10) * 4096 + (i % 10 == 3 ? 0 : 1);
            raw.kind = VALUE_INT64;
            break;
        default:
            raw.v32 = -i;
            raw.kind = VALUE_INT32;
            break;
        }
        keys.push_back(Value::Raw(raw));
    }
    std::vector<uint64_t> addedAt(kKeys, 0); // 0: not in the map
    uint64_t clock = 0;
    uint32_t r = 2024;
    const auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
    const auto check = [&](int step) {
        std::vector<std::pair<std::pair<uint32_t, uint64_t>, int>> model;
        for (int i = 0; i < kKeys; ++i)
            if (addedAt[i]) model.push_back({{DsKey_Hash(&keys[i].v) & 15u, addedAt[i]}, i});
        std::sort(model.begin(), model.end());
        ASSERT_EQ(map.Size(), int(model.size())) << step;
        const KeyMapNode* n = map.FirstNode();
        for (const auto& m : model) {
            ASSERT_NE(n, nullptr) << step;
            ASSERT_EQ(Value_Compare(&n->entry.key, &keys[m.second].v, 0), 0) << step << " key " << m.second;
            ASSERT_EQ(n->entry.value.val, double(m.second)) << step;
            n = map.NextNode(n);
        }
        EXPECT_EQ(n, nullptr) << step;
        for (int i = 0; i < kKeys; ++i) {
            const KeyMapEntry* e = map.Find(&keys[i].v);
            ASSERT_EQ(e != nullptr, addedAt[i] != 0) << step << " key " << i;
            if (e) {
                ASSERT_EQ(e->value.val, double(i)) << step;
            }
        }
    };
    int checks = 0;
    for (int step = 0; step < 6000; ++step) {
        const int i = int(next() % kKeys);
        Value value(i);
        if (!addedAt[i] && next() % 4 != 0) {
            ASSERT_TRUE(map.Add(&keys[i].v, &value.v));
            addedAt[i] = ++clock;
        } else if (addedAt[i] && next() % 3 == 0) {
            ASSERT_TRUE(map.Delete(&keys[i].v));
            addedAt[i] = 0;
        } else {
            ASSERT_EQ(map.Add(&keys[i].v, &value.v), addedAt[i] == 0);
            if (!addedAt[i]) addedAt[i] = ++clock;
        }
        // Often while small, then now and then.
        if (step < 300 || step % 211 == 0) {
            check(step);
            ++checks;
        }
    }
    check(-1);
    // Backward from the last, each key's previous is the one before it.
    std::vector<const KeyMapEntry*> forward;
    for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) forward.push_back(&n->entry);
    ASSERT_EQ(map.FindLast(), forward.back());
    for (size_t at = forward.size() - 1; at > 0; at = at > 37 ? at - 37 : 0)
        ASSERT_EQ(map.FindPrevious(&forward[at]->key), forward[at - 1]) << at;
    EXPECT_GT(checks, 300);
}

// ds_map_write of a large map of reals and strings, with deletes and adds
// again, gives the very bytes this map has always written (stored files
// rely on them): its length and CRC-32 are those of the text written before
// the map's nodes changed. Read back into a fresh map it writes the same.
TEST_F(DsMap, WriteOfALargeMapKeepsItsBytesAndReadsBack)
{
    Call("ds_map_create");
    for (int i = 0; i < 3000; ++i) {
        Call("ds_map_add", {0, i * 3, i});
        Call("ds_map_add", {0, ("key " + std::to_string(i)).c_str(), i * 0.5});
        if (i % 7 == 0) Call("ds_map_add", {0, i + 0.125, ("text " + std::to_string(i)).c_str()});
    }
    for (int i = 0; i < 3000; i += 5) {
        Call("ds_map_delete", {0, i * 3});
        Call("ds_map_delete", {0, ("key " + std::to_string(i + 1)).c_str()});
    }
    for (int i = 0; i < 3000; i += 15) Call("ds_map_add", {0, i * 3, -i});
    const std::string text = Str("ds_map_write", {0});
    EXPECT_EQ(text.size(), size_t(282002));
    EXPECT_EQ(Crc32_Bytes(text.data(), text.size()), 1954661173u);

    Call("ds_map_create");
    Call("ds_map_read", {1, text.c_str()});
    EXPECT_EQ(Num("ds_map_size", {1}), Num("ds_map_size", {0}));
    EXPECT_EQ(Str("ds_map_write", {1}), text);
}

} // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// A string key looked up again with the same record skips reading its
// text; records of other texts, made after the first is dropped (where
// it may have stood), are still looked up by their own text.
TEST(DsKeyMap, StringKeysAreFoundByTheirTextWhateverRecordHoldsIt)
{
    CDS_KeyMap map;
    Value one(1), two(2);
    {
        Value apple("apple");
        ASSERT_TRUE(map.Add(&apple.v, &one.v));
        ASSERT_NE(map.Find(&apple.v), nullptr);
        EXPECT_TRUE(map.Replace(&apple.v, &two.v)); // (true: it was there)
    }
    for (int i = 0; i < 50; ++i) {
        Value other(("word" + std::to_string(i)).c_str());
        ASSERT_EQ(map.Find(&other.v), nullptr) << i;
        ASSERT_TRUE(map.Add(&other.v, &one.v)) << i;
        ASSERT_NE(map.Find(&other.v), nullptr) << i;
        Value apple("apple");
        const KeyMapEntry* e = map.Find(&apple.v);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->value.val, 2.0);
    }
    Value word7("word7");
    EXPECT_TRUE(map.Delete(&word7.v));
    EXPECT_EQ(map.Find(&word7.v), nullptr);
    EXPECT_EQ(map.Size(), 50);
}

// String keys are equal as their texts read to the first zero byte: records
// of one text short enough to lie in the record and longer, of texts that
// differ only in their last byte, and records whose length runs past a zero
// byte inside them (their text ends there) are found as their text is.
TEST(DsKeyMap, StringKeysCompareByTheTextUpToItsZeroByte)
{
    // A record of count bytes, zero bytes and all.
    const auto record = [](const char* bytes, size_t count) {
        Value v("");
        auto* r = new SharedString(count, SharedString::RoomTag{});
        std::memcpy(r->MutableText(), bytes, count);
        r->MutableText()[count] = '\0';
        v.v.pStr->DecRef();
        v.v.pStr = r;
        return v;
    };
    CDS_KeyMap map;
    Value one(1);
    for (const char* text : {"", "a", "abcdefg", "abcdefh", "abcdefgh", "abcdefgi", "w\xC3\xA9" "12345678"}) {
        Value key(text);
        ASSERT_TRUE(map.Add(&key.v, &one.v)) << text;
    }
    for (const char* text : {"", "a", "abcdefg", "abcdefh", "abcdefgh", "abcdefgi", "w\xC3\xA9" "12345678"}) {
        Value again(text);
        const KeyMapEntry* e = map.Find(&again.v);
        ASSERT_NE(e, nullptr) << text;
        EXPECT_STREQ(e->key.pStr->Text(), text);
    }
    for (const char* text : {"b", "abcdef", "abcdefgj", "abcdefghi", "w\xC3\xA9" "1234567"}) {
        Value absent(text);
        EXPECT_EQ(map.Find(&absent.v), nullptr) << text;
    }
    // "abcdefg\0x" and "a\0bc" read as "abcdefg" and "a"; "ab\0" is "ab", absent.
    Value inner = record("abcdefg\0x", 9);
    Value shortInner = record("a\0bc", 4);
    Value absentInner = record("ab\0", 3);
    const KeyMapEntry* e = map.Find(&inner.v);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->key.pStr->Text(), "abcdefg");
    e = map.Find(&shortInner.v);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->key.pStr->Text(), "a");
    EXPECT_EQ(map.Find(&absentInner.v), nullptr);
    EXPECT_FALSE(map.Add(&inner.v, &one.v));
    EXPECT_EQ(map.Size(), 7);
}

} // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// A value replaced in place: a number over a value without a reference is
// stored as it is; over a string or an array the old value is released.
// The stored value is then the new one, kind and flags included.
TEST(DsKeyMap, ReplacedValuesReleaseWhatTheyHeldAndKeepTheNewKind)
{
    CDS_KeyMap map;
    Value key(4);
    Value text("held text");
    Value undefined = Value::Raw([] {
        RValue a{};
        RValue_SetUndefined(&a);
        return a;
    }());
    RValue int32{}, int64{}, yes{};
    int32.v32 = -9;
    int32.kind = VALUE_INT32;
    int64.v64 = (int64_t(1) << 40) + 3;
    int64.kind = VALUE_INT64;
    yes.val = 1;
    yes.kind = VALUE_BOOL;
    const std::vector<std::pair<const char*, Value>> steps = {
        {"real", Value(2.5)},        {"int32 over a real", Value::Raw(int32)}, {"int64", Value::Raw(int64)},
        {"string", text},           {"real over a string", Value(6)},        {"bool", Value::Raw(yes)},
        {"undefined", undefined},        {"string again", text},                  {"int32 over a string", Value::Raw(int32)},
    };
    ASSERT_TRUE(map.Add(&key.v, &undefined.v));
    const int32_t alone = text.v.pStr->RefCount();
    for (const auto& [name, value] : steps) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(map.Replace(&key.v, &value.v));
        const RValue* stored = &map.Find(&key.v)->value;
        EXPECT_EQ(stored->kind, value.v.kind);
        EXPECT_EQ(Value_Compare(stored, &value.v, 0), 0);
        const bool holdsText = RValue_Kind(stored) == VALUE_STRING;
        EXPECT_EQ(text.v.pStr->RefCount(), alone + (holdsText ? 1 : 0));
    }
    EXPECT_EQ(map.Size(), 1);
    map.Clear();
    EXPECT_EQ(text.v.pStr->RefCount(), alone);
}

} // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// Whole-number keys from 0 up are held by value once enough of them fill a
// stretch, and by the number index's table before that or when too sparse.
// Keys taken over from the table as the stretch grows, keys never taken
// over, and the keys beside them (-0, fractions, other number kinds, keys
// past 2^31 and 2^32) must be found, walked and dropped alike: each order
// of adds below, with deletes, adds again and keys set by another number
// kind, agrees with a scan in iteration order and with the model's order.
TEST(DsKeyMap, WholeNumberKeysAreFoundAlikeWhereverTheIndexKeepsThem)
{
    const auto raw = [](uint32_t kind, int64_t v) {
        RValue r{};
        if (kind == VALUE_INT32) r.v32 = int32_t(v);
        else if (kind == VALUE_BOOL) r.val = double(v);
        else r.v64 = v;
        r.kind = kind;
        return Value::Raw(r);
    };
    struct Order {
        const char* what;
        std::vector<Value> keys;
    };
    std::vector<Order> orders(4);
    orders[0].what = "downward past the first stretch, then upward from 0";
    for (int k = 2100; k >= 1100; --k) orders[0].keys.push_back(Value(k));
    for (int k = 0; k < 1100; ++k) orders[0].keys.push_back(Value(k));
    orders[1].what = "too sparse to be held by value, then filled in";
    for (int k = 0; k <= 8000; k += 5) orders[1].keys.push_back(Value(k));
    for (int k = 1; k < 1600; ++k)
        if (k % 5) orders[1].keys.push_back(Value(k));
    orders[2].what = "beside the whole numbers";
    for (int k = 0; k < 13; ++k) orders[2].keys.push_back(Value(k));
    for (double d : {-0.0, 0.5, 7.0000000001, 15.0, 16.0, 17.0, -1.0, 2147483647.0, 2147483648.0, 4294967295.0,
                     4294967296.0, 1e15, 1e300})
        orders[2].keys.push_back(Value(d));
    orders[2].keys.push_back(raw(VALUE_INT32, 41));
    orders[2].keys.push_back(raw(VALUE_INT64, 42));
    orders[2].keys.push_back(raw(VALUE_INT32, -43));
    orders[2].keys.push_back(raw(VALUE_INT64, (int64_t(1) << 53) + 1)); // the real of 2^53, not equal to it
    orders[2].keys.push_back(Value(double(int64_t(1) << 53)));
    orders[3].what = "a bool and int keys first, reals after";
    orders[3].keys.push_back(raw(VALUE_BOOL, 1));
    for (int k = 2; k < 300; ++k) orders[3].keys.push_back(k % 2 ? raw(VALUE_INT32, k) : raw(VALUE_INT64, k));
    for (int k = 300; k < 2100; ++k) orders[3].keys.push_back(Value(k));

    for (const Order& o : orders) {
        SCOPED_TRACE(o.what);
        const std::vector<Value>& keys = o.keys;
        CDS_KeyMap map(64);
        std::vector<uint64_t> addedAt(keys.size(), 0);
        uint64_t clock = 0;
        const auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            std::vector<std::pair<std::pair<uint32_t, uint64_t>, size_t>> model;
            for (size_t i = 0; i < keys.size(); ++i)
                if (addedAt[i]) model.push_back({{DsKey_Hash(&keys[i].v) & 63u, addedAt[i]}, i});
            std::sort(model.begin(), model.end());
            ASSERT_EQ(map.Size(), int(model.size()));
            std::vector<const KeyMapNode*> order;
            for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) order.push_back(n);
            ASSERT_EQ(order.size(), model.size());
            for (size_t at = 0; at < order.size(); ++at) {
                ASSERT_EQ(Value_Compare(&order[at]->entry.key, &keys[model[at].second].v, 0), 0) << at;
                ASSERT_EQ(order[at]->entry.value.val, double(model[at].second)) << at;
            }
            std::vector<Value> probes = keys;
            probes.push_back(Value(std::numeric_limits<double>::quiet_NaN()));
            probes.push_back(Value(3.5));
            probes.push_back(Value(1e9));
            probes.push_back(raw(VALUE_INT32, 5));
            for (const Value& probe : probes) {
                const KeyMapEntry* expected = FoundByScan(order, probe);
                ASSERT_EQ(map.Find(&probe.v), expected) << probe.Real() << " kind " << probe.Kind();
                if (probe.Kind() == VALUE_REAL) {
                    ASSERT_EQ(map.FindReal(&probe.v), expected) << probe.Real();
                }
            }
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            const Value value{double(i)};
            ASSERT_TRUE(map.Add(&keys[i].v, &value.v)) << i;
            addedAt[i] = ++clock;
        }
        check("added");
        for (size_t i = 0; i < keys.size(); i += 3) {
            ASSERT_TRUE(map.Delete(&keys[i].v)) << i;
            ASSERT_FALSE(map.Delete(&keys[i].v)) << i;
            addedAt[i] = 0;
        }
        check("deleted");
        for (size_t i = 0; i < keys.size(); i += 6) {
            const Value value{double(i)};
            ASSERT_TRUE(map.Add(&keys[i].v, &value.v)) << i;
            addedAt[i] = ++clock;
        }
        check("added again");
        // Keys replaced by an equal key of another number kind keep their place.
        for (size_t i = 1; i < keys.size(); i += 7) {
            if (!addedAt[i] || keys[i].Kind() != VALUE_REAL) continue;
            const double d = keys[i].Real();
            if (d != double(int32_t(d)) || (d == 0 && std::signbit(d))) continue;
            const Value value{double(i)};
            const Value asInt32 = raw(VALUE_INT32, int32_t(d));
            map.Set(&asInt32.v, &value.v, nullptr);
            ASSERT_EQ(RValue_Kind(&map.Find(&keys[i].v)->key), uint32_t(VALUE_INT32)) << i;
        }
        check("set by another kind");
        map.Clear();
        EXPECT_EQ(map.Size(), 0);
        EXPECT_TRUE(map.m_numbers.Empty());
        for (const Value& k : keys) ASSERT_EQ(map.Find(&k.v), nullptr);
    }
}

}  // namespace DS_KeyMap_test

namespace DS_KeyMap_test {

// One map's state as scripts can see it: each entry in iteration order
// (key and value, kind and bits) and the text ds_map_write gives.
std::vector<std::string> Seen(const CDS_KeyMap& map)
{
    std::vector<std::string> out;
    const auto put = [&out](const RValue* v) {
        char text[64];
        if (RValue_Kind(v) == VALUE_STRING)
            std::snprintf(text, sizeof text, "%u:", unsigned(v->kind));
        else if (RValue_Kind(v) == VALUE_INT32)
            std::snprintf(text, sizeof text, "%u:%d", unsigned(v->kind), v->v32);
        else
            std::snprintf(text, sizeof text, "%u:%016llx", unsigned(v->kind), (unsigned long long)v->v64);
        std::string s = text;
        if (RValue_Kind(v) == VALUE_STRING) s += RValue_GetText(v);
        out.push_back(s);
    };
    for (const KeyMapNode* n = map.FirstNode(); n; n = map.NextNode(n)) {
        put(&n->entry.key);
        put(&n->entry.value);
    }
    char* written = nullptr;
    map.WriteText(&written);
    out.push_back(written ? written : "");
    MemoryManager_Free(written);
    return out;
}

// The map holds a whole-number key's entry without a node until something
// needs the bucket order. Two maps given the same steps, one walked after
// every step (each entry linked at once, as when every entry was a node)
// and one walked only where the steps walk, answer every step alike and
// show the same order and text at each look: adds of whole numbers of every
// number kind in and out of order, beside fractions, -0, huge keys and
// strings; finds by an equal key of another kind; replaces and sets by
// another kind; deletes and adds again; string values; walks, copies and
// clears in between.
TEST(DsKeyMap, HeldEntriesAnswerAsLinkedEntriesDoThroughEverySortOfStep)
{
    const auto raw = [](uint32_t kind, int64_t v) {
        RValue r{};
        if (kind == VALUE_INT32) r.v32 = int32_t(v);
        else if (kind == VALUE_BOOL) r.val = double(v != 0);
        else if (kind == VALUE_INT64) r.v64 = v;
        else r.val = double(v);
        r.kind = kind;
        return Value::Raw(r);
    };
    struct Case {
        const char* what;
        uint32_t seed;
        int keyRange;  // whole keys drawn from 0 up to this
        bool rising;   // whole keys mostly come in rising order
        int others;    // one step in this many adds a key the part does not take
        int walks;     // one step in this many walks
        int deletes;   // one delete step in this many deletes (a delete links the held entries)
    };
    const Case cases[] = {
        {"rising whole reals, a few others", 7, 3000, true, 50, 400, 20},
        {"whole keys in any order", 11, 2500, false, 1000000, 300, 5},
        {"dense whole keys and many others", 13, 600, false, 4, 150, 1},
        {"sparse whole keys past the first pages", 17, 200000, false, 20, 500, 2},
        {"rising, walked often", 19, 2000, true, 30, 40, 10},
    };
    const uint32_t kinds[] = {VALUE_REAL, VALUE_REAL, VALUE_REAL, VALUE_INT32, VALUE_INT64, VALUE_BOOL};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDS_KeyMap held(64), linked(64);
        uint32_t r = c.seed;
        const auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
        int rising = 0;
        const auto wholeKey = [&]() {
            const int64_t k = c.rising && next() % 8 ? rising++ % c.keyRange : int64_t(next() % uint32_t(c.keyRange));
            return raw(kinds[next() % 6], k);
        };
        const auto otherKey = [&]() {
            switch (next() % 7) {
            case 0: return Value(-0.0);
            case 1: return Value(double(next() % 500) + 0.5);
            case 2: return Value(4294967296.0 + double(next() % 4));
            case 3: return Value(1e300);
            case 4: return raw(VALUE_INT32, -int64_t(next() % 50) - 1);
            case 5: return raw(VALUE_INT64, (int64_t(1) << 53) + 1);
            default: return Value(("s" + std::to_string(next() % 300)).c_str());
            }
        };
        const auto valueOf = [&](int step) {
            return step % 5 == 0 ? Value(("v" + std::to_string(step)).c_str()) : Value(double(step));
        };
        const auto same = [](const KeyMapEntry* a, const KeyMapEntry* b) {
            if (!a || !b) return a == b;
            const bool sameKey = RValue_Kind(&a->key) == VALUE_INT32 ? a->key.v32 == b->key.v32 : a->key.v64 == b->key.v64;
            return a->key.kind == b->key.kind && sameKey && a->value.kind == b->value.kind &&
                   Value_Compare(&a->value, &b->value, 0) == 0;
        };
        for (int step = 0; step < 6000; ++step) {
            SCOPED_TRACE(step);
            const Value key = next() % uint32_t(c.others) == 0 ? otherKey() : wholeKey();
            const Value value = valueOf(step);
            const uint32_t op = next() % 20;
            if (op < 9) {
                ASSERT_EQ(held.Add(&key.v, &value.v), linked.Add(&key.v, &value.v));
            } else if (op < 11) {
                ASSERT_EQ(held.Replace(&key.v, &value.v), linked.Replace(&key.v, &value.v));
            } else if (op < 12) {
                Value a, b;
                held.Set(&key.v, &value.v, &a.v);
                linked.Set(&key.v, &value.v, &b.v);
                ASSERT_EQ(a.Kind(), b.Kind());
                ASSERT_EQ(Value_Compare(&a.v, &b.v, 0), 0);
            } else if (op < 14 && next() % uint32_t(c.deletes) == 0) {
                ASSERT_EQ(held.Delete(&key.v), linked.Delete(&key.v));
            }
            if (step % c.walks == c.walks - 1) {
                // A script's walk from the first key, a few steps on.
                const KeyMapEntry* a = held.FindFirst();
                const KeyMapEntry* b = linked.FindFirst();
                for (int i = 0; i < 4 && a && b; ++i) {
                    ASSERT_TRUE(same(a, b));
                    a = held.FindNext(&a->key);
                    b = linked.FindNext(&b->key);
                }
                ASSERT_TRUE(same(a, b));
                ASSERT_TRUE(same(held.FindLast(), linked.FindLast()));
                ASSERT_TRUE(same(held.FindPrevious(&key.v), linked.FindPrevious(&key.v)));
            }
            linked.FirstNode();
            ASSERT_EQ(held.Size(), linked.Size());
            // Finds by the key and by an equal key of each other kind.
            ASSERT_TRUE(same(held.Find(&key.v), linked.Find(&key.v)));
            if (key.Kind() == VALUE_REAL) {
                ASSERT_TRUE(same(held.FindReal(&key.v), linked.FindReal(&key.v)));
                const double d = key.Real();
                if (d >= 0 && d < 4e9 && d == double(int64_t(d)))
                    for (uint32_t kind : {VALUE_INT32, VALUE_INT64, VALUE_BOOL}) {
                        const Value other = raw(kind, int64_t(d));
                        ASSERT_TRUE(same(held.Find(&other.v), linked.Find(&other.v))) << kind;
                    }
            } else if (RValue_Kind(&key.v) != VALUE_STRING) {
                const Value asReal(key.Kind() == VALUE_INT32 ? double(key.v.v32)
                                   : key.Kind() == VALUE_INT64 ? double(key.v.v64) : key.v.val);
                ASSERT_TRUE(same(held.FindReal(&asReal.v), linked.FindReal(&asReal.v)));
            }
            // What the collector sees: every entry once, nothing linked by it.
            if (step % 97 == 0) {
                int visited = 0;
                held.ForEachEntry([&](const KeyMapEntry*) { ++visited; });
                ASSERT_EQ(visited, held.Size());
            }
            if (step % 1500 == 1499) {
                ASSERT_EQ(Seen(held), Seen(linked));
                // A copy of a map with held entries, and a copy into one.
                CDS_KeyMap copy(64), copied(64);
                const Value one(1), two(2);
                copied.Add(&one.v, &two.v);
                copy.Copy(&held);
                ASSERT_EQ(Seen(copy), Seen(linked));
                copied.Copy(&copy);
                ASSERT_EQ(Seen(copied), Seen(linked));
            }
            if (step == 4000) {
                held.Clear();
                linked.Clear();
            }
        }
        ASSERT_EQ(Seen(held), Seen(linked));
        // Read back from its text, the map holds its whole keys again and
        // writes the same.
        char* text = nullptr;
        linked.WriteText(&text);
        CDS_KeyMap read(64);
        ASSERT_TRUE(read.ReadText(text));
        MemoryManager_Free(text);
        EXPECT_EQ(Seen(read), Seen(linked));
    }
}

// A string value held under a whole-number key keeps its record alive as a
// linked one does, and each holder releases it once: through replaces,
// linking, deletes and the clear.
TEST(DsKeyMap, HeldEntriesKeepTheirStringsAndReleaseThemOnce)
{
    Value text("held by a whole-number key");
    const int32_t alone = text.v.pStr->RefCount();
    {
        CDS_KeyMap map;
        for (int k = 0; k < 40; ++k) {
            const Value key(k);
            ASSERT_TRUE(map.Add(&key.v, &text.v));
        }
        EXPECT_EQ(text.v.pStr->RefCount(), alone + 40);
        const Value three(3), number(9.5);
        EXPECT_TRUE(map.Replace(&three.v, &number.v));
        EXPECT_EQ(text.v.pStr->RefCount(), alone + 39);
        map.FirstNode(); // linked: the references move with the entries
        EXPECT_EQ(text.v.pStr->RefCount(), alone + 39);
        const Value forty(40);
        ASSERT_TRUE(map.Add(&forty.v, &text.v)); // held again, beside linked ones
        const Value five(5);
        ASSERT_TRUE(map.Delete(&five.v));
        EXPECT_EQ(text.v.pStr->RefCount(), alone + 39);
        ASSERT_TRUE(map.Add(&five.v, &text.v));
        EXPECT_EQ(RValue_GetText(&map.Find(&five.v)->value), std::string("held by a whole-number key"));
        EXPECT_EQ(text.v.pStr->RefCount(), alone + 40);
    }
    EXPECT_EQ(text.v.pStr->RefCount(), alone);
}

// Lists marked in a map under whole-number keys are destroyed with the map,
// held or linked, and an unmarked number that names a list is not.
TEST_F(DsMap, NestedListsUnderHeldKeysGoWithTheMap)
{
    const double map = Num("ds_map_create");
    const double lists[] = {Num("ds_list_create"), Num("ds_list_create"), Num("ds_list_create")};
    EXPECT_EQ(Num("ds_map_add_list", {map, 2, lists[0]}), 1);
    EXPECT_EQ(Num("ds_map_add", {map, 0, lists[2]}), 1);
    EXPECT_EQ(Num("ds_map_add_list", {map, 7, lists[1]}), 1);
    EXPECT_EQ(Num("ds_map_size", {map}), 3);
    Call("ds_map_destroy", {map});
    EXPECT_EQ(Num("ds_exists", {lists[0], 2}), 0);
    EXPECT_EQ(Num("ds_exists", {lists[1], 2}), 0);
    EXPECT_EQ(Num("ds_exists", {lists[2], 2}), 1);
}

}  // namespace DS_KeyMap_test

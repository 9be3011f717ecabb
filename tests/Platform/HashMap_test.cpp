#include <gtest/gtest.h>

#include <vector>

#include "Platform/HashIterator.h"
#include "Platform/HashMap.h"
#include "Platform/MemoryManager.h"

namespace HashMap_test {

namespace {
struct Counted {
    static int destroyed;
    int id;
    explicit Counted(int i) : id(i) {}
    virtual ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

using IntMap = CHashMap<int, int*>;

std::vector<int> Walk(const IntMap& map, int* endBucket = nullptr)
{
    std::vector<int> seen;
    HashIterator<IntMap> it(&map);
    for (int* v = it.SeekBucket(); v; v = it.Next()) seen.push_back(*v);
    if (endBucket) *endBucket = it.bucket;
    EXPECT_EQ(it.node, nullptr);
    EXPECT_EQ(it.Next(), nullptr); // stays over
    return seen;
}
} // namespace

TEST(HashIterator, EmptyTableEndsAtOnce)
{
    IntMap map(8);
    HashIterator<IntMap> it(&map);
    EXPECT_EQ(it.SeekBucket(), nullptr);
    EXPECT_EQ(it.bucket, -1);
    EXPECT_EQ(it.node, nullptr);
    EXPECT_EQ(it.Next(), nullptr);
}

TEST(HashIterator, VisitsBucketsInOrderAndChainsHeadToTail)
{
    int values[6] = {0, 1, 2, 3, 4, 5};
    IntMap map(4); // mask 3
    map.Insert(7, &values[0]);  // bucket 3
    map.Insert(1, &values[1]);  // bucket 1
    map.Insert(5, &values[2]);  // bucket 1, after key 1
    map.Insert(3, &values[3]);  // bucket 3, after key 7
    map.Insert(9, &values[4]);  // bucket 1, last
    int endBucket = 0;
    EXPECT_EQ(Walk(map, &endBucket), (std::vector<int>{1, 2, 4, 0, 3}));
    EXPECT_EQ(endBucket, -1);

    map.Insert(0, &values[5]); // the first and the last buckets both used
    EXPECT_EQ(Walk(map), (std::vector<int>{5, 1, 2, 4, 0, 3}));
}

TEST(CHashMap, FindInsertRemoveKeepChainOrder)
{
    int a = 1, b = 2, c = 3;
    IntMap map(512);
    EXPECT_EQ(map.Mask(), 511);
    map.Insert(600, &a);
    map.Insert(88, &b);   // same bucket as 600 (600 & 511 = 88)
    map.Insert(600, &c);  // duplicate key, after the first
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Find(600), &a);
    EXPECT_EQ(map.Find(88), &b);
    EXPECT_EQ(map.Find(89), nullptr);
    EXPECT_EQ(map.Find(-1), nullptr); // negative keys hash into range

    EXPECT_TRUE(map.Remove(600, HashDispose_Keep)); // only the first node
    EXPECT_EQ(map.Find(600), &c);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(Walk(map), (std::vector<int>{2, 3}));
    EXPECT_FALSE(map.Remove(12345, HashDispose_Keep));

    EXPECT_TRUE(map.Remove(600, HashDispose_Keep)); // tail of the chain
    EXPECT_TRUE(map.Remove(88, HashDispose_Keep));  // last node
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(Walk(map), std::vector<int>{});
    map.Insert(88, &a); // bucket usable again after emptying
    EXPECT_EQ(map.Find(88), &a);
}

TEST(CHashMap, DisposalModes)
{
    using ObjMap = CHashMap<int, Counted*>;
    Counted::destroyed = 0;
    ObjMap map(16);
    Counted keep(0);
    map.Insert(1, new Counted(1));
    void* block = MM_Alloc(sizeof(Counted), true);
    map.Insert(2, new (block) Counted(2));
    map.Insert(3, &keep);
    EXPECT_TRUE(map.Remove(1, HashDispose_Delete));
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_TRUE(map.Remove(2, HashDispose_DestroyFree));
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_TRUE(map.Remove(3, HashDispose_Keep));
    EXPECT_EQ(Counted::destroyed, 2);

    for (int i = 0; i < 40; ++i) map.Insert(i, new Counted(i));
    map.Clear(HashDispose_Delete);
    EXPECT_EQ(Counted::destroyed, 42);
    EXPECT_EQ(map.Count(), 0);

    CHashMap<int, char*> blocks(2);
    blocks.Insert(5, static_cast<char*>(MM_Alloc(32, true)));
    blocks.Insert(6, nullptr);
    blocks.Clear(HashDispose_Free); // a null value is skipped
    EXPECT_EQ(blocks.Count(), 0);
}

TEST(CHashMap, BucketCountIsRoundedToAPowerOfTwo)
{
    int v = 0;
    IntMap odd(5);
    EXPECT_EQ(odd.Mask(), 7);
    IntMap none(0);
    EXPECT_EQ(none.Mask(), 0);
    none.Insert(123, &v);
    EXPECT_EQ(none.Find(123), &v);
}

// A growing map doubles its buckets as it fills; repeated keys keep their
// insertion order through every regrow, so Find and Remove still take the
// first, and a walk still sees every node once.
TEST(CHashMap, GrowingMapKeepsTheOrderOfRepeatedKeys)
{
    constexpr int kKeys = 5000;
    std::vector<int> values(kKeys + 3);
    for (int i = 0; i < int(values.size()); ++i) values[size_t(i)] = i;
    IntMap map(4, true);
    // Key 4 three times, spread over the regrows that the other keys cause.
    map.Insert(4, &values[kKeys]);
    for (int k = 5; k < kKeys; ++k) {
        map.Insert(k, &values[size_t(k)]);
        if (k == 9) map.Insert(4, &values[kKeys + 1]);
        if (k == 3000) map.Insert(4, &values[kKeys + 2]);
    }
    EXPECT_EQ(map.Count(), kKeys - 5 + 3);
    EXPECT_GE(map.Mask() + 1, map.Count()); // at most one node a bucket on average
    for (int k = 5; k < kKeys; ++k) ASSERT_EQ(map.Find(k), &values[size_t(k)]) << k;
    std::vector<int> seen = Walk(map);
    EXPECT_EQ(seen.size(), size_t(map.Count()));

    EXPECT_EQ(map.Find(4), &values[kKeys]);
    EXPECT_TRUE(map.Remove(4, HashDispose_Keep));
    EXPECT_EQ(map.Find(4), &values[kKeys + 1]);
    EXPECT_TRUE(map.Remove(4, HashDispose_Keep));
    EXPECT_EQ(map.Find(4), &values[kKeys + 2]);
    EXPECT_TRUE(map.Remove(4, HashDispose_Keep));
    EXPECT_EQ(map.Find(4), nullptr);

    // A fixed map never grows.
    IntMap fixed(4);
    for (int k = 0; k < 100; ++k) fixed.Insert(k, &values[size_t(k)]);
    EXPECT_EQ(fixed.Mask(), 3);
    EXPECT_EQ(fixed.Find(99), &values[99]);
}

}  // namespace HashMap_test

/*
 * Tests the map from integer keys to value nodes: replacement, growth, lookups that miss, and
 * walks. The map stores node pointers and does not own them, so the fixture's array supplies
 * distinct addresses whose contents are never read.
 */
#include <gtest/gtest.h>

#include "Code/PropertyMap.h"

namespace PropertyMap_test {

namespace {

struct PropertyMapFixture : ::testing::Test {
    PropertyMap map;
    RValue nodes[64];
    void SetUp() override { map.Init(8); }
    void TearDown() override { map.Free(); }
};

} // namespace

TEST_F(PropertyMapFixture, SameKeyReplacesTheNode)
{
    map.Insert(100003, &nodes[0]);
    map.Insert(100003, &nodes[1]);
    EXPECT_EQ(map.used, 1);
    EXPECT_EQ(SlotMap_FindValue(&map, 100003), &nodes[1]);
}

TEST_F(PropertyMapFixture, GrowsOnTheSixthInsertOfEight)
{
    EXPECT_EQ(map.growLimit, 4);
    for (int i = 0; i < 5; ++i) map.Insert(i * 3, &nodes[i]);
    EXPECT_EQ(map.capacity, 8);
    // The limit is tested before the insert: the fifth found 4 entries, not past 4, but the sixth
    // finds 5 and doubles the map.
    map.Insert(99, &nodes[5]);
    EXPECT_EQ(map.capacity, 16);
    EXPECT_EQ(map.used, 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SlotMap_FindValue(&map, i * 3), &nodes[i]);
    EXPECT_EQ(SlotMap_FindValue(&map, 99), &nodes[5]);
}

TEST_F(PropertyMapFixture, AbsentKeysStopEarly)
{
    // Keys 0 and 8 share home 1 in 8 entries; 1 then sits at its own home 2
    // after robin-hood displacement.
    map.Insert(0, &nodes[0]);
    map.Insert(8, &nodes[1]);
    map.Insert(1, &nodes[2]);
    EXPECT_EQ(SlotMap_FindValue(&map, 0), &nodes[0]);
    EXPECT_EQ(SlotMap_FindValue(&map, 8), &nodes[1]);
    EXPECT_EQ(SlotMap_FindValue(&map, 1), &nodes[2]);
    // 16 has the same remainder modulo 8 as keys 0 and 8, so the search must pass through their
    // run and still miss.
    EXPECT_EQ(SlotMap_FindIndex(&map, 16), -1);
    EXPECT_EQ(SlotMap_FindIndex(&map, 5), -1);
}

TEST_F(PropertyMapFixture, WalksVisitEveryEntryOnce)
{
    // Keys are multiples of 7, so key / 7 recovers the node's index; 0 to 19 add up to 190.
    for (int i = 0; i < 20; ++i) map.Insert(i * 7, &nodes[i]);
    int32_t cursor = 0;
    int32_t key = 0;
    int count = 0;
    long keySum = 0;
    while (RValue* node = map.Next(&cursor, &key)) {
        EXPECT_EQ(node, &nodes[key / 7]);
        keySum += key;
        ++count;
    }
    EXPECT_EQ(count, 20);
    EXPECT_EQ(keySum, 7L * 190);
    int32_t nthKey = -1;
    EXPECT_NE(SlotMap_GetNth(&map, 19, &nthKey), nullptr);
    EXPECT_EQ(SlotMap_GetNth(&map, 20, &nthKey), nullptr);
    EXPECT_EQ(SlotMap_GetNth(&map, -1, &nthKey), nullptr);
}

}  // namespace PropertyMap_test

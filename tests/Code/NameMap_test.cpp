/*
 * Tests the map from names to integers and the Murmur3 hash, through growth, hash collisions and
 * walks over the entries. The map keeps the caller's pointers as keys: an insert replaces only on
 * the same pointer, while a lookup compares text and returns the earliest of equal names. The
 * strings must therefore outlive the map's use of them and stay where they are, which is why the
 * tests build their name lists in full before inserting.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Code/Hash_String.h"
#include "Code/NameMap.h"

namespace NameMap_test {

namespace {

struct NameMapFixture : ::testing::Test {
    NameMap map{};
    void SetUp() override { NameMap_Init(&map, 128); }
    void TearDown() override { NameMap_Free(&map); }
};

// Two different names with the same 31-bit hash, found by search.
std::pair<std::string, std::string> CollidingNames()
{
    std::unordered_map<int32_t, std::string> seen;
    for (int i = 0;; ++i) {
        std::string name = "var_" + std::to_string(i);
        // emplace leaves an existing entry alone, so on a clash the iterator gives the earlier
        // name. With 31 bits of hash, a clash can be expected after some tens of thousands of
        // names.
        auto [it, added] = seen.emplace(NameMap_Hash(name.c_str()), name);
        if (!added) return {it->second, name};
    }
}

} // namespace

TEST(MurmurHash3, KnownVectors)
{
    // The third argument is the seed, which alone changes the hash of empty input. The lengths 4,
    // 13 and 43 leave 0, 1 and 3 bytes after the last whole 4-byte block, so the tail handling is
    // covered too.
    EXPECT_EQ(Hash_Murmur3("", 0, 0), 0u);
    EXPECT_EQ(Hash_Murmur3("", 0, 1), 0x514E28B7u);
    EXPECT_EQ(Hash_Murmur3("test", 4, 0), 0xBA6BD213u);
    EXPECT_EQ(Hash_Murmur3("Hello, world!", 13, 0), 0xC0363E43u);
    EXPECT_EQ(Hash_Murmur3("The quick brown fox jumps over the lazy dog", 43, 0), 0x2E4FF723u);
}

// Reserving grows once, keeping what the map holds (an equal text under a
// second pointer still found after the first); the names then fit without
// another growth. A map big enough already is left alone.
TEST_F(NameMapFixture, ReserveGrowsOnceAndKeepsWhatItHolds)
{
    const auto [a, b] = CollidingNames();
    // A copy has its own buffer, which gives equal text under a different pointer.
    const std::string again = a;
    NameMap_Insert(&map, a.c_str(), 1);
    NameMap_Insert(&map, b.c_str(), 2);
    NameMap_Insert(&map, again.c_str(), 3);
    // 50 is below the limit of 76 for 128 entries, so nothing changes.
    NameMap_Reserve(&map, 50);
    EXPECT_EQ(map.capacity, 128);
    NameMap_Reserve(&map, 1000);
    // The limit is about six tenths of the capacity: 1024 entries would allow only 614 names, 2048
    // allow 1228.
    EXPECT_EQ(map.capacity, 2048);
    EXPECT_GE(map.growLimit, 1000);
    EXPECT_EQ(map.count, 3);
    EXPECT_EQ(NameMap_Find(&map, a.c_str()), 1);
    EXPECT_EQ(NameMap_Find(&map, b.c_str()), 2);
    std::vector<std::string> names;
    // Filled before the first insert, because a growing vector moves its strings and would leave
    // the map with dangling keys.
    for (int i = 0; i < 997; ++i) names.push_back("reserved" + std::to_string(i));
    for (int i = 0; i < 997; ++i) NameMap_Insert(&map, names[i].c_str(), 10 + i);
    EXPECT_EQ(map.capacity, 2048);
    for (int i = 0; i < 997; ++i) ASSERT_EQ(NameMap_Find(&map, names[i].c_str()), 10 + i) << names[i];
    EXPECT_EQ(NameMap_Find(&map, again.c_str()), 1);
}

TEST_F(NameMapFixture, GrowsOnTheInsertAfterTheCountPassesTheLimit)
{
    EXPECT_EQ(map.growLimit, 76);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("name" + std::to_string(i));
    // The limit is tested before an insert adds its entry. The 77th insert finds a count of 76,
    // which is not past 76, so the map ends one above its limit without growing.
    for (int i = 0; i < 77; ++i) NameMap_Insert(&map, names[i].c_str(), i);
    EXPECT_EQ(map.capacity, 128);
    NameMap_Insert(&map, names[77].c_str(), 77);  // count is 77 here
    EXPECT_EQ(map.capacity, 256);
    EXPECT_EQ(map.growLimit, 153);
    for (int i = 78; i < 154; ++i) NameMap_Insert(&map, names[i].c_str(), i);
    EXPECT_EQ(map.capacity, 256);
    NameMap_Insert(&map, names[154].c_str(), 154);  // count is 154, past 153
    EXPECT_EQ(map.capacity, 512);
    EXPECT_EQ(map.count, 155);
    for (int i = 0; i < 155; ++i) EXPECT_EQ(NameMap_Find(&map, names[i].c_str()), i) << names[i];
    EXPECT_EQ(NameMap_Find(&map, "absent"), -1);
}

TEST_F(NameMapFixture, NamesSharingAHashAreToldApartByText)
{
    auto [first, second] = CollidingNames();
    ASSERT_EQ(NameMap_Hash(first.c_str()), NameMap_Hash(second.c_str()));
    NameMap_Insert(&map, first.c_str(), 7);
    // Only the first name is in the map, so a match on the hash alone would wrongly return 7.
    EXPECT_EQ(NameMap_Find(&map, second.c_str()), -1);
    EXPECT_EQ(NameMap_FindText(&map, second.c_str()), -1);
    NameMap_Insert(&map, second.c_str(), 9);
    EXPECT_EQ(NameMap_Find(&map, first.c_str()), 7);
    EXPECT_EQ(NameMap_Find(&map, second.c_str()), 9);
}

TEST_F(NameMapFixture, KeysAreComparedByPointerOnInsert)
{
    std::string a = "x";
    std::string b = "x";
    NameMap_Insert(&map, a.c_str(), 1);
    NameMap_Insert(&map, a.c_str(), 2);  // same pointer: replaced
    EXPECT_EQ(map.count, 1);
    NameMap_Insert(&map, b.c_str(), 3);  // equal text, other pointer: second entry
    EXPECT_EQ(map.count, 2);
    // 2 is the replaced value of the first entry; the later entry with equal text holds 3 and is
    // not reached.
    EXPECT_EQ(NameMap_FindText(&map, "x"), 2);
}

TEST_F(NameMapFixture, EntryAtWalksOccupiedEntriesInPositionOrder)
{
    const char* names[] = {"alpha", "beta", "gamma"};
    for (int i = 0; i < 3; ++i) NameMap_Insert(&map, names[i], i);
    int seenMask = 0;
    for (int n = 0; n < 3; ++n) {
        const char* key = nullptr;
        const NameMapEntry* e = NameMap_EntryAt(&map, n, &key);
        ASSERT_NE(e, nullptr);
        // Compares pointers, not text: the walk must hand back the very key that was inserted.
        EXPECT_EQ(key, names[e->value]);
        seenMask |= 1 << e->value;
    }
    // 7 is 1 + 2 + 4; three steps can only set all three bits if no entry comes twice.
    EXPECT_EQ(seenMask, 7);
    EXPECT_EQ(NameMap_EntryAt(&map, 3, nullptr), nullptr);
    EXPECT_EQ(NameMap_EntryAt(&map, -1, nullptr), nullptr);
}

}  // namespace NameMap_test

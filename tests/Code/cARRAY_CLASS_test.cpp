#include <gtest/gtest.h>

#include <cstdint>

#include "Code/cARRAY_CLASS.h"

namespace cARRAY_CLASS_test {

namespace {

int s_items[64];

void* Item(int i)
{
    return &s_items[i];
}

} // namespace

// Add fills the first null position below `used` wherever it came from
// (cleared by SetAt, left between SetAt positions, or cleared by a shrink),
// else appends and grows by the step.
TEST(PointerArray, AddReusesTheFirstHoleElseAppends)
{
    cARRAY_CLASS a;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Add(Item(i)), i);
    EXPECT_EQ(a.used, 20);
    EXPECT_EQ(a.capacity, 24);
    a.SetAt(12, nullptr);
    a.SetAt(5, nullptr);
    EXPECT_EQ(a.Add(Item(30)), 5);
    EXPECT_EQ(a.Add(Item(31)), 12);
    EXPECT_EQ(a.Add(Item(32)), 20);
    EXPECT_EQ(a.GetAt(5), Item(30));
    // A position set past `used` leaves null positions behind it.
    a.SetAt(23, Item(33));
    EXPECT_EQ(a.used, 24);
    EXPECT_EQ(a.Add(Item(34)), 21);
    EXPECT_EQ(a.Add(Item(35)), 22);
    EXPECT_EQ(a.Add(Item(36)), 24);
    EXPECT_EQ(a.capacity, 32);
    // Adding null takes a position but leaves it free for the next Add.
    a.SetAt(3, nullptr);
    EXPECT_EQ(a.Add(nullptr), 3);
    EXPECT_EQ(a.Add(Item(37)), 3);
    a.SetLength(0);
}

// The capacity is what the last resize asked for, whatever room the data
// has: positions at or beyond it are ignored, and positions a shrink cut
// off come back null when the array grows again.
TEST(PointerArray, ResizesKeepContentsAndClearNewPositions)
{
    cARRAY_CLASS a;
    a.SetLength(10);
    EXPECT_EQ(a.capacity, 10);
    EXPECT_EQ(a.used, 0);
    for (int i = 0; i < 10; ++i) a.SetAt(i, Item(i));
    a.SetAt(10, Item(10));
    EXPECT_EQ(a.GetAt(10), nullptr);
    EXPECT_EQ(a.used, 10);
    a.SetLength(4);
    EXPECT_EQ(a.used, 4);
    EXPECT_EQ(a.GetAt(4), nullptr);
    a.SetLength(40);
    EXPECT_EQ(a.capacity, 40);
    EXPECT_EQ(a.GetAt(3), Item(3));
    for (int i = 4; i < 40; ++i) EXPECT_EQ(a.GetAt(i), nullptr) << i;
    EXPECT_EQ(a.Add(Item(50)), 4);
    // A shrink below a freed position: the next Add still finds the hole.
    a.SetAt(1, nullptr);
    a.SetLength(3);
    EXPECT_EQ(a.Add(Item(51)), 1);
    EXPECT_EQ(a.Add(Item(52)), 3);
    EXPECT_EQ(a.capacity, 3 + a.growStep);
    a.SetLength(0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.GetAt(0), nullptr);
    EXPECT_EQ(a.Add(Item(53)), 0);
    a.SetLength(0);
}

} // namespace cARRAY_CLASS_test

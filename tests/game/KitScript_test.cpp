// The script form's array writes into a value the code owns: the array is
// made in that value (not in a copy of it) and grows to the index written.
#include <gtest/gtest.h>

#include "kit/Script.h"

namespace KitScript_test {

namespace {

using namespace kit;

TEST(KitScript, ElementsWrittenIntoAnOwnedValueGrowItsArray)
{
    Val list;
    EXPECT_FALSE(IsArray(list));
    SetElement(list, 2, 8);
    EXPECT_TRUE(IsArray(list)) << "the write made the array in place";
    EXPECT_FALSE(IsArray(ElementOf(list, 2)));
    SetElement(list, 0, "first");
    EXPECT_EQ(Num(ElementOf(list, 2)), 8);
    EXPECT_EQ(Text(ElementOf(list, 0)), "first");
    EXPECT_TRUE(IsNumber(ElementOf(list, 1))) << "the gap is filled";

    SetElement(list, 2, 20);
    EXPECT_EQ(Num(ElementOf(list, 2)), 20);
}

} // namespace

} // namespace KitScript_test

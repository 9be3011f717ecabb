/*
 * Checks a text buffer that is filled by formatted and plain appends and keeps its length and
 * capacity beside the text. A format that does not fit makes the block grow and is run again, so
 * the tests compare long and repeated output with text built separately. The tests release the
 * block themselves with Free.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Platform/StringBuilder.h"

namespace StringBuilder_test {

namespace {
// Gives AppendV a real va_list, as a caller with its own variable arguments would.
void AppendVia(StringBuilder& b, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    b.AppendV(format, args);
    va_end(args);
}
} // namespace

TEST(StringBuilder, AppendFGrowsAndRetriesUntilTheWholeTextFits)
{
    StringBuilder b{};
    std::string big(5000, 'q');
    b.AppendF("<%s>", big.c_str());
    EXPECT_EQ(std::string(b.text), "<" + big + ">");
    // 5000 characters plus the two brackets; the capacity must be larger still, to hold the
    // terminator.
    EXPECT_EQ(b.length, 5002);
    EXPECT_LT(b.length, b.capacity);
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

TEST(StringBuilder, FirstFormatReservesAtLeastSixteen)
{
    StringBuilder b{};
    b.AppendF("%d", 7);
    EXPECT_EQ(b.capacity, 24); // 16 * 3 / 2
    EXPECT_STREQ(b.text, "7");
    b.Free();
}

TEST(StringBuilder, MixedAppendsBuildOneText)
{
    StringBuilder b{};
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        b.AppendF("%i: %s - 0x%0X\r\n", i, "frame", 0xABCDu + unsigned(i));
        char line[64];
        std::snprintf(line, sizeof line, "%i: %s - 0x%0X\r\n", i, "frame", 0xABCDu + unsigned(i));
        expected += line;
        // A null text adds nothing, so expected gets no counterpart for it.
        b.Append(nullptr);
        b.Append("|");
        expected += "|";
    }
    AppendVia(b, "%s%c", "end", '!');
    expected += "end!";
    EXPECT_EQ(std::string(b.text), expected);
    EXPECT_EQ(b.length, int(expected.size()));
    b.Free();
}

TEST(StringBuilder, EmptyFormatLeavesAnEmptyTerminatedText)
{
    StringBuilder b{};
    b.AppendF("%s", "");
    ASSERT_NE(b.text, nullptr);
    EXPECT_STREQ(b.text, "");
    EXPECT_EQ(b.length, 0);
    b.Free();
}

}  // namespace StringBuilder_test

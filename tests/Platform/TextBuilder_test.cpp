/*
 * Checks a text buffer whose appends go through a shared growth rule, with the terminator counted
 * in the room asked for. A block is replaced when length plus need reaches the capacity, and the
 * new size is half again the larger of the old capacity and that sum. The rule is tested through
 * the builder and then directly with plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"
#include "Platform/TextBuilder.h"

namespace TextBuilder_test {

TEST(TextBuilder, FirstAppendMakesBlockOfHalfAgainTheNeed)
{
    TextBuilder b{};
    b.Append("hello");
    EXPECT_EQ(b.capacity, 9); // 6 bytes asked for, 6 * 3 / 2
    EXPECT_EQ(b.length, 5);
    EXPECT_STREQ(b.text, "hello");
    EXPECT_NE(MemoryManager_FindPage(b.text), nullptr); // a small block comes from a pool
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

TEST(TextBuilder, GrowsToHalfAgainWhatIsNeededWhenThatIsLarger)
{
    TextBuilder b{};
    // The fields are filled by hand to start from a known capacity of 10. The block comes from
    // MM_Alloc because Append and Free will release it, and the copied 6 bytes include the
    // terminator.
    b.text = static_cast<char*>(MM_Alloc(10, true));
    std::memcpy(b.text, "abcde", 6);
    b.capacity = 10;
    b.length = 5;
    std::string hundred(100, 'x');
    b.Append(hundred.c_str());
    EXPECT_EQ(b.capacity, 159); // (5 + 101) * 3 / 2
    EXPECT_EQ(b.length, 105);
    EXPECT_EQ(std::string(b.text), "abcde" + hundred);
    b.Free();
}

TEST(TextBuilder, AppendsFitInPlaceAndKeepEarlierText)
{
    TextBuilder b{};
    b.Append("ab");         // capacity 4
    b.Append(nullptr);      // nothing
    b.Append("");           // needs 1, fits
    // Length 2 plus need 2 equals the capacity of 4, and reaching it already counts as too small,
    // so the capacity becomes 4 * 3 / 2 = 6.
    b.Append("c");          // needs 2, 1 left: grows to 6
    EXPECT_EQ(b.capacity, 6);
    EXPECT_STREQ(b.text, "abc");
    std::string expected = "abc";
    for (int i = 0; i < 200; ++i) {
        b.AppendInt(i - 100);
        expected += std::to_string(i - 100);
    }
    EXPECT_EQ(b.text, expected);
    EXPECT_EQ(b.length, int32_t(expected.size()));
    EXPECT_LT(b.length, b.capacity);
    b.Free();
}

TEST(TextBuilder, AppendIntCoversTheWholeRange)
{
    TextBuilder b{};
    // The smallest value has no positive counterpart in int64_t, so negating it before printing
    // the digits would overflow.
    b.AppendInt(INT64_MIN);
    b.Append(" ");
    b.AppendInt(0);
    b.Append(" ");
    b.AppendInt(INT64_MAX);
    EXPECT_STREQ(b.text, "-9223372036854775808 0 9223372036854775807");
    b.Free();
}

TEST(TextBuilder, ReserveReturnsTheEndAndKeepsTheTerminator)
{
    TextBuilder b{};
    char* end = b.Reserve(3);
    EXPECT_EQ(end, b.text);
    EXPECT_EQ(b.capacity, 4);
    EXPECT_EQ(b.text[0], '\0');
    // Reserve makes room without changing the length, so the end stays where it was.
    EXPECT_EQ(b.Reserve(3), end); // still fits: no new block
    b.Free();
    b.Free(); // freeing twice is harmless
}

// Integer division rounds down: a need of 1 gives 3 / 2 = 1. In the last case 110 * 3 / 2 = 165
// beats 100 * 3 / 2 = 150.
TEST(TextGrowth, Rule)
{
    struct Case {
        int32_t capacity, length, n, expected;
    } cases[] = {
        {0, 0, 6, 9},      // from nothing: n * 3 / 2
        {0, 0, 1, 1},
        {10, 5, 4, 10},    // exactly fits: no growth
        {10, 5, 5, 15},    // one short: capacity * 3 / 2
        {10, 5, 101, 159}, // (length + n) * 3 / 2 is larger
        {100, 90, 20, 165},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextGrowth_NewCapacity(c.capacity, c.length, c.n), c.expected)
            << c.capacity << " " << c.length << " " << c.n;
}

}  // namespace TextBuilder_test

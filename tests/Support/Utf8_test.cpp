#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Support/Utf8.h"

namespace Utf8_test {

TEST(Utf8, EncodeAndDecodeRoundTripOneToThreeBytes)
{
    struct Case {
        uint32_t codePoint;
        const char* bytes;
    };
    const Case cases[] = {
        {0x41, "A"}, {0x7F, "\x7F"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"}, {0xFFFF, "\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoint);
        char buffer[8] = {};
        char* out = buffer;
        Utf8_Encode(&out, c.codePoint);
        EXPECT_STREQ(buffer, c.bytes);
        EXPECT_EQ(out - buffer, (long)std::strlen(c.bytes));

        const char* in = buffer;
        EXPECT_EQ(Utf8_Decode(&in), c.codePoint);
        EXPECT_EQ(in, out);
    }
    // A four-byte lead is read as a three-byte form, kept to 16 bits: the
    // lead's bits shift out entirely.
    const char* four = "\xF0\x9F\x98\x80";
    const char* start = four;
    EXPECT_EQ(Utf8_Decode(&four), (0x1F << 6) | 0x18);
    EXPECT_EQ(four, start + 3);
}

TEST(Utf8, DecodingStopsAtTheTerminator)
{
    const char* empty = "";
    const char* cursor = empty;
    EXPECT_EQ(Utf8_Decode(&cursor), 0);
    EXPECT_EQ(cursor, empty + 1);

    // A lead byte whose continuation bytes are missing: the exact-size heap
    // block lets the address sanitizer catch a read past the terminator.
    std::unique_ptr<char[]> cut(new char[3]{'a', '\xE2', '\0'});
    EXPECT_EQ(Utf8_Length(cut.get()), 2);
    char* p = cut.get() + 1;
    Utf8_Decode(&p);
    EXPECT_EQ(p, cut.get() + 2);
    EXPECT_EQ(Utf8_CompareN(cut.get(), cut.get(), 5), 0);
    EXPECT_EQ(Utf8_Find(cut.get(), "zz"), nullptr);
}

TEST(Utf8, LengthCountsCharacters)
{
    EXPECT_EQ(Utf8_Length("\xC3\xA9\xE2\x82\xAC"), 2);
    EXPECT_EQ(Utf8_Length("abc"), 3);
    EXPECT_EQ(Utf8_Length(""), 0);
    // Runs of one-byte characters (the lowest and highest among them too)
    // between longer ones.
    EXPECT_EQ(Utf8_Length("a\xC3\xA9" "bc\xE2\x82\xAC" "d\x01\x7F\xC3\xA9"), 9);
}

TEST(Utf8, Comparisons)
{
    EXPECT_LT(Utf8_CompareNoCase("ABC", "abd"), 0);
    EXPECT_EQ(Utf8_CompareNoCase("abc", "ABC"), 0);
    // The difference is of the characters as they are, not lower-cased.
    EXPECT_EQ(Utf8_CompareNoCase("Ab", "aC"), 'b' - 'C');
    EXPECT_EQ(Utf8_CompareNoCase("ab", "abc"), -'c');
    EXPECT_EQ(Utf8_CompareNoCase("\xC3\xA9", "e"), 0xE9 - 'e');

    EXPECT_EQ(Utf8_CompareN("abcx", "abcy", 3), 0);
    EXPECT_EQ(Utf8_CompareN("abcx", "abcy", 4), 'x' - 'y');
    EXPECT_EQ(Utf8_CompareN("abc", "xyz", 0), 0);
    EXPECT_EQ(Utf8_CompareN("ab", "ab", 10), 0);
    EXPECT_EQ(Utf8_CompareN("ab", "abc", 10), -'c');
    EXPECT_EQ(Utf8_CompareN("\xE2\x82\xAC", "\xE2\x82\xAD", 1), -1);
}

TEST(Utf8, FindReturnsTheFirstMatchingPosition)
{
    const char* text = "h\xC3\xA9llo ll";
    EXPECT_EQ(Utf8_Find(text, "ll"), text + 3);
    EXPECT_EQ(Utf8_Find(text, "\xC3\xA9"), text + 1);
    EXPECT_EQ(Utf8_Find(text, ""), text);
    EXPECT_EQ(Utf8_Find(text, "llo llx"), nullptr);
    EXPECT_EQ(Utf8_Find("", ""), nullptr);
    EXPECT_EQ(Utf8_Find("", "a"), nullptr);
    char writable[] = "abcabc";
    char* found = Utf8_Find(writable, "ca");
    EXPECT_EQ(found, writable + 2);
}

}  // namespace Utf8_test

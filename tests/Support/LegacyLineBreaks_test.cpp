#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Support/LegacyLineBreaks.h"

namespace LegacyLineBreaks_test {

namespace {
struct Case {
    const char* in;
    const char* out;
    int count;
};

void Check(const Case& c, bool newer)
{
    // An exact-size block, so a read or write past the terminator is caught
    // by the address sanitizer.
    size_t size = std::strlen(c.in) + 1;
    std::unique_ptr<char[]> buf(new char[size]);
    std::memcpy(buf.get(), c.in, size);
    int n = String_HashToNewline(buf.get(), newer);
    EXPECT_EQ(std::string(buf.get()), c.out) << c.in;
    EXPECT_EQ(n, c.count) << c.in;
}
} // namespace

TEST(LegacyLineBreaks, OlderGamesTurnHashIntoLineBreak)
{
    const Case cases[] = {
        {"hello#world", "hello\rworld", 11},
        {"a\\#b", "a#b", 3},                      // escaped hash
        {"\\##", "#\r", 2},                       // escape then a real break
        {"a\\b", "a\\b", 3},                      // a lone backslash stays
        {"#", "\r", 1},
        {"", "", 0},
        {"caf\xC3\xA9#\xE2\x82\xAC", "caf\xC3\xA9\r\xE2\x82\xAC", 6},
        // Characters cut short by the end of the text are copied, never
        // read past the terminator.
        {"ab\xE2\x82", "ab\xE2\x82", 4},
        {"x\xC3", "x\xC3", 2},
    };
    for (const Case& c : cases) Check(c, false);
    EXPECT_EQ(String_HashToNewline(nullptr, false), 0);
}

TEST(LegacyLineBreaks, NewerGamesKeepTheTextAndCountCharacters)
{
    const Case cases[] = {
        {"hello#world", "hello#world", 11},
        {"a\\#b", "a\\#b", 4},
        {"\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC", 2}, // two- and three-byte characters
        {"z\xE2", "z\xE2", 2},
    };
    for (const Case& c : cases) Check(c, true);
    EXPECT_EQ(String_HashToNewline(nullptr, true), 0);
}

}  // namespace LegacyLineBreaks_test

#include <gtest/gtest.h>

#include <string>

#include "Support/LegacyLineBreaks.h"

namespace {
struct Case {
    const char* in;
    const char* out;
    int count;
};

void Check(const Case& c, bool newer)
{
    std::string buf(c.in);
    buf.push_back('\0');
    buf.append("GUARD"); // bytes after the terminator must stay untouched
    int n = String_HashToNewline(buf.data(), newer);
    EXPECT_EQ(std::string(buf.c_str()), c.out) << c.in;
    EXPECT_EQ(n, c.count) << c.in;
    EXPECT_EQ(buf.substr(buf.size() - 5), "GUARD") << c.in;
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

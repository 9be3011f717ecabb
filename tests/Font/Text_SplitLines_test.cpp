// Line splitting: the script's "#" breaks (on a copy of the text), CR and LF
// pairs, and the wrapping rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Font/CFontBR.h"
#include "Font/Text.h"

namespace Text_SplitLines_test {

namespace {

// A font whose characters 32 to 126 all advance 10 pixels.
class TextSplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static uint8_t boxes[95][4];
        for (auto& b : boxes) b[0] = 0, b[1] = 0, b[2] = 10, b[3] = 12;
        m_font.InitBuiltin(boxes, 32, 126, -1, 256, 128);
        Archive_SetNewerFormat(false);
    }
    void TearDown() override { Archive_SetNewerFormat(false); }

    std::vector<std::string> Lines(const std::string& text, int32_t width = -1)
    {
        TStringList list;
        Text_SplitLinesWith(&m_font, text.c_str(), width, &list);
        std::vector<std::string> out;
        for (const uint16_t* line : list.lines) {
            std::string s;
            for (const uint16_t* p = line; *p; ++p) s += char(*p);
            out.push_back(s);
        }
        return out;
    }

    CFontBR m_font;
};

using L = std::vector<std::string>;

TEST_F(TextSplitTest, BreaksWithoutWrapping)
{
    const struct {
        const char* text;
        L lines;
    } cases[] = {
        {"a#b", {"a", "b"}},
        {"a\\#b", {"a#b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\n\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"ab\n", {"ab"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.text;
}

TEST_F(TextSplitTest, TheScriptsStringIsNotChanged)
{
    char text[] = "a#b\\#c";
    TStringList list;
    Text_SplitLinesWith(&m_font, text, -1, &list);
    EXPECT_EQ(list.lines.size(), 2u);
    EXPECT_STREQ(text, "a#b\\#c");
}

TEST_F(TextSplitTest, NewerGamesKeepTheHash)
{
    Archive_SetNewerFormat(true);
    EXPECT_EQ(Lines("a#b"), L{"a#b"});
}

TEST_F(TextSplitTest, WrapsAtSpacesAndKeepsLongWordsWhole)
{
    const struct {
        const char* text;
        int32_t width;
        L lines;
    } cases[] = {
        // "abc" + space + "d" is 50 > 45: one word a line.
        {"abc def", 45, {"abc", "def"}},
        // The second space leads the next line (drawn, not measured).
        {"abc  def", 45, {"abc", " def"}},
        // A word wider than the width stays whole on its line.
        {"abcdefgh ij", 25, {"abcdefgh", "ij"}},
        // Narrower than the first character: nothing at all.
        {"abc def", 5, {}},
        // Exactly the width fits.
        {"abcd", 40, {"abcd"}},
        // CR still breaks; LF is an ordinary character.
        {"ab#cd", 100, {"ab", "cd"}},
        {"a b", 1000, {"a b"}},
        // Lines of spaces only give no line.
        {"     ", 20, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

TEST_F(TextSplitTest, WidthOfTenMillionMeansNoWrapping)
{
    EXPECT_EQ(Lines("abc def", 10000000), L{"abc def"});
}

TEST_F(TextSplitTest, NullTextLeavesTheListAlone)
{
    TStringList list;
    Text_SplitLinesWith(&m_font, "x", -1, &list);
    Text_SplitLinesWith(&m_font, nullptr, -1, &list);
    EXPECT_EQ(list.lines.size(), 1u);
}

} // namespace

}  // namespace Text_SplitLines_test

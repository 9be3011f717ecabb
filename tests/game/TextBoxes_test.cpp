// The English texts measured with the fonts that draw them, against the
// boxes they are drawn in: a tutorial line wraps in the story box into no
// more lines than the box is sized for, a tooltip stays on one line of the
// screen and a help row ends before the key cap beside it.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace TextBoxes_test {

namespace {

using namespace varnholt;

class TextBoxes : public vg::CVarnholtGame {
protected:
    static std::string Entry(int table, int k) { return kit::Text(kit::ObjGet(obj_texts, table, k).v); }
    static double Call(const char* builtin, std::initializer_list<kit::Val> args)
    {
        return vg::CallBuiltinAs(nullptr, builtin, std::vector<kit::Val>(args));
    }
    static void Font(int font) { vg::CallBuiltin("draw_set_font", {double(font)}); }
};

TEST_F(TextBoxes, EnglishTextsFitWhereTheyAreDrawn)
{
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(3);
    ASSERT_EQ(GlobalReal("language"), 0);

    // The story box: 1370 wide with margins of 20; it grows by the lines
    // that the text's width over the line's width gives, and the text is
    // wrapped at words with the line spacing of the font's height + 5.
    Font(font_dialog);
    constexpr double line = 1370 - 2 * 20;
    for (int k = 0; k <= 20; ++k) {
        const std::string text = Entry(var::tutorial, k);
        SCOPED_TRACE("tutorial[" + std::to_string(k) + "]: " + text);
        const double height = Call("string_height", {kit::Val(text)});
        const double sized = std::ceil(Call("string_width", {kit::Val(text)}) / line);
        // n lines stand (n - 1) spacings and one font height high.
        const double wrapped = (Call("string_height_ext", {kit::Val(text), height + 5, line}) + 5) / (height + 5);
        EXPECT_LE(std::round(wrapped), sized) << "the wrapped text runs out of its box";
        EXPECT_LE(sized, 2) << "a tutorial step says one thing in at most two lines";
    }

    // Tooltips: one line in the description font, below 900 wide so that
    // the box keeps its place at the bottom of the screen.
    Font(font_description);
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 18, 19, 20}) {
        const std::string text = Entry(var::description, k);
        EXPECT_LT(Call("string_width", {kit::Val(text)}), 900) << "description[" << k << "]: " << text;
    }
    for (int k = 0; k <= 21; ++k) {
        const std::string text = Entry(var::gui, k);
        EXPECT_LT(Call("string_width", {kit::Val(text)}), 900) << "gui[" << k << "]: " << text;
    }

    // Help rows: from the margin at 70 (or back from 1850) to the key caps,
    // which begin 480 from either edge.
    Font(font_dialog);
    for (int k : {0, 2, 5, 6, 7, 8, 11, 12, 13}) {
        const std::string text = Entry(var::help, k);
        EXPECT_LT(Call("string_width", {kit::Val(text)}), 480 - 70 - 10) << "help[" << k << "]: " << text;
    }
}

} // namespace

} // namespace TextBoxes_test

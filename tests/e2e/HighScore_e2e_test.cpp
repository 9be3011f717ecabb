// draw_highscore as a game uses it: the table drawn into a surface steps a
// tenth of the box per entry and ends every score at the right edge.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/OverlayFontImage.h"

namespace HighScore_e2e_test {

using namespace archive;

namespace {

constexpr double kWhite = 16777215;
constexpr int kRight = 190;

TEST(HighScoreGameRun, TableRowsStepNinePixelsAndScoresEndAtTheRightEdge)
{
    // Every score ends in "0": 70 and nine zeros.
    const uint8_t* zero = g_OverlayFontBoxes['0' - 32];
    int top = -1;
    for (int y = 0; y < zero[3] && top < 0; ++y)
        for (int x = 0; x < zero[2]; ++x)
            if (OverlayFont_TexelSet(zero[0] + x, zero[1] + y)) top = y;
    ASSERT_GE(top, 0);

    CBuiltinCalls c;
    c.Call("highscore_clear", 0).Drop();
    c.Num(70).Text("Ann").Call("highscore_add", 2).Drop();
    c.Nums({200, 110}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(kWhite).Call("draw_set_colour", 1).Drop();
    c.Nums({0, 0, kRight, 95}).Call("draw_highscore", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    c.Num(1).Call("highscore_value", 1).Print();
    c.Num(2).Call("highscore_name", 1).Print();
    for (int k = 0; k < 10; ++k)
        for (int x = 0; x < zero[2]; ++x)
            c.Nums({0, double(kRight - zero[2] + x), double(9 * k + top)}).Call("surface_getpixel", 3).Print();

    HeaderDesc hd;
    hd.majorVersion = 2;
    hd.windowWidth = 64;
    hd.windowHeight = 48;
    const CGameRun::Result r = c.Run(hd);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("\n<nobody>\n"), std::string::npos) << r.output;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_EQ(v.size(), 1 + 10u * zero[2]) << r.output << r.debugOutput;
    EXPECT_EQ(v[0], 70);
    for (int k = 0; k < 10; ++k)
        for (int x = 0; x < zero[2]; ++x) {
            // The row above reaches down into this one: its glyph rows 9 further.
            const bool ink = OverlayFont_TexelSet(zero[0] + x, zero[1] + top) ||
                             (k > 0 && top + 9 < zero[3] && OverlayFont_TexelSet(zero[0] + x, zero[1] + top + 9));
            EXPECT_EQ(v[1 + size_t(k) * zero[2] + x], ink ? kWhite : 0) << "row " << k << " x " << x;
        }
}

} // namespace

}  // namespace HighScore_e2e_test

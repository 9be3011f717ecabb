// A game's creation code draws "Hg" into surfaces with the default font and
// with a font file it adds, then prints pixels it reads back: glyph pixels
// inside the first glyph, none just past the measured width.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/OverlayFontImage.h"

namespace Font_e2e_test {

using namespace archive;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kWhite = 16777215;

// Draws "Hg" in white on black into a new 64 x 40 surface and prints its
// width, then the pixels of row y from x 0 to 63.
void DrawRow(CBuiltinCalls& c, int surface, int y)
{
    c.Nums({64, 40}).Call("surface_create", 2).Drop();
    c.Num(surface).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(kWhite).Call("draw_set_colour", 1).Drop();
    c.Text("Hg").Num(0).Num(0).Call("draw_text", 3).Drop();
    c.Call("surface_reset_target", 0).Drop();
    c.Text("Hg").Call("string_width", 1).Print();
    for (int x = 0; x < 64; ++x) c.Nums({double(surface), double(x), double(y)}).Call("surface_getpixel", 3).Print();
}

} // namespace

TEST(FontGameRun, HgDrawsGlyphPixelsInsideAndNonePastItsWidth)
{
    ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << "fonts-dejavu-core is missing";
    // A row of the default font's "H" that has texels set.
    const uint8_t* h = g_OverlayFontBoxes['H' - 32];
    int row = -1;
    for (int y = 0; y < h[3] && row < 0; ++y)
        for (int x = 0; x < h[2]; ++x)
            if (OverlayFont_TexelSet(h[0] + x, h[1] + y)) row = y;
    ASSERT_GE(row, 0);

    CBuiltinCalls c;
    DrawRow(c, 0, row);
    c.Nums({20, 0, 0, 32, 127}).Text("DejaVuSans.ttf").Call("font_add", 6).Call("draw_set_font", 1).Drop();
    DrawRow(c, 1, 18);

    HeaderDesc hd;
    hd.majorVersion = 2;
    hd.windowWidth = 64;
    hd.windowHeight = 48;
    CGameRun run;
    std::filesystem::copy_file(kDejaVu, run.Dir() / "DejaVuSans.ttf");
    const CGameRun::Result r = run.Run(c.Game(hd), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_EQ(v.size(), 130u) << r.output << r.debugOutput;
    for (int pass = 0; pass < 2; ++pass) {
        const double* p = v.data() + pass * 65;
        const int width = int(p[0]);
        const int firstAdvance = pass == 0 ? h[2] : width / 2;
        ASSERT_GT(width, 0) << "pass " << pass << r.debugOutput;
        ASSERT_LT(width + 1, 64) << "pass " << pass;
        int lit = 0;
        for (int x = 0; x < firstAdvance; ++x) lit += p[1 + x] == kWhite;
        EXPECT_GT(lit, 0) << "no glyph pixel inside the first glyph, pass " << pass;
        for (int x = width + 1; x < 64; ++x) EXPECT_EQ(p[1 + x], 0) << "x " << x << ", pass " << pass;
        if (pass == 0) {
            for (int x = 0; x < h[2]; ++x)
                EXPECT_EQ(p[1 + x], OverlayFont_TexelSet(h[0] + x, h[1] + row) ? kWhite : 0) << "x " << x;
        }
    }
}

}  // namespace Font_e2e_test

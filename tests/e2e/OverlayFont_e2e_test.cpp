// The default font's fixed glyphs as a game draws them: each one, read back
// from a surface, shows exactly its box of the font image.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/OverlayFontImage.h"

namespace OverlayFont_e2e_test {

using namespace archive;

namespace {

// All 24 colour bits are set, so one comparison checks the three channels of a pixel.
constexpr double kWhite = 16777215;

// The first row of a glyph box with ink.
int InkedRow(const uint8_t* b)
{
    for (int y = 0; y < b[3]; ++y)
        for (int x = 0; x < b[2]; ++x)
            if (OverlayFont_TexelSet(b[0] + x, b[1] + y)) return y;
    // A box without ink gives -1, which the test rejects before it uses the row as a y coordinate.
    return -1;
}

TEST(OverlayFontGameRun, FixedGlyphsDrawTheirOwnBoxes)
{
    const char glyphs[] = {'!', '#', '%', 'P', '`', '0', 'A', 'a'};
    CBuiltinCalls c;
    int surface = 0;
    for (const char g : glyphs) {
        // Entries start at character 32, so '!' (33) is entry 1 and 'A' (65) is entry 33. A box
        // holds left, top, width and height.
        const uint8_t* b = g_OverlayFontBoxes[g - 32];
        const int row = InkedRow(b);
        ASSERT_GE(row, 0) << g;
        c.Nums({32, 20}).Call("surface_create", 2).Drop();
        // One surface is made per glyph and none is freed, so the ids must run 0, 1, 2 in step
        // with this counter.
        c.Num(surface).Call("surface_set_target", 1).Drop();
        c.Num(0).Call("draw_clear", 1).Drop();
        c.Num(kWhite).Call("draw_set_colour", 1).Drop();
        c.Text(std::string(1, g)).Num(0).Num(0).Call("draw_text", 3).Drop();
        c.Call("surface_reset_target", 0).Drop();
        c.Text(std::string(1, g)).Call("string_width", 1).Print();
        for (int x = 0; x < 16; ++x)
            c.Nums({double(surface), double(x), double(row)}).Call("surface_getpixel", 3).Print();
        ++surface;
    }

    HeaderDesc hd;
    hd.majorVersion = 2;
    hd.windowWidth = 64;
    hd.windowHeight = 48;
    const CGameRun::Result r = c.Run(hd);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    // Each glyph prints its width and then 16 pixels, so 8 glyphs give 136 numbers and '%', at
    // index 2, starts at 34.
    ASSERT_EQ(v.size(), std::size(glyphs) * 17) << r.output << r.debugOutput;
    for (size_t i = 0; i < std::size(glyphs); ++i) {
        const char g = glyphs[i];
        const uint8_t* b = g_OverlayFontBoxes[g - 32];
        const int row = InkedRow(b);
        const double* p = v.data() + i * 17;
        EXPECT_EQ(p[0], b[2]) << g;
        for (int x = 0; x < 16; ++x) {
            // Past the box width the cleared 0 is expected; without the width check the lookup
            // would read texels outside this glyph's box.
            const bool ink = x < b[2] && OverlayFont_TexelSet(b[0] + x, b[1] + row);
            EXPECT_EQ(p[1 + x], ink ? kWhite : 0) << g << " x " << x;
        }
    }
}

} // namespace

}  // namespace OverlayFont_e2e_test

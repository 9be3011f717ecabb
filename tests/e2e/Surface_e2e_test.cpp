// A game's creation code fills a surface from a buffer, draws it scaled and
// in part onto the screen, prints pixels it reads back and saves both the
// screen and the surface; the test decodes both PNGs from the save area.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics_API/ImageCodec.h"

namespace Surface_e2e_test {

using namespace archive;

namespace {

constexpr double kRed = 4294901760.0;   // 0xFFFF0000
constexpr double kBlue = 4278190335.0;  // 0xFF0000FF

} // namespace

TEST(SurfaceGameRun, ASurfaceFilledFromABufferIsDrawnReadBackAndSaved)
{
    CBuiltinCalls s;
    // Surface 0 of 8 × 4 and buffer 0 of its 128 bytes: rows 0-1 red, 2-3 blue.
    s.Nums({8, 4}).Call("surface_create", 2).Drop();
    s.Nums({128, 0, 1}).Call("buffer_create", 3).Drop();
    for (int i = 0; i < 32; ++i) s.Nums({0, double(i * 4), 5, i < 16 ? kRed : kBlue}).Call("buffer_poke", 4).Drop();
    s.Nums({0, 0, 0, 0, 0}).Call("buffer_set_surface", 5).Drop();
    // The surface at twice its size, and its blue half at (20, 0).
    s.Nums({0, 0, 0, 2, 2, 0, 16777215, 1}).Call("draw_surface_ext", 8).Drop();
    s.Nums({0, 0, 2, 8, 2, 20, 0}).Call("draw_surface_part", 7).Drop();
    s.Nums({0, 0, 0}).Call("surface_getpixel_ext", 3).Print();
    s.Nums({0, 7, 3}).Call("surface_getpixel_ext", 3).Print();
    s.Text("shot.png").Call("screen_save", 1).Drop();
    s.Text("surface.png").Num(0).Call("surface_save", 2).Drop();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;  // keeps the save area until the end of the test
    const CGameRun::Result r = run.Run(s.Game(h), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("4278190335\n4294901760\n"), std::string::npos) << r.output;

    const DecodedImage surface = FindSavedPng(r.saveArea, "surface.png");
    ASSERT_EQ(surface.width, 8);
    ASSERT_EQ(surface.height, 4);
    EXPECT_EQ(surface.pixels[0], uint32_t(kRed));
    EXPECT_EQ(surface.pixels[3 * 8 + 7], uint32_t(kBlue));

    const DecodedImage shot = FindSavedPng(r.saveArea, "shot.png");
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 64 + x)]; };
    EXPECT_EQ(at(0, 0), uint32_t(kRed));
    EXPECT_EQ(at(15, 3), uint32_t(kRed));
    EXPECT_EQ(at(0, 4), uint32_t(kBlue));
    EXPECT_EQ(at(15, 7), uint32_t(kBlue));
    EXPECT_EQ(at(16, 0), 0xFF000000u);
    EXPECT_EQ(at(20, 0), uint32_t(kBlue)) << "the part";
    EXPECT_EQ(at(27, 1), uint32_t(kBlue));
    EXPECT_EQ(at(28, 0), 0xFF000000u);
    EXPECT_EQ(at(20, 2), 0xFF000000u);
    for (uint32_t p : shot.pixels) ASSERT_EQ(p >> 24, 0xFFu) << "every pixel of a screen shot is opaque";
}

// Nine nested targets: the ninth is refused with a one-line message, not a
// script error report, and the creation code goes on.
TEST(SurfaceGameRun, ANinthNestedTargetPrintsTheStackFullMessageAndTheGameGoesOn)
{
    CBuiltinCalls s;
    for (int i = 0; i < 9; ++i) s.Nums({8, 8}).Call("surface_create", 2).Drop();
    for (int i = 0; i < 9; ++i) s.Num(i).Call("surface_set_target", 1).Print();
    for (int i = 0; i < 8; ++i) s.Call("surface_reset_target", 0).Drop();
    s.Text("after the full stack").Print();
    s.Call("surface_reset_target", 0).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    const CGameRun::Result r = run.Run(s.Game(h), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("1\n1\n1\n1\n1\n1\n1\n1\n"
                            "ERROR!!! :: surface stack is full - ensure surface_reset_target() is called for each "
                            "surface_set_target().\n"
                            "0\nafter the full stack\n0\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("ERROR in"), std::string::npos) << r.output;
}

}  // namespace Surface_e2e_test

// A game's creation code draws into a surface and prints pixels it reads
// back: a filled rectangle covers both of its end columns and rows, and the
// draw alpha blends it over what lies below.
#include "e2e/BuiltinCalls.h"

#include "archive/ArchiveRooms.h"

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Draw_e2e_test {

using namespace archive;

namespace {

} // namespace

TEST(DrawGameRun, HalfAlphaRectangleReadsBackFromASurface)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(255).Call("draw_set_colour", 1).Drop();
    c.Num(0.5).Call("draw_set_alpha", 1).Drop();
    c.Nums({10, 10, 12, 12, 0}).Call("draw_rectangle", 5).Drop();
    c.Num(1).Call("draw_set_alpha", 1).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const int probes[][2] = {{12, 12}, {10, 10}, {13, 13}, {9, 9}, {13, 10}, {10, 13}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    c.Call("draw_get_alpha", 0).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    const CGameRun::Result r = c.Run(h);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_GE(v.size(), 7u) << r.output;
    const size_t at = v.size() - 7;
    // Half of full red over black; the blend may round either way.
    EXPECT_GE(v[at], 127) << r.output;
    EXPECT_LE(v[at], 128) << r.output;
    EXPECT_EQ(v[at + 1], v[at]) << "the near corner is covered";
    EXPECT_EQ(v[at + 2], 0) << "the far side ends at 12";
    EXPECT_EQ(v[at + 3], 0);
    EXPECT_EQ(v[at + 4], 0) << "column 13";
    EXPECT_EQ(v[at + 5], 0) << "row 13";
    EXPECT_EQ(v[at + 6], 1);
}

// A point, a line and an outlined rectangle drawn into a surface light the
// pixels they name and none beside them.
TEST(DrawGameRun, PointsLinesAndOutlinesReadBackOnTheirPixels)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(0xFFFFFF).Call("draw_set_colour", 1).Drop();
    c.Nums({2, 2}).Call("draw_point", 2).Drop();
    c.Nums({5, 2, 10, 2}).Call("draw_line", 4).Drop();
    c.Nums({4, 4, 10, 8, 1}).Call("draw_rectangle", 5).Drop();
    c.Call("surface_reset_target", 0).Drop();
    // Pixel, and whether it is lit.
    const struct {
        int x, y;
        bool lit;
    } probes[] = {{2, 2, true},  {3, 2, false}, {2, 3, false}, {5, 2, true},  {9, 2, true},   {5, 3, false},
                  {5, 1, false}, {4, 4, true},  {10, 4, true}, {10, 8, true}, {4, 8, true},   {7, 8, true},
                  {10, 6, true}, {11, 8, false}, {10, 9, false}, {7, 9, false}, {11, 6, false}, {7, 6, false},
                  {3, 4, false}, {4, 3, false}};
    for (const auto& p : probes) c.Nums({0, double(p.x), double(p.y)}).Call("surface_getpixel", 3).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    const CGameRun::Result r = c.Run(h);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    const size_t n = std::size(probes);
    ASSERT_GE(v.size(), n) << r.output;
    const size_t at = v.size() - n;
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(v[at + i], probes[i].lit ? 0xFFFFFF : 0) << "(" << probes[i].x << ", " << probes[i].y << ")";
}

// draw_path draws the path as a line: moved so that its first point lands
// on (x, y), or where its points lie when the absolute flag is set. Its
// points take no primitive offset (script-built vertices never do), so the
// line lies on the pixels up and left of the corners they name.
TEST(DrawGameRun, PathsDrawWhereTheyAreAsked)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(0xFFFFFF).Call("draw_set_colour", 1).Drop();
    c.Nums({0, 4, 6, 0}).Call("draw_path", 4).Drop();
    c.Nums({0, 4, 6, 1}).Call("draw_path", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const struct {
        int x, y;
        bool lit;
    } probes[] = {// relative: from (4, 6) to (24, 6)
                  {3, 5, true}, {14, 5, true}, {22, 5, true}, {2, 5, false}, {23, 5, false}, {14, 4, false},
                  {14, 6, false},
                  // absolute: from (2, 20) to (22, 20), (4, 6) ignored
                  {1, 19, true}, {20, 19, true}, {21, 19, false}, {0, 19, false}, {10, 20, false}, {5, 25, false}};
    for (const auto& p : probes) c.Nums({0, double(p.x), double(p.y)}).Call("surface_getpixel", 3).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const CGameRun::Result r = run.Run(
        c.Game(h, {},
               [](CArchiveWriter& w) {
                   WritePaths(w, {PathDesc{.name = "across", .points = {{2, 20}, {22, 20}}}});
               }),
        30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    const size_t n = std::size(probes);
    ASSERT_GE(v.size(), n) << r.output;
    const size_t at = v.size() - n;
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(v[at + i], probes[i].lit ? 0xFFFFFF : 0) << "(" << probes[i].x << ", " << probes[i].y << ")";
}

}  // namespace Draw_e2e_test

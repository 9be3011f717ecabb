// A game's creation code draws into a surface and prints pixels it reads
// back: a filled rectangle covers both of its end columns and rows, and the
// draw alpha blends it over what lies below.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace archive;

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
    std::istringstream lines(r.output);
    std::vector<double> v;
    for (std::string line; std::getline(lines, line);) {
        char* end = nullptr;
        const double d = std::strtod(line.c_str(), &end);
        if (!line.empty() && end && *end == '\0') v.push_back(d);
    }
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

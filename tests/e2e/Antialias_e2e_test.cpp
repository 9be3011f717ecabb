// A game that asks for antialiasing with display_reset draws a triangle
// straight into the back buffer: from the next frame on, the pixels its
// slanted edge crosses read back as shades between the triangle and the
// room; without antialiasing every pixel is one or the other.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace Antialias_e2e_test {

namespace {

constexpr uint32_t kCreate = 0, kStep = 3, kDraw = 8;

archive::CArchiveWriter TriangleGame(int samples)
{
    CEventGame g;
    CBuiltinCalls& create = g.On(kCreate, 0);
    create.Num(0).Call("application_surface_enable", 1).Drop();
    create.Nums({double(samples), 0}).Call("display_reset", 2).Drop();
    CBuiltinCalls& draw = g.On(kDraw, 0);
    draw.Num(0xFFFFFF).Call("draw_set_colour", 1).Drop();
    draw.Nums({0, 0, 64, 0, 0, 37, 0}).Call("draw_triangle", 7).Drop();
    // The edge crosses row 10 near x 46.7 and row 20 near x 29.4.
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Text("probe").Print();
    for (int x = 43; x <= 50; ++x) step.Nums({double(x), 10}).Call("draw_getpixel", 2).Print();
    for (int x = 26; x <= 33; ++x) step.Nums({double(x), 20}).Call("draw_getpixel", 2).Print();
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
    archive::HeaderDesc h;
    h.windowWidth = 64;
    h.windowHeight = 48;
    g.room.width = 64;
    g.room.height = 48;
    g.room.colour = 0;
    return g.Game(h);
}

// The 16 pixels of the last probe.
std::vector<long> LastProbe(const std::string& log)
{
    std::vector<long> last, current;
    std::istringstream in(log);
    bool inProbe = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "probe") {
            if (current.size() == 16) last = current;
            current.clear();
            inProbe = true;
        } else if (inProbe && !line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            current.push_back(std::stol(line));
        }
    }
    if (current.size() == 16) last = current;
    return last;
}

TEST(AntialiasE2E, DisplayResetWithSamplesBlendsTheEdgesOfWhatIsDrawn)
{
    CPlaybackFile input;
    for (int i = 0; i < 4; ++i) input.Frame();
    input.Frame().KeyDown(27);
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        CGameRun run;
        ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
        const CGameRun::Result r = run.Run(TriangleGame(samples), 30, "-playback input.dat");
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        const std::vector<long> p = LastProbe(r.output);
        ASSERT_EQ(p.size(), 16u) << r.output;
        int white = 0, between = 0;
        for (long c : p) {
            if (c == 0xFFFFFF)
                ++white;
            else if (c != 0)
                ++between;
        }
        EXPECT_GE(white, 4) << r.output;
        if (samples == 0)
            EXPECT_EQ(between, 0) << r.output;
        else
            EXPECT_GE(between, 2) << "one shaded pixel on each row" << r.output;
    }
}

} // namespace

}  // namespace Antialias_e2e_test

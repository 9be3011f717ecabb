// The debug overlay as a game sees it: drawn over the finished frame when a
// script turns it on, and the frame-rate summary written at shutdown.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace DebugOverlay_e2e_test {

namespace {

constexpr uint32_t kCreate = 0, kStep = 3;

// Each step prints the pixel at (255, 15), on the second tick of the timing
// bars (a quarter of the 1024-pixel window across; the tick's line lies a
// hair left of x = 256, so it lights the column before), which the overlay
// draws whatever a frame's timing (a bar's place and length follow the
// machine's speed, and the first tick, at x = 0, lights no column of the
// window), from the frame drawn before; Escape ends the game.
archive::CArchiveWriter OverlayGame(bool overlay)
{
    CEventGame g;
    g.On(kCreate, 0).Num(overlay ? 1 : 0).Call("show_debug_overlay", 1).Drop();
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Nums({255, 15}).Call("draw_getpixel", 2).Print();
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
    return g.Game({});
}

// The numbers the steps printed, in order.
std::vector<std::string> Probes(const std::string& log)
{
    std::vector<std::string> out;
    std::istringstream in(log.substr(std::min(log.find("Entering main loop."), log.size())));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) out.push_back(line);
    return out;
}

TEST(DebugOverlayE2E, TheOverlayDrawsOverTheFrameOnlyWhenTurnedOn)
{
    CPlaybackFile input;
    for (int i = 0; i < 4; ++i) input.Frame();
    input.Frame().KeyDown(27);
    std::string pixels[2];
    for (int on = 0; on < 2; ++on) {
        CGameRun run;
        ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
        const CGameRun::Result r = run.Run(OverlayGame(on == 1), 30, "-playback input.dat");
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        pixels[on] = r.output;
        // A short run never reaches the statistics: the summary, once on the
        // output console, shows their start values.
        const std::string dashes(63, '-');
        const std::string summary = dashes + "\nminFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + dashes + "\n";
        const size_t at = r.output.find(summary);
        EXPECT_NE(at, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("minFPS", at + summary.size()), std::string::npos) << r.output;
        EXPECT_EQ(r.debugOutput.find("minFPS"), std::string::npos) << r.debugOutput;
    }
    // Without the overlay the probe sees the room's background from the
    // second step on; with it, it sees the overlay drawn over the frame before.
    const std::vector<std::string> off = Probes(pixels[0]), on = Probes(pixels[1]);
    ASSERT_GE(off.size(), 3u) << pixels[0];
    ASSERT_EQ(on.size(), off.size()) << pixels[1];
    for (size_t i = 1; i < off.size(); ++i) {
        EXPECT_EQ(off[i], off[1]) << pixels[0];
        EXPECT_NE(on[i], off[1]) << i << pixels[1];
    }
}

} // namespace

}  // namespace DebugOverlay_e2e_test

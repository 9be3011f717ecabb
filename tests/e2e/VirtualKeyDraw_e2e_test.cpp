// A shown virtual key is drawn over the game's frame; a hidden one is not.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace VirtualKeyDraw_e2e_test {

namespace {

// Each run builds a game whose Create event adds a virtual key and then shows or hides it, plays
// scripted input into it, and checks the pixel that every step prints from inside the key's
// rectangle.
constexpr uint32_t kCreate = 0, kStep = 3;

archive::CArchiveWriter KeyGame(bool shown)
{
    CEventGame g;
    CBuiltinCalls& create = g.On(kCreate, 0);
    // The key spans x 20 to 60 and y 30 to 70, so the step's probe at (40, 50) hits its middle.
    // The index returned stays on the stack as the argument of the show or hide call.
    create.Nums({20, 30, 40, 40, 65}).Call("virtual_key_add", 5);
    create.Call(shown ? "virtual_key_show" : "virtual_key_hide", 1).Drop();
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Nums({40, 50}).Call("draw_getpixel", 2).Print();
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
    return g.Game({});
}

std::vector<std::string> Probes(const std::string& log)
{
    std::vector<std::string> out;
    // If the marker is absent, find gives npos; min clamps that to the log's size, so substr
    // yields an empty string instead of throwing.
    std::istringstream in(log.substr(std::min(log.find("Entering main loop."), log.size())));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) out.push_back(line);
    return out;
}

TEST(VirtualKeyDrawE2E, AShownKeyIsAWhiteQuadOverTheFrame)
{
    CPlaybackFile input;
    for (int i = 0; i < 3; ++i) input.Frame();
    // Three idle frames come first, so several probes are printed before key 27 ends the game.
    input.Frame().KeyDown(27);
    for (bool shown : {false, true}) {
        CGameRun run;
        ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
        const CGameRun::Result r = run.Run(KeyGame(shown), 30, "-playback input.dat");
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        const std::vector<std::string> p = Probes(r.output);
        ASSERT_GE(p.size(), 3u) << r.output;
        // From the second step on the probe reads the frame drawn before.
        for (size_t i = 1; i < p.size(); ++i) {
            if (shown)
                EXPECT_EQ(p[i], "16777215") << r.output;
            else
                EXPECT_NE(p[i], "16777215") << r.output;
        }
    }
}

} // namespace

}  // namespace VirtualKeyDraw_e2e_test

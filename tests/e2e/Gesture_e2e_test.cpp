// Touches on pointer device 0 from an input record file become gesture
// events that a newer-format game's instance receives in their global form.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace Gesture_e2e_test {

namespace {

constexpr uint32_t kStep = 3, kGesture = 13;
constexpr uint32_t kGlobalTap = 64, kGlobalDoubleTap = 65, kGlobalDragStart = 66;

TEST(GestureE2E, PlayedBackTouchesTapThenDrag)
{
    CEventGame g;
    CBuiltinCalls& tap = g.On(kGesture, kGlobalTap);
    tap.Num(64).Print();
    tap.Num(0.25).Call("gesture_double_tap_time", 1).Drop();
    tap.Call("gesture_get_double_tap_time", 0).Print();
    g.On(kGesture, kGlobalDoubleTap).Num(65).Print();
    g.On(kGesture, kGlobalDragStart).Num(66).Print();
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");

    CPlaybackFile input;
    input.Frame();
    input.Frame().ButtonDown(1); // one frame down: a tap when it lifts
    input.Frame().ButtonUp(1);
    for (int k = 0; k < 40; ++k) input.Frame(); // well past the double-tap time
    input.Frame().ButtonDown(1);
    for (int k = 0; k < 20; ++k) input.Frame(); // held past the drag time
    input.Frame().ButtonUp(1);
    input.Frame().KeyDown(27);
    CGameRun run;
    ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
    const CGameRun::Result r = run.Run(g.Game({.majorVersion = 2}), 30, "-playback input.dat");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    const size_t loop = r.output.find("Entering main loop.\n");
    ASSERT_NE(loop, std::string::npos) << r.output;
    EXPECT_EQ(MainLoopOutput(r.output), "64\n0.25\n66\n") << r.output;
}

} // namespace

}  // namespace Gesture_e2e_test

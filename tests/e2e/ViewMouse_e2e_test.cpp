// Games that ask where the pointer is in the room through their views: the
// older format maps through each view's rectangle, the newer one through the
// camera of the view, however a script moved, sized or turned it. The pointer
// is played back from a file; the run prints what the scripts saw.
#include <gtest/gtest.h>

#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

namespace ViewMouse_e2e_test {

using namespace archive;

namespace {

// Prints the pointer through view `a`, through view `b`, through the views
// under it, and through a view that shows nothing; the setters are called
// and do nothing.
void PrintPointer(CBuiltinCalls& c, const char* mark, int a, int b)
{
    c.Text(mark).Print();
    for (int view : {a, b}) {
        c.Num(view).Call("window_view_mouse_get_x", 1).Print();
        c.Num(view).Call("window_view_mouse_get_y", 1).Print();
    }
    c.Call("window_views_mouse_get_x", 0).Print();
    c.Call("window_views_mouse_get_y", 0).Print();
    c.Num(5).Call("window_view_mouse_get_x", 1).Print();
    c.Nums({0, 10, 10}).Call("window_view_mouse_set", 3).Drop();
    c.Nums({10, 10}).Call("window_views_mouse_set", 2).Drop();
}

// The pointer at `first` for three frames, then at `second`; alarm 0 (frame
// 2) and alarm 1 (frame 6) print it, and alarm 1 ends the game. The alarms
// are set at the end of the game's Create event.
CGameRun::Result Play(CEventGame& game, CBuiltinCalls& create, uint32_t major, int a, int b,
                      std::pair<int, int> first, std::pair<int, int> second)
{
    create.Nums({0, 2}).Call("alarm_set", 2).Drop();
    create.Nums({1, 6}).Call("alarm_set", 2).Drop();
    PrintPointer(game.On(2, 0), "first", a, b);
    CBuiltinCalls& later = game.On(2, 1);
    PrintPointer(later, "second", a, b);
    later.Call("game_end", 0).Drop();
    game.room.flags = 1;
    CPlaybackFile input;
    for (int k = 0; k < 3; ++k) input.Frame().MoveTo(first.first, first.second);
    for (int k = 0; k < 10; ++k) input.Frame().MoveTo(second.first, second.second);
    HeaderDesc h;
    h.majorVersion = major;
    h.windowWidth = 640;
    h.windowHeight = 480;
    CGameRun run;
    EXPECT_TRUE(input.Write((run.Dir() / "input.dat").string()));
    return run.Run(game.Game(h), 30, "-playback input.dat");
}

} // namespace

// View 0 shows the room rectangle (100, 50, 320 x 240) in a 640 x 480 port:
// the window point (64, 48) is room (132, 74) and (320, 240) is (260, 170).
// View 1 is not visible, so nothing maps through it.
TEST(ViewMouseGameRun, OlderFormatMapsThroughTheViewRectangle)
{
    CEventGame game;
    game.room.views[0] =
        RoomViewDesc{.visible = true, .viewX = 100, .viewY = 50, .viewW = 320, .viewH = 240, .portW = 640, .portH = 480};
    const CGameRun::Result r = Play(game, game.On(0, 0), 1, 0, 1, {64, 48}, {320, 240});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("first\n132\n74\n0\n0\n132\n74\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("second\n260\n170\n0\n0\n260\n170\n0\n"), std::string::npos) << r.output;
}

// View 0 shows the whole room in the whole window; view 1's port is the
// window's top-left quarter, and its camera is moved to (200, 100), sized
// 160 x 120 and turned by 90 degrees (centre (280, 160)). Through that
// camera the port's point (32, 24), at -0.8, -0.8 of the port, lands at
// room (280 + 0.8 x 60, 160 - 0.8 x 80) = (328, 96): outside the camera's
// rectangle, yet view 1 is the view under the pointer because its port
// holds the point. (480, 360) lies outside port 1: the views under it
// give view 0's identity mapping, while view 1 alone still maps it, to
// (280 - 2 x 60, 160 + 2 x 80) = (160, 320).
TEST(ViewMouseGameRun, NewerFormatMapsThroughTheViewsCamera)
{
    CEventGame game;
    game.room.views[0] = RoomViewDesc{.visible = true, .viewW = 640, .viewH = 480, .portW = 640, .portH = 480};
    game.room.views[1] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
    CBuiltinCalls& create = game.On(0, 0);
    auto camera = [&create]() -> void { create.Num(1).Call("view_get_camera", 1); };
    create.Nums({200, 100});
    camera();
    create.Call("camera_set_view_pos", 3).Drop();
    create.Nums({160, 120});
    camera();
    create.Call("camera_set_view_size", 3).Drop();
    create.Num(90);
    camera();
    create.Call("camera_set_view_angle", 2).Drop();
    const CGameRun::Result r = Play(game, create, 2, 1, 0, {32, 24}, {480, 360});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("first\n328\n96\n32\n24\n328\n96\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("second\n160\n320\n480\n360\n480\n360\n0\n"), std::string::npos) << r.output;
}

}  // namespace ViewMouse_e2e_test

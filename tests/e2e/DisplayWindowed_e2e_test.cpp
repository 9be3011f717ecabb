// The display and window builtins whose answers differ in a window: the
// screen's size, the window's handle, caption and settings, read by a game
// running on a virtual screen of its own.
#include "e2e/BuiltinCalls.h"
#include "e2e/WindowedRun.h"

namespace DisplayWindowed_e2e_test {

using namespace archive;

TEST(DisplayWindowedRun, ScreenAndWindowAnswersInAWindow)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CBuiltinCalls k;
    auto show = [&k](const std::string& name, const std::vector<double>& args = {}) {
        k.Nums(args);
        k.Call(name, uint16_t(args.size()));
        k.Print();
    };
    k.Text("@mark").Print();
    show("display_get_width");
    show("display_get_height");
    k.Call("window_handle", 0).Call("is_ptr", 1).Print();
    k.Call("window_device", 0).Call("typeof", 1).Print();
    k.Text("Windowed camp").Call("window_set_caption", 1).Print();
    show("window_get_caption");
    k.Text("Camp title").Call("set_application_title", 1).Print();
    show("window_get_caption");
    show("window_get_fullscreen");
    show("window_get_visible");
    show("window_set_cursor", {0});
    show("window_get_cursor");
    show("window_set_colour", {255});
    show("window_get_colour");
    show("display_test_all", {640, 480, 60, 32});
    k.Text("@mark").Print();
    k.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    const std::string output = WindowedRun(run, k.Game(h), 30, 1024, 768).output;
    const size_t from = output.find("@mark\n"), to = output.rfind("@mark\n");
    ASSERT_NE(from, std::string::npos) << output;
    ASSERT_NE(from, to) << output;
    EXPECT_EQ(output.substr(from + 6, to - from - 6),
              "1024\n768\n1\nptr\n0\nWindowed camp\nundefined\nCamp title\n0\n1\n0\n0\n0\n255\n0\n");
}

} // namespace DisplayWindowed_e2e_test

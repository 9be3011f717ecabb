// The GUI layer over a room whose view port is smaller than the screen: a
// fullscreen game keeps its back buffer at the screen's size while the room
// asks for a render size of its port (half the screen each way). Its Draw
// GUI event, with a fixed GUI size of the whole screen, fills a white band
// at the top left; the band must reach the screen where the GUI puts it,
// frame after frame.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/WindowedRun.h"

#include <string>

#include "Graphics_API/ImageCodec.h"

namespace GuiPass_e2e_test {

using namespace archive;

namespace {

// The room's colour, grey (0x00BBGGRR), and as the screen shows it.
constexpr uint32_t kRoomColour = 0x808080u;

struct Screen {
    int width, height;
};

// A screen-sized GUI over a room of half the screen, the port over the
// whole room. The band covers GUI (0, 0)-(w / 4, h / 36). The game saves
// the screen in its Draw GUI event and ends after ten steps, so the
// picture is that of its last frame.
CArchiveWriter HalfPortGame(Screen s)
{
    CEventGame game;
    game.room.width = s.width / 2;
    game.room.height = s.height / 2;
    game.room.colour = kRoomColour;
    game.room.flags = 1;  // views
    game.room.views[0] = RoomViewDesc{.visible = true,
                                      .viewW = s.width / 2,
                                      .viewH = s.height / 2,
                                      .portW = s.width / 2,
                                      .portH = s.height / 2};
    game.On(0, 0)
        .Nums({0, 10})
        .Call("alarm_set", 2)
        .Drop()
        .Nums({double(s.width), double(s.height)})
        .Call("display_set_gui_size", 2)
        .Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Num(0xFFFFFF).Call("draw_set_colour", 1).Drop();
    gui.Nums({0, 0, double(s.width / 4), double(s.height / 36), 0}).Call("draw_rectangle", 5).Drop();
    // Saved only in the last frames (the alarm at 3 or less), each over
    // the one before: a whole screen written out in all ten frames cost
    // most of the run and showed nothing more.
    gui.Num(0).Call("alarm_get", 1).Num(3);
    gui.a.Set(2, vmasm::V, vmasm::V).BrFalse("not_yet");  // alarm[0] <= 3
    gui.Text("frame.png").Call("screen_save", 1).Drop();
    gui.a.Label("not_yet");
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = uint32_t(s.width);
    h.windowHeight = uint32_t(s.height);
    h.infoFlags = 1;  // fullscreen
    return game.Game(h);
}

void ExpectBandOverTheRoom(const CGameRun::Result& r, Screen s)
{
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const DecodedImage shot = FindSavedPng(r.saveArea, "frame.png");
    ASSERT_EQ(shot.width, s.width);
    ASSERT_EQ(shot.height, s.height);
    auto rgb = [&](int x, int y) { return shot.pixels[size_t(y) * size_t(s.width) + size_t(x)] & 0xFFFFFFu; };
    const int bandRight = s.width / 4, bandBottom = s.height / 36;
    for (auto [x, y] : {std::pair{1, 1}, {bandRight - 2, 1}, {1, bandBottom - 2}, {bandRight / 2, bandBottom / 2}})
        EXPECT_EQ(rgb(x, y), 0xFFFFFFu) << "band at (" << x << ", " << y << ")";
    for (auto [x, y] : {std::pair{bandRight + 4, 1}, {1, bandBottom + 4}, {s.width / 2, s.height / 2},
                        {s.width - 2, s.height - 2}})
        EXPECT_EQ(rgb(x, y), kRoomColour) << "room at (" << x << ", " << y << ")";
}

} // namespace

// Off-screen the screen is the runner's virtual 1920 × 1080.
TEST(GuiPassGameRun, AFixedGuiCoversTheScreenOverAPortSmallerThanIt)
{
    CGameRun run;
    const Screen s{1920, 1080};
    ExpectBandOverTheRoom(run.Run(HalfPortGame(s), 30), s);
}

TEST(GuiPassGameRun, AFixedGuiCoversTheScreenOverAPortSmallerThanItInAWindow)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    const Screen s{640, 360};
    ExpectBandOverTheRoom(WindowedRun(run, HalfPortGame(s), 60, s.width, s.height), s);
}

} // namespace GuiPass_e2e_test

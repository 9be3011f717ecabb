// A game that first looks at its application surface after several frames
// finds the last drawn room in it, whichever way it reaches the surface: by
// the application_surface variable, by the surface's number, by its name
// given as text, through a copy into a surface of its own, or saved to a
// file. Four frames draw a red sprite into the room before the fifth step
// reads the surface; every game runs in a window the size of its room (the
// surface is then copied one to one into the frame) and off-screen.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"
#include "e2e/WindowedRun.h"

#include <functional>
#include <string>
#include <vector>

#include "Graphics_API/ImageCodec.h"

namespace AppSurfaceRead_e2e_test {

using namespace archive;

namespace {

constexpr int kWidth = 160, kHeight = 120;
// The room's colour as the engine writes it (0x00BBGGRR), which is also how
// surface_getpixel answers a pixel.
constexpr uint32_t kRoomColour = 0x402010u;
constexpr uint32_t kRed = 0xFFFF0000u;
// A pixel inside the sprite, drawn at (40, 30), and one of the room.
constexpr double kSpriteX = 44, kSpriteY = 34, kRoomX = 100, kRoomY = 80;

struct Row {
    const char* what;
    // The fifth step's reads; each prints what it read.
    std::function<void(CBuiltinCalls&)> read;
    bool savesPng = false;
};

// surface_getpixel of the sprite's pixel and the room's pixel of the
// surface whose id the push puts on the stack.
void PrintPixels(CBuiltinCalls& c, const std::function<void(CBuiltinCalls&)>& pushSurface)
{
    c.Nums({kSpriteX, kSpriteY});
    pushSurface(c);
    c.Call("surface_getpixel", 3).Print();
    c.Nums({kRoomX, kRoomY});
    pushSurface(c);
    c.Call("surface_getpixel", 3).Print();
}

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows{
        {"by variable", [](CBuiltinCalls& c) { PrintPixels(c, [](CBuiltinCalls& s) { s.Builtin("application_surface"); }); }},
        {"by number", [](CBuiltinCalls& c) { PrintPixels(c, [](CBuiltinCalls& s) { s.Num(0); }); }},
        {"by its name as text",
         [](CBuiltinCalls& c) {
             PrintPixels(c, [](CBuiltinCalls& s) {
                 s.Text("application_surface").Call("variable_global_get", 1);
             });
         }},
        // A new surface gets the next number, 1; the application surface,
        // made by the first draw, has 0.
        {"copied by number into a surface of the game's own",
         [](CBuiltinCalls& c) {
             c.Nums({kWidth, kHeight}).Call("surface_create", 2).Drop();
             c.Nums({1, 0, 0, 0}).Call("surface_copy", 4).Drop();
             PrintPixels(c, [](CBuiltinCalls& s) { s.Num(1); });
         }},
        {"saved by number",
         [](CBuiltinCalls& c) { c.Text("app.png").Num(0).Call("surface_save", 2).Drop(); },
         true},
    };
    return rows;
}

// One red sprite at (40, 30) in a room of the window's size; the alarm set
// at creation goes off in the fifth step, reads and ends the game.
CArchiveWriter Game(const Row& row)
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = kWidth;
    game.room.height = kHeight;
    game.room.colour = kRoomColour;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 40, .y = 30, .object = 0, .id = 100001}};
    game.On(0, 0).Nums({0, 5}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& alarm = game.On(2, 0);
    row.read(alarm);
    alarm.Call("game_end", 0).Drop();
    game.more = [](CArchiveWriter& w) { WriteOneColourSprite(w, "spr_red", kRed, 32, true); };
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = kWidth;
    h.windowHeight = kHeight;
    return game.Game(h);
}

void ExpectTheRoomRead(const Row& row, const CGameRun::Result& r)
{
    SCOPED_TRACE(row.what);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(r.output.find("ERROR!!!"), std::string::npos) << r.output;
    if (!row.savesPng) {
        EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{255, double(kRoomColour)})) << r.output;
        return;
    }
    const DecodedImage shot = FindSavedPng(r.saveArea, "app.png");
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    auto at = [&](double x, double y) { return shot.pixels[size_t(int(y) * kWidth + int(x))] & 0xFFFFFFu; };
    EXPECT_EQ(at(kSpriteX, kSpriteY), 0xFF0000u);
    EXPECT_EQ(at(kRoomX, kRoomY), 0x102040u);
}

} // namespace

TEST(AppSurfaceReadGameRun, TheSurfaceHoldsTheLastDrawnRoomInAWindow)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    for (const Row& row : Rows()) {
        CGameRun run;
        ExpectTheRoomRead(row, WindowedRun(run, Game(row), 60, 640, 480));
    }
}

TEST(AppSurfaceReadGameRun, TheSurfaceHoldsTheLastDrawnRoomOffScreen)
{
    for (const Row& row : Rows()) {
        CGameRun run;
        ExpectTheRoomRead(row, run.Run(Game(row), 30));
    }
}

}  // namespace AppSurfaceRead_e2e_test

// The application surface reaches the screen the same way in every frame:
// a game shrinks its application surface to half the window's height, so
// that the surface is shown with bars above and below it (keep aspect), and
// draws a sprite in its Draw GUI event over the surface. The screen saved
// in the tenth frame is checked off-screen and in a window, where the
// frame is drawn into the window's own back buffer.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"
#include "e2e/WindowedRun.h"

#include <filesystem>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace AppSurfacePresent_e2e_test {

using namespace archive;

namespace {

constexpr int kSize = 128;
// The room's colour, blue, as the engine writes it (0x00BBGGRR).
constexpr uint32_t kRoomColour = 0xFF0000u;
constexpr uint32_t kRed = 0xFFFF0000u;

struct Rgb {
    int r, g, b;
};

void ExpectNear(Rgb got, Rgb want, const std::string& what)
{
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

Rgb FromArgb(uint32_t c)
{
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

// The frame the run saved as "frame.png", after a clean end without a
// runtime error.
void ReadSavedFrame(const CGameRun::Result& r, DecodedImage& shot)
{
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(r.output.find("ERROR!!!"), std::string::npos) << r.output;
    shot = FindSavedPng(r.saveArea, "frame.png");
    ASSERT_EQ(shot.width, kSize);
    ASSERT_EQ(shot.height, kSize);
}

// The one sprite: 16 × 16 red on a 32 × 32 page.
void WriteRedSprite(CArchiveWriter& w)
{
    WriteOneColourSprite(w, "spr_red", kRed, 32, false);
}

// A 128 × 128 window keeping the surface's aspect. The instance at
// (16, 16) draws its 16 × 16 red sprite by default; its Step event resizes
// the application surface, named by its variable, to 128 × 64, which
// squeezes the room into half the height. The first step comes before the
// first draw, so the surface does not exist yet: the request waits for the
// draw that makes it. The Draw GUI event draws the sprite at GUI (64, 0)
// and saves the screen. The game ends after ten steps.
CArchiveWriter LetterboxGame()
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = game.room.height = kSize;
    game.room.colour = kRoomColour;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 16, .y = 16, .object = 0, .id = 100001}};
    game.On(0, 0).Nums({0, 10}).Call("alarm_set", 2).Drop();
    game.On(3, 0)
        .Nums({kSize, kSize / 2})
        .Text("application_surface")
        .Call("variable_global_get", 1)
        .Call("surface_resize", 3)
        .Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Nums({0, 0, 64, 0}).Call("draw_sprite", 4).Drop();
    gui.Text("frame.png").Call("screen_save", 1).Drop();
    game.more = WriteRedSprite;
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = kSize;
    h.infoFlags = 16; // keep aspect
    return game.Game(h);
}

// The surface fills rows 32-95; the rows above and below are the bars.
// The room sprite lands at (16, 40) squeezed to 16 × 8, the GUI sprite at
// (64, 32) full size, over the surface.
void ExpectLetterboxedInTheLastFrame(const CGameRun::Result& r)
{
    DecodedImage shot;
    ASSERT_NO_FATAL_FAILURE(ReadSavedFrame(r, shot));
    auto at = [&](int x, int y) { return FromArgb(shot.pixels[size_t(y * kSize + x)]); };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const Rgb bar = at(2, 2);
    EXPECT_FALSE(bar.b == 255 && bar.r == 0) << "the bars are not the room";
    for (int y : {0, 16, 31, 96, 127}) ExpectNear(at(100, y), bar, "bar, row " + std::to_string(y));
    for (int y : {32, 64, 95}) ExpectNear(at(110, y), blue, "surface, row " + std::to_string(y));
    ExpectNear(at(20, 40), red, "room sprite, top");
    ExpectNear(at(20, 47), red, "room sprite, bottom");
    ExpectNear(at(20, 49), blue, "below the squeezed room sprite");
    ExpectNear(at(64, 32), red, "GUI sprite, top left");
    ExpectNear(at(79, 47), red, "GUI sprite, bottom right");
    ExpectNear(at(70, 50), blue, "below the GUI sprite");
}

// A surface of the window's size covers the whole frame. The instance
// starts at (0, 16) and moves 8 pixels right a step; its Draw GUI event draws
// it where it is, straight into the frame, and saves the screen. The game
// ends after ten steps.
CArchiveWriter CoveringGame()
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = game.room.height = kSize;
    game.room.colour = kRoomColour;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 16, .object = 0, .id = 100001}};
    game.On(0, 0).Nums({0, 10}).Call("alarm_set", 2).Drop().Nums({0, 8}).Call("motion_set", 2).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Call("draw_self", 0).Drop();
    gui.Text("frame.png").Call("screen_save", 1).Drop();
    game.more = WriteRedSprite;
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = kSize;
    h.infoFlags = 16; // keep aspect, which the square surface fills
    return game.Game(h);
}

// Every pixel of the last frame is the surface's or the GUI's of that frame:
// the sprite's earlier places, drawn into the frame by the GUI, are gone,
// and the edges are the room's colour.
void ExpectCoveredInTheLastFrame(const CGameRun::Result& r)
{
    DecodedImage shot;
    ASSERT_NO_FATAL_FAILURE(ReadSavedFrame(r, shot));
    auto at = [&](int x, int y) { return FromArgb(shot.pixels[size_t(y * kSize + x)]); };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    int rightmostRed = -1;
    for (int x = 0; x < kSize; ++x)
        if (at(x, 20).r > 128 && at(x, 20).b < 128) rightmostRed = x;
    ASSERT_GT(rightmostRed, 40) << "the sprite moved right";
    const int left = rightmostRed - 15;
    ExpectNear(at(left, 20), red, "the sprite's left edge");
    for (int x = 0; x < left - 1; x += 3) ExpectNear(at(x, 20), blue, "an earlier place, x " + std::to_string(x));
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}, {kSize - 1, 64}})
        ExpectNear(at(x, y), blue, "edge (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

// A surface of the window's size with a still sprite in the room at (37, 21):
// nothing is drawn over the surface, the Draw GUI event only saves the
// screen. The game ends after ten steps.
CArchiveWriter StillSpriteGame()
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = game.room.height = kSize;
    game.room.colour = kRoomColour;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 37, .y = 21, .object = 0, .id = 100001}};
    game.On(0, 0).Nums({0, 10}).Call("alarm_set", 2).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    game.On(8, 64).Text("frame.png").Call("screen_save", 1).Drop();
    game.more = WriteRedSprite;
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = kSize;
    return game.Game(h);
}

// The surface reaches the frame pixel for pixel: the sprite's edges sit on
// the very rows and columns it was drawn on, upright, nothing shifted by a
// pixel or mirrored.
void ExpectStillSpriteInPlace(const CGameRun::Result& r)
{
    DecodedImage shot;
    ASSERT_NO_FATAL_FAILURE(ReadSavedFrame(r, shot));
    auto at = [&](int x, int y) { return FromArgb(shot.pixels[size_t(y * kSize + x)]); };
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    for (auto [x, y] : {std::pair{37, 21}, {52, 21}, {37, 36}, {52, 36}})
        ExpectNear(at(x, y), red, "sprite corner (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    for (auto [x, y] : {std::pair{36, 21}, {37, 20}, {53, 36}, {52, 37}, {37, kSize - 22}, {44, kSize - 30}})
        ExpectNear(at(x, y), blue, "room at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

} // namespace

TEST(AppSurfacePresentGameRun, ASurfaceOfTheFramesSizeReachesItPixelForPixel)
{
    CGameRun run;
    ExpectStillSpriteInPlace(run.Run(StillSpriteGame(), 30));
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun windowed;
    ExpectStillSpriteInPlace(WindowedRun(windowed, StillSpriteGame(), 60, 640, 480));
}

TEST(AppSurfacePresentGameRun, ASurfaceCoveringTheFrameLeavesNothingOfEarlierFrames)
{
    CGameRun run;
    ExpectCoveredInTheLastFrame(run.Run(CoveringGame(), 30));
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun windowed;
    ExpectCoveredInTheLastFrame(WindowedRun(windowed, CoveringGame(), 60, 640, 480));
}

TEST(AppSurfacePresentGameRun, TheLetterboxAndTheGuiHoldOffScreen)
{
    CGameRun run;
    ExpectLetterboxedInTheLastFrame(run.Run(LetterboxGame(), 30));
}

TEST(AppSurfacePresentGameRun, TheLetterboxAndTheGuiHoldInAWindow)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    ExpectLetterboxedInTheLastFrame(WindowedRun(run, LetterboxGame(), 60, 640, 480));
}

}  // namespace AppSurfacePresent_e2e_test

// Blending holds in every frame, not only the first: a game draws a sprite
// with transparent and half-transparent rows into the room and again in its
// Draw GUI event, reads the application surface and saves the screen each
// frame, and ends itself after ten steps. What the last frame shows is
// checked, headless and in a window.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/WindowedRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace AppSurfaceBlend_e2e_test {

using namespace archive;

namespace {

constexpr int kSize = 128;
// The room's colour, blue, as the engine writes it (0x00BBGGRR).
constexpr uint32_t kRoomColour = 0xFF0000u;
// The sprite: 16 × 16, its top eight rows fully transparent green, its
// bottom eight rows red at alpha 128.
constexpr uint32_t kClearGreen = 0x0000FF00u, kHalfRed = 0x80FF0000u;

struct Rgb {
    int r, g, b;
};

// Red at alpha 128 over the room's blue.
constexpr Rgb kMixed{128, 0, 127};
constexpr Rgb kBlue{0, 0, 255};

void ExpectNear(Rgb got, Rgb want, const char* what)
{
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

Rgb FromEngine(double colour)
{
    const uint32_t c = uint32_t(colour);
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

Rgb FromArgb(uint32_t c)
{
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

// The instance stands at (16, 16) and draws its sprite by default; the Draw
// GUI event draws it at (64, 16), prints the application surface's pixels
// in the instance's transparent and half-transparent rows, and saves the
// screen. The application surface is surface 0: the game makes no other.
CArchiveWriter BlendGame(uint32_t major)
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = game.room.height = kSize;
    game.room.colour = kRoomColour;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 16, .y = 16, .object = 0, .id = 100001}};
    game.On(0, 0).Nums({0, 10}).Call("alarm_set", 2).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Nums({0, 0, 64, 16}).Call("draw_sprite", 4).Drop();
    gui.Nums({0, 24, 20}).Call("surface_getpixel", 3).Print();
    gui.Nums({0, 24, 28}).Call("surface_getpixel", 3).Print();
    gui.Text("frame.png").Call("screen_save", 1).Drop();
    const bool newer = major >= 2;
    game.more = [newer](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0}});
        std::vector<uint32_t> page(32 * 32, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) page[size_t(y) * 32 + size_t(x)] = y < 8 ? kClearGreen : kHalfRed;
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(32, 32, page)}}, newer);
        SpriteDesc sprite;
        sprite.name = "spr_halves";
        sprite.width = sprite.height = 16;
        sprite.bboxRight = sprite.bboxBottom = 15;
        sprite.frames = items;
        WriteSprites(w, {sprite}, newer);
    };
    HeaderDesc h;
    h.majorVersion = major;
    h.windowWidth = h.windowHeight = kSize;
    return game.Game(h);
}

// After ten steps the transparent rows show the room and the
// half-transparent ones its mix with red, in the application surface and
// on the screen, for the room's sprite and the GUI's alike.
void ExpectBlendedInTheLastFrame(const CGameRun::Result& r)
{
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> printed = PrintedNumbers(r.output);
    ASSERT_GE(printed.size(), 10u) << "two pixels a frame for at least five frames\n" << r.output;
    ExpectNear(FromEngine(printed[printed.size() - 2]), kBlue, "surface, transparent row");
    ExpectNear(FromEngine(printed[printed.size() - 1]), kMixed, "surface, half-transparent row");

    const DecodedImage shot = FindSavedPng(r.saveArea, "frame.png");
    ASSERT_EQ(shot.width, kSize);
    ASSERT_EQ(shot.height, kSize);
    auto at = [&](int x, int y) { return FromArgb(shot.pixels[size_t(y * kSize + x)]); };
    ExpectNear(at(24, 20), kBlue, "screen, room sprite, transparent row");
    ExpectNear(at(24, 28), kMixed, "screen, room sprite, half-transparent row");
    ExpectNear(at(72, 20), kBlue, "screen, GUI sprite, transparent row");
    ExpectNear(at(72, 28), kMixed, "screen, GUI sprite, half-transparent row");
    ExpectNear(at(100, 100), kBlue, "screen, room colour");
}

} // namespace

TEST(AppSurfaceBlendGameRun, LaterFramesBlendAsTheFirstDoes)
{
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        CGameRun run;
        ExpectBlendedInTheLastFrame(run.Run(BlendGame(major), 30));
    }
}

TEST(AppSurfaceBlendGameRun, LaterFramesBlendInAWindow)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    ExpectBlendedInTheLastFrame(WindowedRun(run, BlendGame(1), 60, 640, 480));
}

}  // namespace AppSurfaceBlend_e2e_test

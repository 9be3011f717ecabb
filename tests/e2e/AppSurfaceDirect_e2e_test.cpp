// A room drawn straight into the frame looks the same as one drawn into the
// application surface and copied there. Each game here is run twice: as it
// is, when nothing can look at its application surface and the runner may
// draw its room straight into the frame, and with its application surface
// read (its id fetched at creation, a pixel of it read in every Draw GUI
// event), which keeps the room in the surface. Every one of ten frames,
// saved by the Draw GUI event, must be the same pixel for pixel.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"
#include "e2e/WindowedRun.h"

#include <functional>
#include <string>
#include <vector>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace AppSurfaceDirect_e2e_test {

using namespace archive;

namespace {

constexpr int kWidth = 160, kHeight = 120, kFrames = 10;
constexpr uint32_t kRed = 0xFFFF0000u;

enum class Extra {
    None,          // only the room
    PostDraw,      // a post-draw handler draws over the frame before the surface covers it
    AlphaMaskLeft, // the draw end leaves the alpha channel unwritable, so the surface is no plain copy
};

// The room: a 16 × 16 red sprite moving 2.5 pixels a step at 30 degrees
// (fractional places), a rotated, scaled, half-transparent copy of it, a
// thick line and a circle outline at half-pixel places, and a sprite drawn
// with the destination's alpha as its factor. The Draw GUI event numbers
// the frames through a list's size and saves each as "f1", "f2", ...
CArchiveWriter Game(Extra extra, bool readsSurface)
{
    CEventGame game;
    game.sprite = 0;
    game.room.width = kWidth;
    game.room.height = kHeight;
    game.room.colour = 0x402010;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 20, .y = 30, .object = 0, .id = 100001}};
    CBuiltinCalls& create = game.On(0, 0);
    create.Call("ds_list_create", 0).Drop();
    create.Nums({0, kFrames + 1}).Call("alarm_set", 2).Drop().Nums({30, 2.5}).Call("motion_set", 2).Drop();
    if (readsSurface) create.Text("application_surface").Call("variable_global_get", 1).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();

    CBuiltinCalls& draw = game.On(8, 0);
    draw.Call("draw_self", 0).Drop();
    draw.Nums({0, 0, 40.5, 60.5, 1.5, 0.75, 33, 0xFFFF, 0.6}).Call("draw_sprite_ext", 9).Drop();
    draw.Num(0x00FF00).Call("draw_set_colour", 1).Drop();
    draw.Nums({10.5, 100.5, 120.25, 70.75, 3}).Call("draw_line_width", 5).Drop();
    draw.Nums({84.5, 54.5, 20.5, 1}).Call("draw_circle", 4).Drop();
    draw.Nums({7, 6}).Call("draw_set_blend_mode_ext", 2).Drop();  // destination alpha, 1 - source alpha
    draw.Nums({0, 0, 100.5, 20.25}).Call("draw_sprite", 4).Drop();
    draw.Num(0).Call("draw_set_blend_mode", 1).Drop();
    if (extra == Extra::AlphaMaskLeft) game.On(8, 73).Nums({1, 1, 1, 0}).Call("gpu_set_colorwriteenable", 4).Drop();
    if (extra == Extra::PostDraw) {
        CBuiltinCalls& post = game.On(8, 77);
        post.Num(0xFFFFFF).Call("draw_set_colour", 1).Drop();
        post.Nums({0, 0, 80, 80, 0}).Call("draw_rectangle", 5).Drop();
    }

    CBuiltinCalls& gui = game.On(8, 64);
    if (readsSurface)
        gui.Nums({5, 5}).Text("application_surface").Call("variable_global_get", 1).Call("surface_getpixel", 3).Drop();
    gui.Nums({0, 1}).Call("ds_list_add", 2).Drop();
    gui.Num(1).Num(0).Call("ds_list_size", 1).Call("string", 1).Text("f").Call("string_insert", 3);
    gui.Call("screen_save", 1).Drop();
    game.more = [](CArchiveWriter& w) { WriteOneColourSprite(w, "spr_red", kRed, 32, true); };
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = kWidth;
    h.windowHeight = kHeight;
    return game.Game(h);
}

using Run = std::function<CGameRun::Result(CGameRun&, const CArchiveWriter&)>;

// The frames of one run, first to last.
std::vector<DecodedImage> Frames(const Run& run, const CArchiveWriter& game)
{
    CGameRun g;
    const CGameRun::Result r = run(g, game);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::vector<DecodedImage> frames;
    for (int i = 1; i <= kFrames; ++i) frames.push_back(FindSavedPng(r.saveArea, "f" + std::to_string(i)));
    return frames;
}

void ExpectSameFrames(const Run& run, Extra extra)
{
    const std::vector<DecodedImage> direct = Frames(run, Game(extra, false));
    const std::vector<DecodedImage> surface = Frames(run, Game(extra, true));
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ASSERT_EQ(direct[size_t(i)].width, kWidth);
        ASSERT_EQ(direct[size_t(i)].height, kHeight);
        ASSERT_EQ(surface[size_t(i)].width, kWidth);
        ASSERT_EQ(surface[size_t(i)].height, kHeight);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (direct[size_t(i)].pixels[size_t(y * kWidth + x)] !=
                    surface[size_t(i)].pixels[size_t(y * kWidth + x)] && differing++ == 0)
                    firstX = x, firstY = y;
        EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
    }
}

CGameRun::Result Headless(CGameRun& g, const CArchiveWriter& game)
{
    return g.Run(game, 30);
}

CGameRun::Result Windowed(CGameRun& g, const CArchiveWriter& game)
{
    return WindowedRun(g, game, 60, 640, 480);
}

} // namespace

TEST(AppSurfaceDirectGameRun, TheRoomLooksTheSameDrawnIntoTheFrameOrTheSurface)
{
    ExpectSameFrames(Headless, Extra::None);
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    ExpectSameFrames(Windowed, Extra::None);
}

// Both are left to the surface: what the post-draw handler drew is covered,
// and the surface goes through the alpha mask as the draw end left it.
TEST(AppSurfaceDirectGameRun, APostDrawHandlerOrAPresentThatIsNoCopyGetsTheSurface)
{
    for (Extra extra : {Extra::PostDraw, Extra::AlphaMaskLeft}) {
        SCOPED_TRACE(int(extra));
        ExpectSameFrames(Headless, extra);
    }
}

}  // namespace AppSurfaceDirect_e2e_test

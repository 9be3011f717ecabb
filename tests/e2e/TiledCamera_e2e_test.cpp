// Tiled drawing in a newer-format game: through the default camera, which
// is flat, a tiled sprite covers the room; once the game gives that camera
// a perspective projection, the sprite is drawn once where it stands.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace TiledCamera_e2e_test {

using namespace archive;

namespace {

constexpr int kSize = 64;
constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu;

// A 64 × 64 blue room whose one instance draws an 8 × 8 sprite (its left
// four columns red, the rest transparent) tiled from (4, 4) in its Draw
// event; the screen is saved in each Draw GUI event and the game ends
// itself after five steps. With perspective, the Create event gives the
// default camera a perspective projection first.
CArchiveWriter TiledGame(bool perspective)
{
    CEventGame game;
    game.room.width = game.room.height = kSize;
    game.room.colour = 0xFF0000u;
    CBuiltinCalls& create = game.On(0, 0);
    if (perspective) {
        create.Nums({kSize, kSize, 1, 32000}).Call("matrix_build_projection_perspective", 4);
        create.Call("camera_get_default", 0).Call("camera_set_proj_mat", 2).Drop();
    }
    create.Nums({0, 5}).Call("alarm_set", 2).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    game.On(8, 0).Nums({0, 0, 4, 4}).Call("draw_sprite_tiled", 4).Drop();
    game.On(8, 64).Text("tiles.png").Call("screen_save", 1).Drop();
    game.more = [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 0}});
        std::vector<uint32_t> page(16 * 16, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) page[size_t(y) * 16 + size_t(x)] = Red;
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, page)}}, true);
        SpriteDesc sprite;
        sprite.name = "spr_stripe";
        sprite.width = sprite.height = 8;
        sprite.bboxRight = sprite.bboxBottom = 7;
        sprite.frames = items;
        WriteSprites(w, {sprite}, true);
    };
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = h.windowHeight = kSize;
    return game.Game(h);
}

} // namespace

TEST(TiledCameraGameRun, AFlatCameraTilesAndAPerspectiveOneDrawsOnce)
{
    for (bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "flat");
        CGameRun run;
        const CGameRun::Result r = run.Run(TiledGame(perspective), 30);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        const DecodedImage shot = FindSavedPng(r.saveArea, "tiles.png");
        ASSERT_EQ(shot.width, kSize);
        ASSERT_EQ(shot.height, kSize);
        auto at = [&](int x, int y) { return shot.pixels[size_t(y * kSize + x)]; };
        int red = 0, left = kSize, top = kSize, right = -1, bottom = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (at(x, y) != Red) continue;
                ++red;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        if (!perspective) {
            // Red columns where (x - 4) mod 8 < 4, in every row, on both
            // sides of (4, 4): half the room.
            EXPECT_EQ(red, kSize * kSize / 2);
            for (auto [x, y] : {std::pair{6, 6}, {13, 6}, {45, 45}, {60, 60}, {5, 1}})
                EXPECT_EQ(at(x, y), Red) << x << ", " << y;
            for (auto [x, y] : {std::pair{9, 6}, {49, 45}, {2, 30}})
                EXPECT_EQ(at(x, y), Blue) << x << ", " << y;
        } else {
            // One 4 × 8 stripe.
            EXPECT_EQ(red, 32);
            EXPECT_EQ(right - left + 1, 4);
            EXPECT_EQ(bottom - top + 1, 8);
        }
    }
}

}  // namespace TiledCamera_e2e_test

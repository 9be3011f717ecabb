// Games whose room creation code queries, copies and draws sprites of a
// written archive; the run prints what the scripts saw.
#include <gtest/gtest.h>

#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Main/Builtin_RegisterAll.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"
#include "e2e/BuiltinCalls.h"

namespace Sprite_e2e_test {

using namespace archive;

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u;

// A newer-format game with one two-frame 4 x 4 sprite with origin (2, 2):
// frame 0 red and frame 1 green, side by side on a PNG page.
CArchiveWriter SpriteGame(const CBuiltinCalls& calls, HeaderDesc& h)
{
    h.majorVersion = 2;
    return calls.Game(h, {}, [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 4, .h = 4, .cw = 4, .ch = 4, .uw = 4, .uh = 4, .page = 0},
                PageItemDesc{.x = 4, .y = 0, .w = 4, .h = 4, .cw = 4, .ch = 4, .uw = 4, .uh = 4, .page = 0}});
        std::vector<uint32_t> page(16 * 16, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) page[size_t(y) * 16 + size_t(x)] = x < 4 ? Red : Green;
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, page)}}, true);
        SpriteDesc sprite;
        sprite.name = "spr_two";
        sprite.width = sprite.height = 4;
        sprite.xOrigin = sprite.yOrigin = 2;
        sprite.frames = items;
        WriteSprites(w, {sprite}, true);
    });
}

bool BuiltinRegistered(const char* name)
{
    Console_SetHeadless(true);
    Code_Function_Free();
    Builtin_RegisterAll();
    int32_t id = -1;
    const bool found = Builtin_FindByName(name, &id);
    Code_Function_Free();
    Console_SetHeadless(false);
    return found;
}

} // namespace

TEST(SpriteGameRun, QueriesCopiesAndDeletes)
{
    CBuiltinCalls c;
    c.Num(0).Call("sprite_get_number", 1).Print();
    c.Num(-1).Call("sprite_get_width", 1).Print();
    c.Num(-1).Call("sprite_exists", 1).Print();
    c.Num(0).Call("sprite_get_xoffset", 1).Print();
    c.Nums({0, 5, 1}).Call("sprite_set_offset", 3).Drop();
    c.Num(0).Call("sprite_get_xoffset", 1).Print();
    c.Nums({0, 0, 0, 0, 0}).Text("nowhere.png").Call("sprite_add", 6).Print();
    c.Num(0).Call("sprite_duplicate", 1).Print();
    c.Num(1).Call("sprite_get_number", 1).Print();
    c.Num(1).Call("sprite_get_name", 1).Print();
    c.Num(1).Call("sprite_delete", 1).Print();
    c.Num(1).Call("sprite_exists", 1).Print();
    c.Text("spr_two").Call("asset_get_index", 1).Print();
    c.Text("spr_two").Call("asset_get_type", 1).Print();
    c.Text("spr_none").Call("asset_get_type", 1).Print();
    HeaderDesc h;
    CGameRun run;
    const CGameRun::Result r = run.Run(SpriteGame(c, h), 30);
    // The save area's first use prints its path between the lines.
    const size_t first = r.output.find("2\n-1\n0\n2\n5\n");
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("-1\n1\n2\n__newsprite1\n1\n0\n0\n1\n-1\n", first), std::string::npos) << r.output;
}

// Drawn into a surface and read back: the plain frame covers 8 .. 11 around
// (10, 10); the frame mirrored at x scale -1 around (30, 10) covers 28 .. 31.
TEST(SpriteGameRun, DrawnFramesReadBackFromASurface)
{
    ASSERT_TRUE(BuiltinRegistered("surface_getpixel"));
    CBuiltinCalls c;
    c.Nums({64, 48}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 0, 10, 10}).Call("draw_sprite", 4).Drop();
    c.Nums({0, 1, 30, 10, -1, 1, 0, 0xFFFFFF, 1}).Call("draw_sprite_ext", 9).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const int probes[][2] = {{8, 8}, {11, 11}, {7, 8}, {12, 11}, {28, 8}, {31, 11}, {27, 8}, {32, 11}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    HeaderDesc h;
    CGameRun run;
    const CGameRun::Result r = run.Run(SpriteGame(c, h), 30);
    // Engine colours: red 255, green 65280, the cleared surface 0.
    EXPECT_NE(r.output.find("255\n255\n0\n0\n65280\n65280\n0\n0\n"), std::string::npos) << r.output;
}

// A sprite made from what was drawn into one surface, drawn into a second:
// the frames land red on the left at 0 .. 3 and green at 4 .. 7 of surface 0;
// the new sprite takes columns 2 .. 5 with origin (1, 1), so drawn at (5, 5)
// it covers 4 .. 7, red in 4 .. 5 and green in 6 .. 7.
TEST(SpriteGameRun, SpriteMadeFromASurfaceDrawsIntoAnother)
{
    ASSERT_TRUE(BuiltinRegistered("sprite_create_from_surface"));
    CBuiltinCalls c;
    c.Nums({8, 8}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 0, 2, 2}).Call("draw_sprite", 4).Drop();
    c.Nums({0, 1, 6, 2}).Call("draw_sprite", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    c.Nums({0, 2, 0, 4, 4, 0, 0, 1, 1}).Call("sprite_create_from_surface", 9).Print();
    c.Num(1).Call("sprite_get_width", 1).Print();
    c.Num(1).Call("sprite_get_number", 1).Print();
    c.Nums({16, 16}).Call("surface_create", 2).Drop();
    c.Num(1).Call("surface_set_target", 1).Drop();
    c.Nums({1, 0, 5, 5}).Call("draw_sprite", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const int probes[][2] = {{4, 4}, {5, 7}, {6, 4}, {7, 7}, {3, 4}, {8, 4}, {4, 3}, {7, 8}};
    for (const auto& p : probes) c.Nums({1, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    c.Nums({1, 6, 6}).Call("surface_getpixel_ext", 3).Print();
    HeaderDesc h;
    CGameRun run;
    const CGameRun::Result r = run.Run(SpriteGame(c, h), 30);
    // Index 1, 4 wide, one frame; then the engine colours red 255, green
    // 65280 inside and the cleared surface 0 just outside; green opaque.
    EXPECT_NE(r.output.find("1\n4\n1\n255\n255\n65280\n65280\n0\n0\n0\n0\n4278255360\n"), std::string::npos)
        << r.output;
}

}  // namespace Sprite_e2e_test

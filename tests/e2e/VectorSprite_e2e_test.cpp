// A vector sprite in a written archive: its first display object masks its
// second. Drawn into a surface by the room creation code, the pixels read
// back show the second shape only where the first one covers.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "archive/SpriteChunk.h"
#include "archive/VectorBlock.h"
#include "e2e/BuiltinCalls.h"

namespace VectorSprite_e2e_test {

using namespace archive;

namespace {

// Item 0: a 10 x 10 pixel mask square; item 1: a 20 x 20 blue square whose
// colour transform adds one to blue and alpha, so it lands fully opaque and
// fully blue (255 * 255 >> 8 is 254 before the add).
std::vector<uint8_t> MaskedBlock()
{
    VecBlock b;
    VecItem mask, blue;
    mask.id = 1;
    mask.subshapes.push_back({{VecFill{}}, {}, {VecSquare(0, 0, 200, true)}});
    blue.id = 2;
    VecFill fill;
    fill.rgba = 0xFFFF0000;  // red 0, green 0, blue 255, alpha 255
    blue.subshapes.push_back({{fill}, {}, {VecSquare(0, 0, 400, true)}});
    b.items = {mask, blue};
    VecObject first, second;
    first.item = 0;
    first.depth = 1;
    first.clipDepth = 2;
    second.item = 1;
    second.depth = 2;
    second.add[2] = 1;
    second.add[3] = 1;
    b.frames.push_back({first, second});
    b.bounds[1] = b.bounds[3] = 400;
    return VecBlock_Write(b);
}

} // namespace

TEST(VectorSpriteGameRun, FirstObjectMasksTheSecondInASurface)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 0, 10, 10}).Call("draw_sprite", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    // Inside the mask (two corners), then outside it but inside the blue
    // square, then outside both.
    const int probes[][2] = {{11, 11}, {18, 18}, {21, 12}, {25, 25}, {12, 25}, {5, 5}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    // The hit test of the blue shape's fills at (10, 10): inside, outside.
    c.Nums({0, 2, 10, 10, 0, 1, 1, 25, 25}).Call("collision_shape", 9).Print();
    c.Nums({0, 2, 10, 10, 0, 1, 1, 35, 25}).Call("collision_shape", 9).Print();
    // The same two shapes one call at a time into a second surface: the
    // mask (clip depth 2) stays in the stencil for the blue shape; the add
    // colour (blue 2) makes 253 + 2 = 255.
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(1).Call("surface_set_target", 1).Drop();
    c.Nums({0, -1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1}).Call("draw_shape", 12).Drop();
    c.Nums({0, 1, 1, 2, 4, 4, 1, 1, 0, 0xFFFFFF, 0, 1}).Call("draw_shape", 12).Drop();
    c.Nums({0, 2, 2, 0, 4, 4, 1, 1, 0, 0xFFFFFF, 0x020000, 1}).Call("draw_shape", 12).Drop();
    c.Nums({0, -2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1}).Call("draw_shape", 12).Drop();
    c.Call("surface_reset_target", 0).Drop();
    for (const auto& p : {std::pair{5, 5}, std::pair{13, 13}, std::pair{15, 15}, std::pair{20, 20}})
        c.Nums({1, double(p.first), double(p.second)}).Call("surface_getpixel", 3).Print();
    HeaderDesc h;
    h.majorVersion = 2;
    const CArchiveWriter game = c.Game(h, {}, [](CArchiveWriter& w) {
        SpriteDesc s;
        s.name = "spr_masked";
        s.extended = true;
        s.kind = 1;
        s.vectorVersion = 6;
        s.shapeBlock = MaskedBlock();
        WriteSprites(w, {s}, true);
    });
    CGameRun run;
    const CGameRun::Result r = run.Run(game, 30);
    // Engine colour of blue: 0xFF0000.
    EXPECT_NE(r.output.find("16711680\n16711680\n0\n0\n0\n0\n1\n0\n16711680\n16711680\n0\n0\n"),
              std::string::npos)
        << r.output;
}

// sprite_add reads a vector file from the game's bundle area (the extension
// in any case) with the origin given; a damaged or missing file adds
// nothing.
TEST(VectorSpriteGameRun, SpriteAddReadsVectorFiles)
{
    CBuiltinCalls c;
    const auto add = [&](const char* name, double origin) {
        c.Num(origin).Num(origin).Nums({0, 0, 1}).Text(name).Call("sprite_add", 6);
    };
    add("broken.zus", 0);
    c.Print();                                                    // -1
    add("missing.zus", 0);
    c.Print();                                                    // -1
    add("masked.ZUS", 10);
    c.Print();                                                    // 0
    c.Num(0).Call("sprite_get_number", 1).Print();                // 1
    c.Num(0).Call("sprite_get_xoffset", 1).Print();               // 10
    c.Num(0).Call("sprite_get_bbox_right", 1).Print();            // 20
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 0, 20, 20}).Call("draw_sprite", 4).Drop();         // the shape's corner at (10, 10)
    c.Call("surface_reset_target", 0).Drop();
    const int probes[][2] = {{11, 11}, {18, 18}, {21, 12}, {5, 5}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();

    CGameRun run;
    const std::vector<uint8_t> block = MaskedBlock();
    const std::pair<const char*, size_t> files[] = {{"masked.ZUS", block.size()}, {"broken.zus", block.size() / 2}};
    for (const auto& [name, size] : files) {
        std::ofstream f(run.Dir() / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(block.data()), std::streamsize(size));
    }
    HeaderDesc h;
    h.majorVersion = 2;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("-1\n-1\n0\n1\n10\n20\n16711680\n16711680\n0\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.debugOutput.find("damaged"), std::string::npos) << r.debugOutput;
}

}  // namespace VectorSprite_e2e_test

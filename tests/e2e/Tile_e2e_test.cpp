// A game whose room creation code adds, finds, changes and deletes legacy
// tiles; the run prints what the scripts saw.
#include <gtest/gtest.h>

#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "e2e/BuiltinCalls.h"

namespace Tile_e2e_test {

using namespace archive;

namespace {

// An older-format game with one 8 x 8 background.
CArchiveWriter TileGame(const CBuiltinCalls& calls)
{
    HeaderDesc h;
    h.majorVersion = 1;
    return calls.Game(h, {}, [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 0}});
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(8, 8, std::vector<uint32_t>(64, 0xFF0000FFu))}}, false);
        BackgroundDesc b;
        b.name = "bg_tiles";
        b.entry = items[0];
        WriteBackgrounds(w, {b}, false);
    });
}

// tile_add(background 0, source (0, 0, w, h), x, y, depth).
void AddTile(CBuiltinCalls& c, double x, double y, double depth, double w = 32, double h = 32)
{
    c.Nums({0, 0, 0, w, h, x, y, depth}).Call("tile_add", 8);
}

// The id of the tile at that list position, on the stack.
void IdAt(CBuiltinCalls& c, int index)
{
    c.Num(index).Call("tile_get_id", 1);
}

} // namespace

TEST(TileGameRun, TilesAreAddedFoundChangedAndDeleted)
{
    CBuiltinCalls c;
    // No tiles yet: the id lists are undefined.
    c.Call("tile_get_ids", 0).Call("is_undefined", 1).Print();
    c.Num(5).Call("tile_get_ids_at_depth", 1).Call("is_undefined", 1).Print();
    // A missing background adds nothing.
    c.Nums({7, 0, 0, 32, 32, 0, 0, 0}).Call("tile_add", 8).Print();
    c.Call("tile_get_count", 0).Print();
    c.Text("--").Print();
    // A flipped tile at x 100, 32 wide, covers 68 up to 100.
    AddTile(c, 100, 100, 10);
    c.Call("tile_exists", 1).Print();
    c.Num(1).Num(-1).Num(0).Call("tile_get_id", 1).Call("tile_set_scale", 3).Drop();
    IdAt(c, 0);
    c.Call("tile_get_xscale", 1).Print();
    c.Nums({10, 100, 110}).Call("tile_layer_delete_at", 3).Drop();
    c.Call("tile_get_count", 0).Print();
    c.Nums({10, 70, 110}).Call("tile_layer_delete_at", 3).Drop();
    c.Call("tile_get_count", 0).Print();
    c.Text("--").Print();
    // Two overlapping tiles at depth 5: the one whose centre is nearer wins;
    // at equal distances the earlier one.
    AddTile(c, 0, 0, 5);
    c.Drop();
    AddTile(c, 10, 10, 5);
    c.Drop();
    AddTile(c, 0, 0, 5);
    c.Drop();
    c.Nums({5, 20, 20}).Call("tile_layer_find", 3).Print();
    c.Nums({5, 30, 30}).Call("tile_layer_find", 3).Print();
    c.Nums({5, 500, 500}).Call("tile_layer_find", 3).Print();
    IdAt(c, 0);
    c.Print();
    IdAt(c, 1);
    c.Print();
    c.Text("--").Print();
    // An empty depth in a room with tiles: one element, 0.
    c.Num(99).Call("tile_get_ids_at_depth", 1).Call("array_length_1d", 1).Print();
    c.Num(0).Num(99).Call("tile_get_ids_at_depth", 1).Call("array_get", 2).Print();
    c.Num(5).Call("tile_get_ids_at_depth", 1).Call("array_length_1d", 1).Print();
    c.Call("tile_get_ids", 0).Call("array_length_1d", 1).Print();
    c.Num(1).Call("tile_get_ids", 1).Drop();
    c.Text("--").Print();
    // Depth 1000.5 is matched exactly.
    AddTile(c, 0, 0, 1000.5);
    c.Drop();
    AddTile(c, 0, 0, 1000);
    c.Drop();
    c.Num(1000.5).Call("tile_layer_hide", 1).Drop();
    IdAt(c, 3);
    c.Call("tile_get_visible", 1).Print();
    IdAt(c, 4);
    c.Call("tile_get_visible", 1).Print();
    // Fields read back as set; the blend as a signed number.
    c.Num(-16711936).Num(4).Call("tile_get_id", 1).Call("tile_set_blend", 2).Drop();
    IdAt(c, 4);
    c.Call("tile_get_blend", 1).Print();
    c.Nums({1, 2, 3, 4}).Num(4).Call("tile_get_id", 1).Call("tile_set_region", 5).Drop();
    IdAt(c, 4);
    c.Call("tile_get_height", 1).Print();
    c.Num(5).Call("tile_get_id", 1).Print();
    c.Num(5).Call("tile_layer_delete", 1).Drop();
    c.Call("tile_get_count", 0).Print();
    c.Text("--").Print();
    // Ids that name no tile.
    c.Num(123456).Call("tile_get_x", 1).Print();
    c.Num(123456).Call("tile_delete", 1).Drop();
    c.Num(123456).Call("tile_exists", 1).Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(TileGame(c), 30);
    const std::string all = r.output + r.debugOutput + r.stdoutText + r.stderrText;
    ASSERT_EQ(r.exitCode, 0) << all;
    std::vector<std::string> sections(1);
    for (size_t at = 0, end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = r.output.substr(at, end - at);
        // Error reports go to the same log; only the printed values count.
        if (line == "--")
            sections.emplace_back();
        else if (line.find_first_of("0123456789") != std::string::npos && line.find_first_not_of("-0123456789.") == std::string::npos)
            sections.back() += line + "\n";
    }
    ASSERT_EQ(sections.size(), 6u) << r.output;
    EXPECT_EQ(sections[0], "1\n1\n-1\n0\n");
    EXPECT_EQ(sections[1], "1\n-1\n1\n0\n");
    // Finds: (20, 20) the first tile, (30, 30) the second, (500, 500) none.
    std::vector<std::string> finds;
    for (size_t at = 0, end; (end = sections[2].find('\n', at)) != std::string::npos; at = end + 1)
        finds.push_back(sections[2].substr(at, end - at));
    ASSERT_EQ(finds.size(), 5u) << sections[2];
    EXPECT_EQ(finds[0], finds[3]);
    EXPECT_EQ(finds[1], finds[4]);
    EXPECT_NE(finds[3], finds[4]);
    EXPECT_EQ(finds[2], "-1");
    EXPECT_EQ(sections[3], "1\n0\n3\n3\n");
    EXPECT_EQ(sections[4], "0\n1\n-16711936\n4\n-1\n2\n");
    EXPECT_EQ(sections[5], "0\n0\n");
    EXPECT_NE(all.find("Background does not exist."), std::string::npos) << all;
    EXPECT_NE(all.find("Tile does not exist."), std::string::npos) << all;
    EXPECT_NE(all.find("Incorrect argument count"), std::string::npos) << all;
}

}  // namespace Tile_e2e_test

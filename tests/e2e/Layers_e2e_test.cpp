// Games whose room creation code makes, finds, changes and lists layers,
// also on a room template chosen as the target room; the run prints what
// the scripts saw.
#include <gtest/gtest.h>

#include "e2e/BuiltinCalls.h"

namespace Layers_e2e_test {

using namespace archive;

namespace {

// What the script printed: the lines after the run starts, up to the
// runner's closing banner.
std::string Printed(const CGameRun::Result& r)
{
    const std::string& log = r.output;
    const size_t start = log.find("Run_Start\n");
    // Without the start line the whole log comes back, so the comparison fails with everything the
    // run wrote in view.
    if (start == std::string::npos) return log;
    // "Run_Start" and its newline make ten characters, so the cut begins at the first character
    // after that line.
    const size_t from = start + 10;
    // The search starts after the start line, so hashes earlier in the log do not count. A printed
    // line holding five hashes in a row would end the text there; with no banner the text runs to
    // the end of the log.
    const size_t end = log.find("#####", from);
    return log.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

} // namespace

// One script does everything, so each expected id depends on the calls before it: layers get 1, 2,
// 3 and 4 in order of creation. Arguments are pushed last one first, so Text("Front").Num(100)
// passes the depth and then the name, while Nums takes its values in call order. Adding or moving
// a creation shifts the ids that later calls use.
TEST(LayerGameRun, ScriptsMakeFindAndChangeLayers)
{
    CBuiltinCalls c;
    c.Text("Front").Num(100).Call("layer_create", 2).Print();           // 1
    c.Text("FRONT").Call("layer_get_id", 1).Print();                    // 1
    c.Num(5).Call("layer_create", 1).Print();                           // 2
    c.Num(2).Call("layer_get_name", 1).Print();                         // ""
    // Layer 2 lies at depth 5, yet the number is not taken for a depth or an id. It is looked up
    // as the text "5", which is a name only once the next line has made layer 3.
    c.Num(5).Call("layer_get_id", 1).Print();                           // -1: no layer is named "5"
    c.Text("5").Num(7).Call("layer_create", 2).Drop();                  // 3
    c.Num(5).Call("layer_get_id", 1).Print();                           // 3
    c.Nums({999, 3}).Call("layer_x", 2).Print();                        // -1, nothing done
    c.Num(999).Call("layer_get_x", 1).Print();                          // 0
    c.Nums({1, 12.5}).Call("layer_x", 2).Drop();
    c.Num(1).Call("layer_get_x", 1).Print();                            // 12.50
    c.Nums({1, 100500}).Call("layer_has_instance", 2).Print();          // -1
    // The index 0 is pushed first and the array lands on top of it as the first argument. A depth
    // without layers still gives an array with an element 0.
    c.Num(0).Num(40).Call("layer_get_id_at_depth", 1).Call("array_get", 2).Print();  // -1
    c.Num(0).Num(7).Call("layer_get_id_at_depth", 1).Call("array_get", 2).Print();   // 3
    c.Call("layer_get_all", 0).Call("array_length_1d", 1).Print();         // 3
    c.Nums({1, -10}).Call("layer_depth", 2).Drop();
    c.Num(1).Call("layer_get_depth", 1).Print();                        // -10
    c.Num(2).Call("layer_destroy", 1).Drop();
    c.Num(2).Call("layer_exists", 1).Print();                           // 0
    c.Text("--").Print();
    // The room template as target: a layer and an instance element there,
    // none in the running room.
    c.Num(0).Call("layer_set_target_room", 1).Drop();
    c.Call("layer_get_target_room", 0).Print();                         // 0
    // The count of ids runs on across rooms: this is the template's first layer made here, and it
    // gets 4 because the running room took 1 to 3.
    c.Text("T").Num(10).Call("layer_create", 2).Print();                // 4
    c.Nums({4, 100777}).Call("layer_add_instance", 2).Drop();
    // Works from the inside out: the elements of layer 4, the first of them, then the instance id
    // which that element holds.
    c.Num(0).Num(4).Call("layer_get_all_elements", 1).Call("array_get", 2).Call("layer_instance_get_instance", 1).Print();  // 100777
    c.Call("layer_reset_target_room", 0).Drop();
    // After the reset the lookup goes to the running room again, where layer 4 was not made.
    c.Num(4).Call("layer_exists", 1).Print();                           // 0
    // Layers 1 and 3 are left: three were made here, layer 2 was destroyed, and the template's
    // layer does not count.
    c.Call("layer_get_all", 0).Call("array_length_1d", 1).Print();         // 2
    c.Call("game_end", 0).Drop();

    const CGameRun::Result r = c.Run(HeaderDesc{.majorVersion = 2});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The whole text is compared, so one message more or less fails the test. The empty line after
    // the 2 is the name of layer 2, which was made with a depth alone.
    EXPECT_EQ(Printed(r), "1\n1\n2\n\n-1\n3\n-1\n0\n12.50\n-1\n-1\n3\n3\n-10\n0\n--\n0\n4\n100777\n0\n2\n")
        << r.output << r.debugOutput;
}

// Elements of both kinds draw their ids from one count that starts at 0, while layers start at 1.
// The number 1 therefore means the layer in some calls and the sprite element in others.
TEST(LayerGameRun, BackgroundAndSpriteElementsAreMadeReadAndDestroyed)
{
    CBuiltinCalls c;
    c.Text("Things").Num(0).Call("layer_create", 2).Drop();             // layer 1
    c.Nums({1, 99}).Call("layer_background_create", 2).Print();         // element 0
    // Both new elements have a blend with all 32 bits set. The background's getter gives it
    // signed, as -1; the sprite's getter gives it unsigned, as 2^32 - 1.
    c.Num(0).Call("layer_background_get_blend", 1).Print();             // -1
    c.Nums({1, 10, 20, 0}).Call("layer_sprite_create", 4).Print();      // element 1
    c.Num(1).Call("layer_sprite_get_blend", 1).Print();                 // 4294967295
    c.Num(1).Call("layer_sprite_get_y", 1).Print();                     // 20
    c.Num(555).Call("layer_background_get_visible", 1).Print();         // 1: the default
    c.Num(555).Call("layer_sprite_get_index", 1).Print();               // -1
    c.Nums({0, 5}).Call("layer_sprite_x", 2).Drop();                    // a background: nothing
    c.Nums({0, 3}).Call("layer_background_change", 2).Drop();
    c.Num(0).Call("layer_background_get_sprite", 1).Print();            // 3
    c.Num(1).Call("layer_background_get_id", 1).Print();                // -1: the element has no name
    c.Nums({1, 0}).Call("layer_background_exists", 2).Print();          // 1
    c.Nums({1, 0}).Call("layer_sprite_exists", 2).Print();              // 0
    // Destroying goes by the element's id and does not ask for its kind, which the existence check
    // below shows.
    c.Num(0).Call("layer_sprite_destroy", 1).Drop();                    // removes the background
    c.Nums({1, 0}).Call("layer_background_exists", 2).Print();          // 0
    c.Num(1).Call("layer_exists", 1).Print();                           // 1: a named layer stays
    // The sprite element keeps id 1 after element 0 is gone; ids do not move up.
    c.Num(1).Call("layer_get_element_type", 1).Print();                 // 4
    c.Call("game_end", 0).Drop();

    const CGameRun::Result r = c.Run(HeaderDesc{.majorVersion = 2});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Printed(r), "0\n-1\n1\n4294967295\n20\n1\n-1\n3\n-1\n1\n0\n0\n1\n4\n") << r.output;
}

TEST(LayerGameRun, TilemapCellsMasksAndTileWords)
{
    // Bits 28 and 29 of a tile word. Script numbers are doubles, which hold both exactly, and
    // adding them to a small index sets the bits without a carry.
    constexpr double Mirror = 268435456, Flip = 536870912;
    CBuiltinCalls c;
    c.Call("tilemap_get_global_mask", 0).Print();                       // 2147483647
    c.Text("Map").Num(0).Call("layer_create", 2).Drop();                // layer 1
    c.Nums({1, 0, 0, -1, 10, 10}).Call("layer_tilemap_create", 6).Print();  // element 0
    // The map is 10 cells wide, so columns run from 0 to 9, and 10 is the first one outside.
    c.Nums({0, 5, 10, 0}).Call("tilemap_set", 4).Print();               // false: outside
    c.Nums({0, 5, 9, 9}).Call("tilemap_set", 4).Print();                // true
    c.Nums({0, 9, 9}).Call("tilemap_get", 3).Print();                   // 5
    c.Nums({0, 10, 0}).Call("tilemap_get", 3).Print();                  // -1
    c.Nums({0, 7}).Call("tilemap_clear", 2).Drop();
    c.Nums({0, 3, 4}).Call("tilemap_get", 3).Print();                   // 7
    c.Num(0).Call("tilemap_get_mask", 1).Print();                       // 2147483647
    // A negative width does not stop the creation: the element exists, but its size reads as 0 and
    // a write to it is refused.
    c.Nums({1, 0, 0, -1, -5, 3}).Call("layer_tilemap_create", 6).Drop();  // element 1: no cells
    c.Num(1).Call("tilemap_get_width", 1).Print();                      // 0
    c.Nums({1, 5, 0, 0}).Call("tilemap_set", 4).Print();                // false: 0 by 0
    c.Nums({1, 0}).Call("layer_tilemap_exists", 2).Print();             // 1
    // Only the index part of the word is replaced: 268435456 + 5 becomes 268435456 + 7 =
    // 268435463.
    c.Nums({Mirror + 5, 7}).Call("tile_set_index", 2).Print();          // mirror + 7
    // A word with index 0 counts as empty even when its mirror and flip bits are set.
    c.Num(Mirror + Flip).Call("tile_get_empty", 1).Print();             // 1
    c.Num(Mirror + Flip).Call("tile_get_flip", 1).Print();              // 1
    // Exactly 0.5 still counts as false here; the next line's 0.6 is true and sets the flip bit.
    c.Nums({0, 0.5}).Call("tile_set_flip", 2).Print();                  // 0
    c.Nums({0, 0.6}).Call("tile_set_flip", 2).Print();                  // flip
    c.Num(0).Call("tilemap_set_global_mask", 1).Drop();
    c.Call("tilemap_get_global_mask", 0).Print();                       // 0
    c.Call("game_end", 0).Drop();

    const CGameRun::Result r = c.Run(HeaderDesc{.majorVersion = 2});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Printed(r), "2147483647\n0\n0\n1\n5\n-1\n7\n2147483647\n0\n0\n1\n268435463\n1\n1\n0\n536870912\n0\n")
        << r.output;
    // The refused write to the 0 by 0 map is reported in the debug output, so it does not appear
    // among the printed values.
    EXPECT_NE(r.debugOutput.find("tilemap_set() - tilemap is 0 by 0, not setting anything\n"), std::string::npos)
        << r.debugOutput;
}

TEST(LayerGameRun, TileElementsAreMadeChangedAndRead)
{
    CBuiltinCalls c;
    c.Text("Tiles").Num(0).Call("layer_create", 2).Drop();              // layer 1
    // The arguments are layer 1, position 10,20, tileset 0, then the region 1,2,3,4, whose last
    // value is read back below.
    c.Nums({1, 10, 20, 0, 1, 2, 3, 4}).Call("layer_tile_create", 8).Print();  // element 0
    c.Num(0).Call("layer_tile_get_region", 1).Call("array_length_1d", 1).Print();  // 4
    c.Num(3).Num(0).Call("layer_tile_get_region", 1).Call("array_get", 2).Print();  // 4: left, top, width, height
    // The same 32 bits, given unsigned here and as -1 below, do not come back alike: 4294967295
    // reads as 0, -1 reads as 4294967295.
    c.Nums({0, 4294967295.0}).Call("layer_tile_blend", 2).Drop();
    c.Num(0).Call("layer_tile_get_blend", 1).Print();                   // 0
    c.Nums({0, -1}).Call("layer_tile_blend", 2).Drop();
    c.Num(0).Call("layer_tile_get_blend", 1).Print();                   // 4294967295
    c.Nums({0, 0}).Call("layer_tile_visible", 2).Drop();
    c.Num(0).Call("layer_tile_get_visible", 1).Print();                 // 0
    // A fraction as small as 0.3 makes the tile visible, unlike tile_set_flip, which takes 0.5 for
    // false.
    c.Nums({0, 0.3}).Call("layer_tile_visible", 2).Drop();
    c.Num(0).Call("layer_tile_get_visible", 1).Print();                 // 1
    c.Num(77).Call("layer_tile_get_xscale", 1).Print();                 // 1
    c.Nums({1, 0, 0, 0}).Call("layer_sprite_create", 4).Drop();         // element 1
    c.Num(1).Call("layer_tile_exists", 1).Print();                      // 1: any kind
    c.Nums({1, 1}).Call("layer_tile_exists", 2).Print();                // 0: not a tile
    // The extra argument makes the call do nothing but report, so the x read next is still the 10
    // given at creation.
    c.Nums({0, 5, 6}).Call("layer_tile_x", 3).Print();                  // -1, reported
    c.Num(0).Call("layer_tile_get_x", 1).Print();                       // 10
    c.Call("game_end", 0).Drop();

    const CGameRun::Result r = c.Run(HeaderDesc{.majorVersion = 2});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::string printed = Printed(r);
    // The report is searched for in all four outputs together, so the test does not depend on
    // which one it goes to.
    const std::string all = r.output + r.debugOutput + r.stdoutText + r.stderrText;
    EXPECT_NE(all.find("\"layer_tile_x\"() - wrong number of arguments"), std::string::npos) << all;
    std::string values;
    // Keeps the lines made only of digits, signs and points, so a report among the values cannot
    // upset the comparison: "10" stays, a line with letters goes. Empty lines go too, and text
    // after the last newline is not looked at.
    for (size_t at = 0, end; (end = printed.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = printed.substr(at, end - at);
        if (!line.empty() && line.find_first_not_of("-0123456789.") == std::string::npos) values += line + "\n";
    }
    EXPECT_EQ(values, "0\n4\n4\n0\n4294967295\n0\n1\n1\n1\n0\n-1\n10\n") << printed;
}

}  // namespace Layers_e2e_test

// The sprite, background and font builtins as a game meets them: a written
// game queries and changes its one sprite, its one background and a font made
// from the sprite, draws them into a surface and reads pixels back; missing
// indices and a wrong-kind argument among the calls. Every answer is printed
// between two marks and the whole print is compared.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "archive/SpriteChunk.h"
#include "e2e/BuiltinCalls.h"

namespace GraphicResourceBuiltins_e2e_test {

using namespace archive;

namespace {

// Builds an archive with one texture page, a sprite and a background, runs a written game on it
// and compares what the game printed with a fixed text. Resources writes the graphics, RunCalls
// wraps a test's calls between two marks and adds the exit code and debug log, and Probe prints
// pixels of surface 0. The calls of one test share one running game, so indices handed out,
// changed settings and saved files carry over to later calls. Adding or moving a call therefore
// shifts the indices and lines that follow.
constexpr uint32_t Red = 0xFFFF0000u;
// Pixels are written here with alpha and red in the high bytes, but surface_getpixel answers with
// red in the lowest byte. In the expected texts this green is 65280 and the red above is 255.
constexpr uint32_t Green = 0xFF00FF00u;

// One 32 x 32 page: a 16 x 16 red sprite (origin 2, 3) at its corner and an
// 8 x 4 green background beside it.
void Resources(CArchiveWriter& w, bool newer)
{
    // Empties the chunk first, so that the two items written next are not added behind bytes it
    // already holds.
    w.Chunk("TPAG").Data().clear();
    // The labels come back in the order of the items: items[0] is used for the sprite's frame and
    // items[1] for the background's entry. Both rectangles must match the areas painted below.
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0},
            PageItemDesc{.x = 16, .y = 0, .w = 8, .h = 4, .cw = 8, .ch = 4, .uw = 8, .uh = 4, .page = 0}});
    // Row by row, pixel (x, y) at y * 32 + x; whatever is not painted stays 0 and transparent.
    std::vector<uint32_t> page(32 * 32, 0);
    // Fills columns 0 to 15 of rows 0 to 15, the area of the sprite's page item.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) page[size_t(y) * 32 + size_t(x)] = Red;
    // Starts right after the sprite: the first green pixel is index 16, the last one 3 * 32 + 23 =
    // 119.
    for (int y = 0; y < 4; ++y)
        for (int x = 16; x < 24; ++x) page[size_t(y) * 32 + size_t(x)] = Green;
    // The size passed to the PNG has to agree with the page vector, 32 * 32 = 1024 pixels.
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(32, 32, page)}}, newer);
    // Its name and numbers come back from the getters, so a change here changes the expected
    // texts.
    SpriteDesc sprite;
    sprite.name = "spr_red";
    sprite.width = sprite.height = 16;
    // The four sides differ from each other and from the full frame 0 to 15, so a getter that
    // returned the wrong side would show in the print.
    sprite.bboxLeft = 1;
    sprite.bboxTop = 2;
    sprite.bboxRight = 14;
    sprite.bboxBottom = 13;
    // The two origin values differ as well. They shift every plain draw: the sprite has to be
    // drawn at (2, 3) to cover (0, 0) to (15, 15).
    sprite.xOrigin = 2;
    sprite.yOrigin = 3;
    sprite.frames = {items[0]};
    // The speed fields are set for the newer format alone; the version-2 test reads them back as
    // 12.50 and 1.
    if (newer) {
        sprite.extended = true;
        sprite.playbackSpeed = 12.5f;
        sprite.speedType = 1;
    }
    WriteSprites(w, {sprite}, newer);
    // With the first sprite and the first background both at index 0, the colour drawn tells which
    // of the two an index was taken for.
    BackgroundDesc b;
    b.name = "bg_green";
    b.entry = items[1];
    WriteBackgrounds(w, {b}, newer);
}

// The print of the calls in a game of the given format, and how it ended.
std::string RunCalls(uint32_t majorVersion, const std::function<void(CBuiltinCalls&)>& calls)
{
    // The first mark goes in ahead of the caller's calls and the second after them. A game that
    // ends on a fatal error does not reach the second one, and the expected text then runs on to
    // the end of the error block.
    CBuiltinCalls c;
    c.Text("----mark----").Print();
    calls(c);
    c.Text("----mark----").Print();
    HeaderDesc h;
    h.majorVersion = majorVersion;
    // The same flag picks the layout of the written resources, so that they agree with the version
    // in the header.
    const bool newer = majorVersion >= 2;
    CGameRun run;
    // Captures newer by value; the resources are written by this callback when the game is built.
    const CGameRun::Result r = run.Run(c.Game(h, {}, [newer](CArchiveWriter& w) { Resources(w, newer); }), 30);
    // The debug log after its start-up lines.
    std::string debug;
    // Drops lines that start with '#' and the line with the gamepad count, and keeps the rest.
    // Each kept line gets its newline back, since getline removes it.
    std::istringstream lines(r.debugOutput);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('#', 0) != 0 && line.find("gamepadcount") == std::string::npos) debug += line + "\n";
    // One string holds the print, the exit code and the debug log, so a single comparison covers
    // all three and a mismatch shows them together.
    return BetweenMarks(r.output, "----mark----") + "exit " + std::to_string(r.exitCode) + "\ndebug:\n" + debug;
}

// Reads surface 0, so a test has to create that surface before any other and have drawn into it.
// An untouched pixel reads 0, the same as black.
void Probe(CBuiltinCalls& c, const std::vector<std::pair<int, int>>& points)
{
    // Surface, x and y in argument order; the answer is the colour without its alpha, for example
    // 255 for opaque red.
    for (const auto& [x, y] : points) c.Nums({0, double(x), double(y)}).Call("surface_getpixel", 3).Print();
}

} // namespace

// Covers the sprite getters and setters, then copying, saving and loading with a sprite that lives
// on a texture page. Such a sprite has no bitmap of its own, which is why many of the copy and
// file calls are refused here and succeed in the surface test.
TEST(GraphicResourceBuiltinsRun, SpriteQueriesSettingsAndCopies)
{
    const std::string printed = RunCalls(1, [](CBuiltinCalls& c) {
    // Index 0 is the sprite from the archive and 9 does not exist. For 9 the existence test gives
    // 0, the two names print <undefined> and the other getters give -1, without an error.
    for (double id : {0.0, 9.0}) {
        // The sides are asked in the order left, right, top, bottom, so sprite 0 prints 1, 14, 2,
        // 13.
        for (const char* name :
             {"sprite_exists", "sprite_name", "sprite_get_name", "sprite_get_number", "sprite_get_width",
              "sprite_get_height", "sprite_get_transparent", "sprite_get_smooth", "sprite_get_preload",
              "sprite_get_xoffset", "sprite_get_yoffset", "sprite_get_bbox_mode", "sprite_get_bbox_left",
              "sprite_get_bbox_right", "sprite_get_bbox_top", "sprite_get_bbox_bottom", "sprite_get_precise"})
            c.Num(id).Call(name, 1).Print();
    }
    // A text is not refused as the index here: the answer is 16, the width of sprite 0.
    c.Text("spr").Call("sprite_get_width", 1).Print();
    // The setter itself prints 0; the two getters after it show that the new origin 5, 6 was
    // taken.
    c.Nums({0, 5, 6}).Call("sprite_set_offset", 3).Print();
    c.Num(0).Call("sprite_get_xoffset", 1).Print();
    c.Num(0).Call("sprite_get_yoffset", 1).Print();
    // Setting the origin of a missing sprite prints 0 too and raises no error, so the return value
    // does not tell success from failure.
    c.Nums({9, 5, 6}).Call("sprite_set_offset", 3).Print();
    // The mode is set before the box, and the loop further down still reads 2 after
    // sprite_set_bbox, so setting the sides leaves it alone.
    c.Nums({0, 2}).Call("sprite_set_bbox_mode", 2).Print();
    c.Num(0).Call("sprite_get_bbox_mode", 1).Print();
    // The setter takes left, top, right, bottom, another order than the getter list above; the
    // loop after it asks in the setter's order and prints 3, 4, 10, 11.
    c.Nums({0, 3, 4, 10, 11}).Call("sprite_set_bbox", 5).Print();
    for (const char* name : {"sprite_get_bbox_left", "sprite_get_bbox_top", "sprite_get_bbox_right",
                             "sprite_get_bbox_bottom", "sprite_get_bbox_mode"})
        c.Num(0).Call(name, 1).Print();
    c.Nums({0, 1}).Call("sprite_set_precise", 2).Print();
    c.Num(0).Call("sprite_get_precise", 1).Print();
    c.Nums({0, 1}).Call("sprite_set_cache_size", 2).Print();
    c.Nums({0, 1, 2}).Call("sprite_set_cache_size_ext", 3).Print();
    c.Nums({0, 1}).Call("font_set_cache_size", 2).Print();
    c.Nums({0, 0}).Call("sprite_get_tpe", 2).Print();
    // Prefetch and flush print 0 for the missing sprite 9 as well; the difference is in the debug
    // log, which names the id.
    c.Num(0).Call("sprite_prefetch", 1).Print();
    c.Num(9).Call("sprite_prefetch", 1).Print();
    c.Num(0).Call("sprite_flush", 1).Print();
    c.Num(9).Call("sprite_flush", 1).Print();
    // Not supported: it prints -1 and leaves "unsupported function" in the debug log without a
    // newline, so the next message there follows on the same line.
    c.Num(0).Call("sprite_add_sprite", 1).Print();
    // Gives the next free index, 1, which the calls below use. The duplicate of the missing sprite
    // 9 gives -1 and takes no index.
    c.Num(0).Call("sprite_duplicate", 1).Print();
    c.Num(9).Call("sprite_duplicate", 1).Print();
    // Refused because the source, sprite 0, was not duplicated. The error is reported and the game
    // goes on, and sprite 1 keeps its one frame.
    c.Nums({1, 0}).Call("sprite_merge", 2).Print();
    c.Num(1).Call("sprite_get_number", 1).Print();
    // Assigning from sprite 0 is allowed, but afterwards sprite 1 no longer counts as duplicated:
    // sprite_set_alpha_from_sprite refuses it as a destination a few calls later.
    c.Nums({1, 0}).Call("sprite_assign", 2).Print();
    c.Num(1).Call("sprite_get_number", 1).Print();
    c.Nums({9, 0}).Call("sprite_assign", 2).Print();
    c.Nums({9, 0}).Call("sprite_merge", 2).Print();
    c.Nums({1, 0}).Call("sprite_set_alpha_from_sprite", 2).Print();
    // Sprite 0 has no bitmap to save, so no s.png comes to exist in this game. The sprite_add
    // after it gives -1, and index 2 stays missing for the getters, replaces and deletes that
    // follow.
    c.Text("s.png").Nums({0, 0}).Call("sprite_save", 3).Print();
    c.Nums({1, 0, 0, 0, 0}).Text("s.png").Call("sprite_add", 6).Print();
    c.Num(2).Call("sprite_get_width", 1).Print();
    c.Num(2).Call("sprite_get_xoffset", 1).Print();
    c.Nums({1, 0, 0, 4, 5}).Text("s.png").Num(2).Call("sprite_replace", 7).Print();
    c.Num(2).Call("sprite_get_yoffset", 1).Print();
    c.Nums({1, 0, 0, 4, 5}).Text("s.png").Num(9).Call("sprite_replace", 7).Print();
    c.Nums({2, 1, 0, 0, 0, 0, 0, 0, 0}).Call("sprite_collision_mask", 9).Print();
    c.Num(2).Call("sprite_get_precise", 1).Print();
    // Deleting a missing sprite gives -1 both times and raises no error, unlike background_delete,
    // which reports one.
    c.Num(2).Call("sprite_delete", 1).Print();
    c.Num(2).Call("sprite_delete", 1).Print();
    c.Num(2).Call("sprite_exists", 1).Print();
    // The name lookup gives index 0, and the types are 1 for a sprite, 4 for a background and -1
    // for an unknown name.
    c.Text("spr_red").Call("asset_get_index", 1).Print();
    c.Text("spr_red").Call("asset_get_type", 1).Print();
    c.Text("bg_green").Call("asset_get_type", 1).Print();
    c.Text("nothing").Call("asset_get_type", 1).Print();
    });
    // A block headed ERROR is followed by the answer of the call that raised it, as the game
    // carries on; after FATAL ERROR nothing more is printed.
    EXPECT_EQ(printed,
              "1\nspr_red\nspr_red\n1\n16\n16\n1\n0\n1\n2\n3\n0\n1\n14\n2\n13\n0\n0\n<undefined>\n<undefined>\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n16\n0\n5\n6\n0\n0\n2\n0\n3\n4\n10\n11\n2\n0\n1\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n-1\n1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "sprite_merge() requires the source sprite to have been duplicated\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n0\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Cannot assign to or from non-existing sprite\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Cannot merge to or from non-existing sprite\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n-1\n-1\n-1\n-1\n-1\n-1\n0\n-1\n-1\n-1\n0\n0\n1\n4\n-1\nexit 0\ndebug:\n"
              "sprite_prefetch: Sprite id 9 not found\nsprite_flush: Sprite id 9 not found\n"
              "unsupported functionsprite_save() failed - no bitmap data available\n");
}

// The same course as for sprites, but backgrounds can also be created in one colour or as a
// gradient, so indices 1 to 4 fill up during the test. Index 5 is the next one and stays missing,
// because loading a file fails.
TEST(GraphicResourceBuiltinsRun, BackgroundQueriesAndCopies)
{
    const std::string printed = RunCalls(1, [](CBuiltinCalls& c) {
        // Background 0 is 8 by 4. For 9 the existence test gives 0, the names <undefined> and the
        // other five getters -1.
        for (double id : {0.0, 9.0})
            for (const char* name : {"background_exists", "background_name", "background_get_name",
                                     "background_get_width", "background_get_height", "background_get_transparent",
                                     "background_get_smooth", "background_get_preload"})
                c.Num(id).Call(name, 1).Print();
        c.Text("bg").Call("background_get_width", 1).Print();
        // Arguments are width, height and colour. The two spellings are one function to a game and
        // hand out indices 1 and 2, read back as width 4 and height 3.
        c.Nums({4, 2, 255}).Call("background_create_colour", 3).Print();
        c.Nums({6, 3, 255}).Call("background_create_color", 3).Print();
        c.Num(1).Call("background_get_width", 1).Print();
        c.Num(2).Call("background_get_height", 1).Print();
        c.Nums({5, 7, 255, 65280, 1}).Call("background_create_gradient", 5).Print();
        c.Num(3).Call("background_get_height", 1).Print();
        // Prints 0 without an error block; the refusal, as background 0 was not duplicated, is in
        // the debug log.
        c.Nums({1, 0}).Call("background_set_alpha_from_background", 2).Print();
        // Gives index 4. The missing source 9 raises an error and gives -1, where sprite_duplicate
        // gave -1 silently.
        c.Num(0).Call("background_duplicate", 1).Print();
        c.Num(9).Call("background_duplicate", 1).Print();
        // Background 1 takes the size of 0, so its width goes from 4 to 8. A missing source raises
        // an error and gives 0.
        c.Nums({1, 0}).Call("background_assign", 2).Print();
        c.Num(1).Call("background_get_width", 1).Print();
        c.Nums({1, 9}).Call("background_assign", 2).Print();
        // This call and the next are unsupported and give -1. Both leave the same words in the
        // debug log without a newline, so they stand in front of the background_save message
        // there.
        c.Num(0).Call("background_add_background", 1).Print();
        c.Nums({0, 1}).Call("background_replace_background", 2).Print();
        // Background 0 has no bitmap, so the save fails with a debug line and prints 0, and b.png
        // is not written. The missing background 9 raises an error instead.
        c.Text("b.png").Num(0).Call("background_save", 2).Print();
        c.Text("b.png").Num(9).Call("background_save", 2).Print();
        // Without the file this gives -1, and index 5 is not taken.
        c.Nums({0, 0}).Text("b.png").Call("background_add", 3).Print();
        c.Num(5).Call("background_get_width", 1).Print();
        // A failed load leaves the target as it was: background 2 still reads its width of 6.
        c.Nums({1, 0}).Text("b.png").Num(2).Call("background_replace", 4).Print();
        c.Num(2).Call("background_get_width", 1).Print();
        c.Nums({1, 0}).Text("b.png").Num(9).Call("background_replace", 4).Print();
        c.Num(0).Call("background_prefetch", 1).Print();
        c.Num(9).Call("background_prefetch", 1).Print();
        c.Num(0).Call("background_flush", 1).Print();
        c.Num(9).Call("background_flush", 1).Print();
        // Index 5 was not handed out, so both deletes raise the same error and the existence test
        // after them gives 0.
        c.Num(5).Call("background_delete", 1).Print();
        c.Num(5).Call("background_delete", 1).Print();
        c.Num(5).Call("background_exists", 1).Print();
    });
    // The debug lines at the end follow the order of the calls above, so moving a failing call
    // changes this part too.
    EXPECT_EQ(printed,
              "1\nbg_green\nbg_green\n8\n4\n0\n0\n1\n0\n<undefined>\n<undefined>\n-1\n-1\n-1\n-1\n-1\n8\n1\n2\n4\n"
              "3\n3\n7\n0\n4\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to duplicate non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "1\n8\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Error assigning a background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "-1\n-1\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to save non-existing background bitmap.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "-1\n-1\n0\n6\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to replace non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\nexit 0\ndebug:\nBoth bitmaps need to be duplicated first\n"
              "unsupported functionunsupported functionbackground_save() failed - no bitmap data available\n"
              "background_prefetch: Background id 9 not found\nbackground_flush: Background id 9 not found\n");
}

// The archive has no font, so index 0 is free at the start and is taken by the first font made
// here. Sprite fonts follow as 1 and 2.
TEST(GraphicResourceBuiltinsRun, FontQueriesAndSpriteFonts)
{
    const std::string printed = RunCalls(1, [](CBuiltinCalls& c) {
        // Both indices are missing at this point and answer alike: size, bold and italic give 0,
        // the first and last character -1, and the font name an empty line.
        for (double id : {0.0, 9.0})
            for (const char* name : {"font_exists", "font_name", "font_get_name", "font_get_fontname",
                                     "font_get_size", "font_get_bold", "font_get_italic", "font_get_first",
                                     "font_get_last"})
                c.Num(id).Call(name, 1).Print();
        c.Text("f").Call("font_get_size", 1).Print();
        // The setting starts as 1 and reads 0 after the setter; the setter's own answer is 0 in
        // either case.
        c.Call("font_add_get_enable_aa", 0).Print();
        c.Num(0).Call("font_add_enable_aa", 1).Print();
        c.Call("font_add_get_enable_aa", 0).Print();
        c.Nums({1, 1, 1}).Call("font_add_enable_aa", 1).Print();
        c.Num(512).Call("font_set_dynamic_texture_size", 1).Print();
        c.Call("font_get_dynamic_texture_size", 0).Print();
        // The font file does not exist, yet the call hands out index 0. The debug log reports the
        // missing file, and the font keeps what was asked for: size 12 and characters 32 to 127.
        c.Nums({12, 0, 0, 32, 127}).Text("nothing.ttf").Call("font_add", 6).Print();
        // Gives index 1. The missing sprite 9 raises an error and gives -1, so no index is lost.
        c.Nums({0, 65, 1, 2}).Call("font_add_sprite", 4).Print();
        c.Nums({9, 65, 1, 2}).Call("font_add_sprite", 4).Print();
        // Font 0 exists although its file was not found. Its resource name is the generated
        // __newfont0, while font_get_fontname gives the file name.
        for (const char* name : {"font_exists", "font_get_first", "font_get_last", "font_get_size",
                                 "font_get_bold", "font_get_name", "font_get_fontname"})
            c.Num(0).Call(name, 1).Print();
        // Pushed from the last argument to the first, this is sprite 0, the characters "AB", then
        // 1 and 0. It gives index 2.
        c.Nums({1, 0}).Text("AB").Num(0).Call("font_add_sprite_ext", 4).Print();
        c.Num(1).Call("font_get_first", 1).Print();
        c.Num(1).Call("font_get_last", 1).Print();
        // Gives 1, but font 0 still reads 32 as its first character and not 48. The two calls
        // below fail for a missing font and for a missing sprite, each with its own error text and
        // a 0.
        c.Nums({0, 0, 48, 1, 0}).Call("font_replace_sprite", 5).Print();
        c.Num(0).Call("font_get_first", 1).Print();
        c.Nums({9, 0, 48, 1, 0}).Call("font_replace_sprite", 5).Print();
        c.Nums({0, 9, 48, 1, 0}).Call("font_replace_sprite", 5).Print();
        c.Nums({1, 0}).Text("xyz").Nums({1, 0}).Call("font_replace_sprite_ext", 5).Print();
        c.Num(1).Call("font_get_last", 1).Print();
        // The first delete gives 1. The second finds the font gone and raises an error with a 0,
        // and the existence test confirms it.
        c.Num(1).Call("font_delete", 1).Print();
        c.Num(1).Call("font_delete", 1).Print();
        c.Num(1).Call("font_exists", 1).Print();
        // A text where a number belongs ends the game.
        c.Num(0).Text("x").Text("AB").Num(0).Call("font_add_sprite_ext", 4).Print();
    });
    // Ends with exit 1: the fatal error names argument 3, the text "x", and the closing mark is
    // not printed.
    EXPECT_EQ(printed,
              "0\n<undefined>\n<undefined>\n\n0\n0\n0\n-1\n-1\n0\n<undefined>\n<undefined>\n\n0\n0\n0\n-1\n-1\n0\n"
              "1\n0\n0\n0\n0\n512\n0\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to create font from non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "1\n32\n127\n12\n0\n__newfont0\nnothing.ttf\n2\n32\n34\n1\n32\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to replace non-existing font.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to replace font from non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n34\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing font.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "font_add_sprite_ext argument 3 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "exit 1\ndebug:\nFreeType :: unable to find font file nothing.ttf\n");
}

// Drawing into a surface, with the pixels read back: the sprite at its
// origin, scaled, in part, stretched and tiled, and the background beside it.
TEST(GraphicResourceBuiltinsRun, SpritesAndBackgroundsDrawIntoASurface)
{
    const std::string printed = RunCalls(1, [](CBuiltinCalls& c) {
        // The first surface gets index 0, the one Probe reads. The calls that only prepare the
        // drawing drop their answers, so the print starts with the draw calls.
        c.Nums({64, 64}).Call("surface_create", 2).Drop();
        c.Num(0).Call("surface_set_target", 1).Drop();
        // The origin 2, 3 is taken off the position, so the sprite covers (0, 0) to (15, 15).
        c.Nums({0, 0, 2, 3}).Call("draw_sprite", 4).Print();
        // The origin shrinks with the scale, to 1 and 1.5, so the 8 by 8 picture ends before (47,
        // 7), which reads 0.
        c.Nums({0, 0, 40, 0, 0.5, 0.5, 0, 16777215, 1}).Call("draw_sprite_ext", 9).Print();
        // A part is placed by its own corner and not by the sprite's origin: it covers (20, 0) to
        // (23, 3), and both of these pixels are red.
        c.Nums({0, 0, 0, 0, 4, 4, 20, 0}).Call("draw_sprite_part", 8).Print();
        // Scale 2 makes the 4 by 4 part cover (30, 0) to (37, 7). The tint 255 is red and leaves a
        // red sprite as it is.
        c.Nums({0, 0, 0, 0, 4, 4, 30, 0, 2, 2, 255, 1}).Call("draw_sprite_part_ext", 12).Print();
        c.Nums({0, 0, 0, 40, 8, 8}).Call("draw_sprite_stretched", 6).Print();
        // The tint 16711680 is blue. Tinting multiplies the channels, so red becomes black and the
        // pixels read 0.
        c.Nums({0, 0, 10, 40, 4, 4, 16711680, 1}).Call("draw_sprite_stretched_ext", 8).Print();
        // The four colours are one for each corner, all white, so the 8 by 8 part keeps its red.
        c.Nums({0, 0, 0, 0, 8, 8, 20, 40, 1, 1, 0, 16777215, 16777215, 16777215, 16777215, 1})
            .Call("draw_sprite_general", 16).Print();
        // Four corners in turn, from (0, 52) round to (0, 60), then the alpha; the probes (1, 53)
        // and (15, 59) lie just inside them.
        c.Nums({0, 0, 0, 52, 16, 52, 16, 60, 0, 60, 1}).Call("draw_sprite_pos", 11).Print();
        // The missing sprite raises an error and the remaining draws still happen, which the later
        // probes show.
        c.Nums({9, 0, 0, 0}).Call("draw_sprite", 4).Print();
        // A background has no origin to take off: it covers (50, 20) to (57, 23), and (58, 24)
        // stays 0.
        c.Nums({0, 50, 20}).Call("draw_background", 3).Print();
        // Scales of 0.5 and 2 turn the 8 by 4 picture into 4 by 8, so (53, 37) is still green.
        c.Nums({0, 50, 30, 0.5, 2, 0, 16777215, 1}).Call("draw_background_ext", 8).Print();
        c.Nums({0, 30, 50, 4, 4}).Call("draw_background_stretched", 5).Print();
        // A red tint on green gives black, so (36, 50) reads 0; the same holds for the blue tint
        // at (46, 50) below.
        c.Nums({0, 36, 50, 4, 4, 255, 1}).Call("draw_background_stretched_ext", 7).Print();
        c.Nums({0, 0, 0, 2, 2, 42, 50}).Call("draw_background_part", 7).Print();
        c.Nums({0, 0, 0, 2, 2, 46, 50, 2, 2, 16711680, 1}).Call("draw_background_part_ext", 11).Print();
        c.Nums({0, 0, 0, 4, 4, 52, 50, 1, 1, 0, 16777215, 16777215, 16777215, 16777215, 1})
            .Call("draw_background_general", 15).Print();
        c.Nums({9, 0, 0}).Call("draw_background", 3).Print();
        // Has to come before the sprites are taken from surface 0, so that it is a finished
        // picture and no longer the drawing target.
        c.Call("surface_reset_target", 0).Drop();
        // Sprites made from the drawn surface: frames, saved files loaded back.
        c.Nums({0, 0, 0, 16, 16, 0, 0, 1, 2}).Call("sprite_create_from_surface", 9).Print();
        // Adds the 8 by 8 area at (40, 0) as a second frame of sprite 1. The sprite keeps its
        // width of 16, and the origin 1, 2 comes from the call that made it.
        c.Nums({1, 0, 40, 0, 8, 8, 0, 0}).Call("sprite_add_from_surface", 8).Print();
        for (const char* name : {"sprite_get_number", "sprite_get_width", "sprite_get_xoffset", "sprite_get_yoffset"})
            c.Num(1).Call(name, 1).Print();
        // Saves the second frame. Sprite 1 has a bitmap of its own, so this time the file is
        // written and can be loaded as sprite 2; its width of 16 is that of the sprite, not of the
        // 8 by 8 area.
        c.Text("s.png").Nums({1, 1}).Call("sprite_save", 3).Print();
        c.Nums({1, 0, 0, 3, 4}).Text("s.png").Call("sprite_add", 6).Print();
        c.Num(2).Call("sprite_get_width", 1).Print();
        c.Num(2).Call("sprite_get_xoffset", 1).Print();
        // The replace gives 1 and keeps index 2, but the origin is the new one: the y offset reads
        // 6.
        c.Nums({1, 0, 0, 5, 6}).Text("s.png").Num(2).Call("sprite_replace", 7).Print();
        c.Num(2).Call("sprite_get_yoffset", 1).Print();
        // Writes both frames into one picture. Loading it with a frame count of 2 cuts it up
        // again, so sprite 3 is 16 wide and has 2 frames.
        c.Text("strip.png").Num(1).Call("sprite_save_strip", 2).Print();
        c.Nums({2, 0, 0, 0, 0}).Text("strip.png").Call("sprite_add", 6).Print();
        c.Num(3).Call("sprite_get_width", 1).Print();
        c.Num(3).Call("sprite_get_number", 1).Print();
        // The copy is sprite 4 with 2 frames. Merging sprite 3 adds its 2 to make 4, and assigning
        // sprite 2 then replaces them all by its single frame.
        c.Num(1).Call("sprite_duplicate", 1).Print();
        c.Nums({4, 3}).Call("sprite_merge", 2).Print();
        c.Num(4).Call("sprite_get_number", 1).Print();
        c.Nums({4, 2}).Call("sprite_assign", 2).Print();
        c.Num(4).Call("sprite_get_number", 1).Print();
        // Changes sprite 1 after sprite 3 was loaded from its file, so sprite 3 keeps full alpha.
        // The two draws below compare them.
        c.Nums({1, 2}).Call("sprite_set_alpha_from_sprite", 2).Print();
        c.Nums({1, 1, 0, 0, 0, 0, 0, 0, 0}).Call("sprite_collision_mask", 9).Print();
        c.Num(1).Call("sprite_get_precise", 1).Print();
        // Gives index 5. The next call adds a grabbed picture to sprite 1 instead, which then has
        // 3 frames.
        c.Nums({0, 0, 8, 8, 0, 0, 0, 0}).Call("sprite_create_from_screen", 8).Print();
        c.Nums({1, 0, 0, 8, 8, 0, 0}).Call("sprite_add_from_screen", 7).Print();
        c.Num(1).Call("sprite_get_number", 1).Print();
        c.Num(1).Call("sprite_prefetch", 1).Print();
        c.Num(1).Call("sprite_flush", 1).Print();
        // Draws into surface 0 again, before any probe is made, so the pixels read below hold both
        // rounds of drawing.
        c.Num(0).Call("surface_set_target", 1).Drop();
        // Frame 1 of sprite 1, whose alpha was changed, reads 85, which is 255 / 3; frame 1 of the
        // unchanged sprite 3 at (60, 0) reads 255.
        c.Nums({1, 1, 60, 60}).Call("draw_sprite", 4).Print();
        c.Nums({3, 1, 60, 0}).Call("draw_sprite", 4).Print();
        c.Call("surface_reset_target", 0).Drop();
        Probe(c, {{60, 60}, {63, 63}, {60, 0}, {63, 3}});
        // For most of the shapes the points are a first and a last pixel inside, some followed by
        // one just outside. A shift or a wrong size of one draw shows as a swapped 0 in its group.
        Probe(c, {{0, 0}, {13, 12}, {14, 13}, {40, 0}, {47, 7}, {48, 8}, {20, 0}, {23, 3}, {24, 4}, {30, 0},
                  {37, 7}, {0, 40}, {7, 47}, {8, 48}, {10, 40}, {13, 43}, {20, 40}, {27, 47}, {1, 53},
                  {15, 59}, {50, 20}, {57, 23}, {58, 24}, {50, 30}, {53, 37}, {30, 50}, {33, 53}, {36, 50},
                  {42, 50}, {43, 51}, {46, 50}, {49, 53}, {52, 50}, {55, 53}});
        // Tiled forms fill the room; a second surface shows them alone.
        c.Nums({64, 64}).Call("surface_create", 2).Drop();
        // A surface of its own, index 1, as the tiles would cover the pixels probed above.
        c.Num(1).Call("surface_set_target", 1).Drop();
        c.Nums({0, 0, 5, 5}).Call("draw_sprite_tiled", 4).Print();
        c.Call("surface_reset_target", 0).Drop();
        // Probe reads surface 0, so these calls name surface 1 themselves. All three points, far
        // corners included, are red.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {20, 20}, {63, 63}})
            c.Nums({1, double(x), double(y)}).Call("surface_getpixel", 3).Print();
        c.Nums({64, 64}).Call("surface_create", 2).Drop();
        // Three tiled layers go into surface 2, one over the other, so the last of them decides
        // the pixels.
        c.Num(2).Call("surface_set_target", 1).Drop();
        c.Nums({0, 0, 5, 5, 0.5, 0.5, 255, 1}).Call("draw_sprite_tiled_ext", 8).Print();
        c.Nums({0, 1, 1}).Call("draw_background_tiled", 3).Print();
        c.Nums({0, 1, 1, 1, 1, 16711680, 1}).Call("draw_background_tiled_ext", 7).Print();
        c.Call("surface_reset_target", 0).Drop();
        // The last layer is green tinted with blue, which gives black over the whole surface: all
        // five points read 0.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {9, 2}, {5, 5}, {63, 63}})
            c.Nums({2, double(x), double(y)}).Call("surface_getpixel", 3).Print();
    });
    EXPECT_EQ(printed,
              "0\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n0\n2\n16\n1\n2\n0\n2\n16\n3\n1\n6\n0\n3\n16\n2\n4\n0\n4\n0\n1\n0\n0\n1\n5\n0\n3\n0\n0\n0\n0\n85\n"
              "85\n255\n255\n255\n255\n255\n255\n0\n0\n255\n255\n0\n255\n255\n255\n255\n0\n0\n0\n255\n255\n255\n"
              "255\n65280\n65280\n0\n65280\n65280\n65280\n65280\n0\n65280\n65280\n0\n0\n65280\n65280\n0\n255\n255\n"
              "255\n0\n0\n0\n0\n0\n0\n0\n0\nexit 0\ndebug:\n");
}

// In version-2 games sprites have a playback speed, and a drawn background
// index names a sprite.
TEST(GraphicResourceBuiltinsRun, VersionTwoSpeedsAndBackgroundDraws)
{
    // Version 2 makes RunCalls write the newer resource layout, with the speed fields filled in.
    const std::string printed = RunCalls(2, [](CBuiltinCalls& c) {
        c.Num(0).Call("sprite_get_speed", 1).Print();
        c.Num(0).Call("sprite_get_speed_type", 1).Print();
        // The setter takes the sprite, the speed and the type, and prints 0; the getters after it
        // give 7.50 and 0.
        c.Nums({0, 7.5, 0}).Call("sprite_set_speed", 3).Print();
        c.Num(0).Call("sprite_get_speed", 1).Print();
        c.Num(0).Call("sprite_get_speed_type", 1).Print();
        // The getters give -1 for a missing sprite and the setter 0. None of them raises an error,
        // but each leaves a line in the debug log.
        c.Num(9).Call("sprite_get_speed", 1).Print();
        c.Num(9).Call("sprite_get_speed_type", 1).Print();
        c.Nums({9, 1, 1}).Call("sprite_set_speed", 3).Print();
        c.Nums({32, 32}).Call("surface_create", 2).Drop();
        c.Num(0).Call("surface_set_target", 1).Drop();
        // Index 0 is drawn as the sprite, so the pixels are red and not green. Its origin is taken
        // off as well: it covers (2, 1) to (17, 16), and (19, 19) reads 0.
        c.Nums({0, 4, 4}).Call("draw_background", 3).Print();
        // Stretching ignores the origin, so the 4 by 4 picture covers (24, 24) to (27, 27).
        c.Nums({0, 24, 24, 4, 4}).Call("draw_background_stretched", 5).Print();
        c.Call("surface_reset_target", 0).Drop();
        Probe(c, {{4, 4}, {19, 19}, {20, 20}, {24, 24}, {27, 27}, {28, 28}});
        // A text as the speed is argument 2 and ends the game with exit 1, so it stands last.
        c.Num(0).Text("fast").Num(0).Call("sprite_set_speed", 3).Print();
    });
    EXPECT_EQ(printed,
              "12.50\n1\n0\n7.50\n0\n-1\n-1\n0\n0\n0\n255\n0\n0\n255\n255\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "sprite_set_speed argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "exit 1\ndebug:\nSprite id 9 not found\nSprite id 9 not found\nSprite id 9 not found\n");
}

// Frames by the caller's image_index, the id-array forms, a background
// grabbed from the screen and the shape builtins on a bitmap sprite.
TEST(GraphicResourceBuiltinsRun, FramesArraysGrabsAndShapes)
{
    const std::string printed = RunCalls(1, [](CBuiltinCalls& c) {
        c.Nums({32, 32}).Call("surface_create", 2).Drop();
        c.Num(0).Call("surface_set_target", 1).Drop();
        // A negative frame takes the frame from the calling instance's image_index. The picture
        // still lands at (0, 0) to (15, 15).
        c.Nums({0, -1, 2, 3}).Call("draw_sprite", 4).Print();
        // A quarter of the size, so 4 by 4 pixels from about x 17.5 and y 2.25: (19, 3) and (20,
        // 4) are red, (16, 0) is not.
        c.Nums({0, -3, 18, 3, 0.25, 0.25, 0, 16777215, 1}).Call("draw_sprite_ext", 9).Print();
        c.Call("surface_reset_target", 0).Drop();
        Probe(c, {{0, 0}, {15, 15}, {16, 16}, {16, 0}, {19, 3}, {20, 4}});
        // The array that array_create leaves on the stack is the argument of the next call, here
        // two elements of 0.
        c.Nums({2, 0}).Call("array_create", 2).Call("sprite_prefetch_multi", 1).Print();
        // Two elements of 9 give two debug lines, one for each element, while the call itself
        // still prints 0.
        c.Nums({2, 9}).Call("array_create", 2).Call("sprite_flush_multi", 1).Print();
        c.Nums({2, 0}).Call("array_create", 2).Call("background_prefetch_multi", 1).Print();
        c.Nums({2, 9}).Call("array_create", 2).Call("background_flush_multi", 1).Print();
        // A plain number in place of an array gives -1 and a debug line, and the game goes on.
        c.Num(3).Call("sprite_prefetch_multi", 1).Print();
        // The grabbed background takes index 1 and has the asked width of 8.
        c.Nums({0, 0, 8, 8, 0, 0}).Call("background_create_from_screen", 6).Print();
        c.Num(1).Call("background_get_width", 1).Print();
        // On the existing bitmap sprite the shape calls give 0 and do nothing visible in the
        // print; with the missing sprite 9 each of them raises the error for drawing a missing
        // sprite.
        c.Nums({0, 0, 0, 0, 0, 1, 1, 0, 0}).Call("collision_shape", 9).Print();
        c.Nums({9, 0, 0, 0, 0, 1, 1, 0, 0}).Call("collision_shape", 9).Print();
        c.Nums({0, 0, 0, 0, 0, 0, 1, 1, 0, 16777215, 0, 1}).Call("draw_shape", 12).Print();
        c.Nums({9, 0, 0, 0, 0, 0, 1, 1, 0, 16777215, 0, 1}).Call("draw_shape", 12).Print();
        c.Nums({0, 0, 0, 0, 0, 0, 1, 1, 0, 16777215, 1}).Call("draw_shape_string", 11).Print();
        c.Nums({9, 0, 0, 0, 0, 0, 1, 1, 0, 16777215, 1}).Call("draw_shape_string", 11).Print();
        c.Nums({9, 0, 0, 0, 0, 4, 4, 0}).Call("draw_sprite_part", 8).Print();
        c.Nums({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).Call("draw_sprite_pos", 11).Print();
    });
    EXPECT_EQ(printed,
              "0\n0\n255\n255\n0\n0\n255\n255\n0\n0\n0\n0\n-1\n1\n8\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to draw non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "exit 0\ndebug:\nsprite_flush_multi: Sprite id 9 not found\n"
              "sprite_flush_multi: Sprite id 9 not found\nbackground_flush_multi: Background id 9 not found\n"
              "background_flush_multi: Background id 9 not found\n"
              "sprite_prefetch_multi: parameter should be array of sprite indices\n");
}

// A game of the older archive generation calls the longer forms and the
// forms that keep the image's alpha.
TEST(GraphicResourceBuiltinsRun, OlderGenerationForms)
{
    // Built by hand and not through RunCalls, as the header needs a tag that RunCalls does not
    // set. The marks therefore have to be added here, and the debug log is left out of the
    // comparison.
    CBuiltinCalls c;
    c.Text("----mark----").Print();
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 0, 0, 0}).Call("draw_sprite", 4).Drop();
    c.Call("surface_reset_target", 0).Drop();
    // Takes 11 arguments where the other tests pass 9. The origin 3, 4 stays at the end, and the
    // precise and preload getters below both read 1.
    c.Nums({0, 0, 0, 16, 16, 1, 0, 0, 1, 3, 4}).Call("sprite_create_from_surface", 11).Print();
    // The shorter form with 6 arguments adds a second frame to sprite 1.
    c.Nums({1, 0, 0, 0, 8, 8}).Call("sprite_add_from_surface", 6).Print();
    for (const char* name : {"sprite_get_number", "sprite_get_xoffset", "sprite_get_precise", "sprite_get_preload"})
        c.Num(1).Call(name, 1).Print();
    // Writes the first frame of sprite 1 to o.png, which the loading calls below depend on.
    c.Text("o.png").Nums({1, 0}).Call("sprite_save", 3).Print();
    // Becomes sprite 2, 16 wide, with the origin's x at 5 and both precise and preload at 1.
    c.Nums({1, 1, 0, 0, 1, 5, 6}).Text("o.png").Call("sprite_add", 8).Print();
    for (const char* name : {"sprite_get_width", "sprite_get_xoffset", "sprite_get_precise", "sprite_get_preload"})
        c.Num(2).Call(name, 1).Print();
    c.Nums({1, 1, 0, 0, 0, 0, 7, 8}).Text("o.png").Num(2).Call("sprite_replace", 9).Print();
    c.Num(2).Call("sprite_get_yoffset", 1).Print();
    // Becomes sprite 3; the origin 2, 3 is at the end of the arguments, so its y offset reads 3.
    c.Nums({1, 0, 1, 2, 3}).Text("o.png").Call("sprite_add_alpha", 6).Print();
    c.Num(3).Call("sprite_get_yoffset", 1).Print();
    // Prints -1 although the sprite was replaced: the x offset reads the new 4 afterwards. The
    // missing sprite 9 gives -1 as well, so the answer does not tell the two apart.
    c.Nums({1, 0, 1, 4, 5}).Text("o.png").Num(3).Call("sprite_replace_alpha", 7).Print();
    c.Num(3).Call("sprite_get_xoffset", 1).Print();
    c.Nums({1, 0, 1, 4, 5}).Text("o.png").Num(9).Call("sprite_replace_alpha", 7).Print();
    // The screen forms differ in length too: 10 arguments to create sprite 4 and 5 to add a frame
    // to sprite 1.
    c.Nums({0, 0, 8, 8, 0, 0, 0, 0, 0, 0}).Call("sprite_create_from_screen", 10).Print();
    c.Nums({1, 0, 0, 8, 8}).Call("sprite_add_from_screen", 5).Print();
    // The fourth argument is the preload flag, which the getter reads back as 0.
    c.Nums({4, 2, 255, 0}).Call("background_create_colour", 4).Print();
    c.Num(1).Call("background_get_preload", 1).Print();
    // Backgrounds count apart from sprites: after the coloured one at 1, the screen grab gets 2,
    // the surface grab 3 and the gradient 4.
    c.Nums({0, 0, 8, 8, 0, 0, 1}).Call("background_create_from_screen", 7).Print();
    c.Nums({0, 0, 0, 8, 8, 0, 0, 0}).Call("background_create_from_surface", 8).Print();
    c.Num(3).Call("background_get_preload", 1).Print();
    c.Nums({4, 4, 255, 0, 0, 0}).Call("background_create_gradient", 6).Print();
    c.Num(4).Call("background_get_preload", 1).Print();
    c.Text("----mark----").Print();
    HeaderDesc h;
    h.majorVersion = 1;
    // The tag has to be set before Game builds the archive; it selects the generation whose longer
    // argument lists are used above.
    h.tag = "GEN7";
    CGameRun run;
    // Passes false for the newer layout, in keeping with major version 1.
    const CGameRun::Result r = run.Run(c.Game(h, {}, [](CArchiveWriter& w) { Resources(w, false); }), 30);
    const std::string printed = BetweenMarks(r.output, "----mark----") + "exit " + std::to_string(r.exitCode) + "\n";
    // The forms take different argument counts but hand out indices in the same way, so a form
    // that failed would shift the numbers after it.
    EXPECT_EQ(printed,
              "1\n0\n2\n3\n1\n1\n0\n2\n16\n5\n1\n1\n1\n7\n3\n3\n-1\n4\n-1\n4\n0\n1\n0\n2\n3\n0\n4\n0\nexit 0\n");
}

}  // namespace GraphicResourceBuiltins_e2e_test

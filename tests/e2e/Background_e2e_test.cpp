// Games whose room creation code draws, copies, saves and loads backgrounds
// of a written archive; the run prints what the scripts saw.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "e2e/BuiltinCalls.h"

namespace Background_e2e_test {

using namespace archive;

namespace {

constexpr uint32_t Green = 0xFF00FF00u;

// An older-format game with one 8 x 4 green background on a PNG page.
CArchiveWriter BackgroundGame(const CBuiltinCalls& calls)
{
    HeaderDesc h;
    h.majorVersion = 1;
    return calls.Game(h, {}, [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 8, .h = 4, .cw = 8, .ch = 4, .uw = 8, .uh = 4, .page = 0}});
        std::vector<uint32_t> page(16 * 16, 0xFFFFFFFFu);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) page[size_t(y) * 16 + size_t(x)] = Green;
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, page)}}, false);
        BackgroundDesc b;
        b.name = "bg_green";
        b.entry = items[0];
        WriteBackgrounds(w, {b}, false);
    });
}

} // namespace

TEST(BackgroundGameRun, DrawnIntoASurfaceCopiedSavedAndLoaded)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Nums({0, 4, 4}).Call("draw_background", 3).Drop();
    c.Nums({0, 20, 20, 0, 8}).Call("draw_background_stretched", 5).Drop();
    c.Call("surface_reset_target", 0).Drop();
    // Inside, left of, right of and below the image; the empty stretch.
    const int probes[][2] = {{4, 4}, {11, 7}, {3, 5}, {12, 5}, {6, 8}, {20, 20}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    // A copy of the page image gets its own pixels, which save and load back.
    c.Num(0).Call("background_duplicate", 1).Print();
    c.Text("copy.png").Num(1).Call("background_save", 2).Drop();
    c.Nums({0, 0}).Text("copy.png").Call("background_add", 3).Print();
    c.Num(2).Call("background_get_width", 1).Print();
    c.Num(2).Call("background_get_height", 1).Print();
    // Files that are not there.
    c.Nums({0, 0}).Text("nowhere.png").Call("background_add", 3).Print();
    c.Nums({0, 0}).Text("nowhere.png").Num(0).Call("background_replace", 4).Print();
    c.Text("bg_green").Call("asset_get_index", 1).Print();
    // A file that is there but is no image: the replace answers false and
    // the background keeps its image; an add gives an empty background.
    c.Text("bad.png").Call("file_text_open_write", 1).Print();  // the first file is 1
    c.Text("not an image").Num(1).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Drop();
    c.Nums({0, 0}).Text("bad.png").Num(1).Call("background_replace", 4).Print();
    c.Num(1).Call("background_get_width", 1).Print();
    c.Nums({0, 0}).Text("bad.png").Call("background_add", 3).Print();
    c.Num(3).Call("background_get_width", 1).Print();
    CGameRun run;
    const CGameRun::Result r = run.Run(BackgroundGame(c), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // Engine colours: green 65280, the cleared surface 0.
    EXPECT_NE(r.output.find("65280\n65280\n0\n0\n0\n0\n1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("2\n8\n4\n-1\n0\n0\n1\n0\n8\n3\n0\n"), std::string::npos) << r.output;
    const std::string all = r.output + r.debugOutput + r.stderrText;
    EXPECT_NE(all.find("Failed to decode background data in bad.png"), std::string::npos) << all;
}

// A game of the older archive generation calls the longer forms and the
// forms that keep the image's alpha.
TEST(BackgroundGameRun, OlderGenerationKeepsTheAlphaForms)
{
    CBuiltinCalls c;
    // A copy of the page image, saved as a file to load back.
    c.Num(0).Call("background_duplicate", 1).Print();
    c.Text("copy.png").Num(1).Call("background_save", 2).Drop();
    c.Num(0).Text("copy.png").Call("background_add_alpha", 2).Print();
    c.Num(2).Call("background_get_width", 1).Print();
    c.Num(2).Call("background_get_transparent", 1).Print();
    c.Num(1).Text("copy.png").Num(0).Call("background_replace_alpha", 3).Print();
    c.Num(0).Call("background_get_transparent", 1).Print();
    c.Num(1).Text("copy.png").Num(9).Call("background_replace_alpha", 3).Print();
    // The preload flag of the longer form.
    c.Nums({0, 0, 0}).Text("copy.png").Call("background_add", 4).Print();
    c.Num(3).Call("background_get_preload", 1).Print();
    c.Nums({4, 2, 255, 0}).Call("background_create_colour", 4).Print();
    c.Num(4).Call("background_get_width", 1).Print();

    HeaderDesc h;
    h.majorVersion = 1;
    h.tag = "GEN7";
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h, {}, [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 8, .h = 4, .cw = 8, .ch = 4, .uw = 8, .uh = 4, .page = 0}});
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, std::vector<uint32_t>(256, Green))}}, false);
        BackgroundDesc b;
        b.name = "bg_green";
        b.entry = items[0];
        WriteBackgrounds(w, {b}, false);
    }), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The printed numbers in order (the report of the missing background
    // prints its own lines between them).
    std::string numbers;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.size() < 12 && line.find_first_not_of("-0123456789") == std::string::npos)
            numbers += line + " ";
    EXPECT_EQ(numbers, "1 2 8 1 1 1 0 3 0 4 4 ") << r.output;
    EXPECT_NE((r.output + r.debugOutput).find("Trying to replace non-existing background."), std::string::npos)
        << r.output << r.debugOutput;
}

}  // namespace Background_e2e_test

// A game's creation code asks for the coordinates of a sprite frame on a PNG
// texture page, whether its handle is a texture, and sets the texture global
// scale; the run prints what the scripts saw.
#include "e2e/GameRun.h"

#include <filesystem>
#include <map>

#include "e2e/BuiltinCalls.h"

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/ArchiveRooms.h"
#include "archive/BackgroundChunk.h"
#include "archive/SpriteChunk.h"

namespace Texture_e2e_test {

using namespace archive;

namespace {

struct CCalls {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;

    // Calls a builtin with the given number of values already on the stack.
    CCalls& CallStacked(const std::string& name, uint16_t argc)
    {
        if (!sites.count(name)) names.push_back(name);
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, argc);
        return *this;
    }
    CCalls& Call(const std::string& name, std::vector<double> args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) a.PushD(*it).Conv(vmasm::D, vmasm::V);
        return CallStacked(name, uint16_t(args.size()));
    }
    CCalls& Print()
    {
        CallStacked("show_debug_message", 1);
        a.Popz(vmasm::V);
        return *this;
    }
    // The value on the stack × 10000, so that fractions print whole.
    CCalls& Times10000()
    {
        a.PushD(10000).Op(OP_MUL, vmasm::D, vmasm::V);
        return *this;
    }
};

void AddGame(CArchiveWriter& w, CCalls& c)
{
    std::vector<Label> starts =
        WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = c.a.words}}, true);
    std::vector<FunctionDesc> functions;
    for (const std::string& name : c.names) {
        FunctionDesc f{name, {}};
        for (int32_t at : c.sites[name]) f.references.push_back(starts[0] + at);
        functions.push_back(f);
    }
    WriteFunctions(w, functions, true);
    WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});
}

} // namespace

TEST(TextureGameRun, SpriteFrameCoordinatesOnAPngPage)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 64, .y = 32, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0}});
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(256, 256, std::vector<uint32_t>(256 * 256, 0xFF204060u))}},
                  true);
    SpriteDesc sprite;
    sprite.name = "spr_page";
    sprite.width = sprite.height = 16;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, true);

    CCalls c;
    for (int i = 0; i < 8; ++i) {
        c.a.PushD(i).Conv(vmasm::D, vmasm::V);
        c.Call("sprite_get_uvs", {0, 0}).CallStacked("array_get", 2).Times10000().Print();
    }
    c.Call("sprite_get_texture", {0, 0}).CallStacked("texture_exists", 1).Print();
    c.Call("texture_global_scale", {4}).a.Popz(vmasm::V);
    c.Call("texture_global_scale", {3}).a.Popz(vmasm::V);
    AddGame(w, c);

    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    EXPECT_NE(r.output.find("2500\n1250\n3125\n1875\n0\n0\n10000\n10000\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)"),
              std::string::npos)
        << r.output;
}

namespace {

// Element i of the array the call leaves on the stack, x 10000.
void PrintElement(CBuiltinCalls& c, int i, const std::function<void()>& array)
{
    c.Num(i);
    array();
    c.Call("array_get", 2);
    c.a.PushD(10000).Op(OP_MUL, vmasm::D, vmasm::V);
    c.Print();
}

} // namespace

// A background on a page at (32, 64), 32 x 16 on a 256 x 256 texture, and a
// font file added by the game: the handles and coordinates scripts get for
// them, and the reports for ones that do not exist.
TEST(TextureGameRun, BackgroundAndFontTexturesAndCoordinates)
{
    constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << "fonts-dejavu-core is missing";
    CBuiltinCalls c;
    for (int i = 0; i < 8; ++i) PrintElement(c, i, [&c] { c.Nums({0, 0}).Call("background_get_uvs", 2); });
    c.Num(0).Call("background_get_texture", 1).Call("texture_exists", 1).Print();
    c.Text("--").Print();
    c.Nums({20, 0, 0, 32, 127}).Text("DejaVuSans.ttf").Call("font_add", 6).Print();
    c.Nums({0, 0}).Call("font_get_uvs", 2).Call("array_length_1d", 1).Print();
    for (int i = 0; i < 4; ++i) PrintElement(c, i, [&c] { c.Nums({0, 0}).Call("font_get_uvs", 2); });
    c.Num(0).Call("font_get_texture", 1).Call("texture_exists", 1).Print();
    c.Text("--").Print();
    c.Num(5).Call("background_get_texture", 1).Drop();
    c.Nums({5, 0}).Call("background_get_uvs", 2).Drop();
    c.Num(7).Call("font_get_texture", 1).Drop();
    c.Nums({7, 0}).Call("font_get_uvs", 2).Drop();
    c.Text("end").Print();

    HeaderDesc h;
    h.majorVersion = 1;
    const CArchiveWriter w = c.Game(h, {}, [](CArchiveWriter& g) {
        g.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            g, {PageItemDesc{.x = 32, .y = 64, .w = 32, .h = 16, .cw = 32, .ch = 16, .uw = 32, .uh = 16, .page = 0}});
        WriteTextures(g, {TextureDesc{0, 0, ArchiveImage_Png(256, 256, std::vector<uint32_t>(256 * 256, 0xFF204060u))}},
                      false);
        BackgroundDesc b;
        b.name = "bg_page";
        b.entry = items[0];
        WriteBackgrounds(g, {b}, false);
    });
    CGameRun run;
    std::filesystem::copy_file(kDejaVu, run.Dir() / "DejaVuSans.ttf");
    const CGameRun::Result r = run.Run(w, 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The background's edges from its page item; its handle is a page item,
    // not a texture.
    EXPECT_NE(r.output.find("1250\n2500\n2500\n3125\n0\n0\n10000\n10000\n0\n--\n"), std::string::npos)
        << r.output;
    // The font's glyphs live in a texture of their own: its handle is a
    // texture, whose coordinates are the whole texture, four values only.
    EXPECT_NE(r.output.find("--\n0\n4\n0\n0\n10000\n10000\n1\n--\n"), std::string::npos) << r.output;
    const std::string all = r.output + r.debugOutput + r.stdoutText + r.stderrText;
    EXPECT_NE(all.find("Trying to get texture from non-existing background."), std::string::npos) << all;
    EXPECT_NE(all.find("trying to get texture from non-existing font"), std::string::npos) << all;
    EXPECT_NE(r.output.find("end\n"), std::string::npos) << r.output;
}

}  // namespace Texture_e2e_test

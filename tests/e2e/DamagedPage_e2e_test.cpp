// A texture page whose image data is damaged: the game says which page,
// whether pages are made as the game loads or when first drawn from.
#include "e2e/BuiltinCalls.h"

#include <fstream>
#include <string>
#include <vector>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace DamagedPage_e2e_test {

using namespace archive;

namespace {

// Pages 0 and 1, the second with its compressed pixels overwritten; a sprite
// on each, drawn by the room's creation code and read back.
void WritePages(CArchiveWriter& w)
{
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .page = 0}, PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .page = 1}});
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    const std::vector<uint8_t> good = ArchiveImage_Png(64, 64, pixels);
    std::vector<uint8_t> bad = good;
    // Past the signature and the header chunk: the image data.
    for (size_t i = 60; i + 20 < bad.size(); i += 3) bad[i] ^= 0x5A;
    WriteTextures(w, {TextureDesc{0, 0, good}, TextureDesc{0, 0, bad}}, false);
    SpriteDesc a, b;
    a.name = "spr_good";
    b.name = "spr_bad";
    a.width = a.height = b.width = b.height = 8;
    a.frames = {items[0]};
    b.frames = {items[1]};
    WriteSprites(w, {a, b}, false);
}

} // namespace

TEST(DamagedPage, TheDamagedPageIsNamed)
{
    CBuiltinCalls c;
    c.Nums({0, 0, 0, 0}).Call("draw_sprite", 4).Drop();
    c.Nums({1, 0, 0, 0}).Call("draw_sprite", 4).Drop();
    // Reading a pixel back makes the batch draw.
    c.Nums({0, 0}).Call("draw_getpixel", 2).Drop();
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand ? "made when first drawn from" : "made as the game loads");
        CGameRun run;
        if (onDemand) std::ofstream(run.Dir() / "options.ini") << "[Windows]\nCreateTexturesOnDemand=1\n";
        const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}, {}, WritePages), 30);
        EXPECT_NE(r.output.find("Texture page 1 cannot be drawn: its image data is damaged"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("Texture page 0 cannot"), std::string::npos) << r.output;
    }
}

}  // namespace DamagedPage_e2e_test

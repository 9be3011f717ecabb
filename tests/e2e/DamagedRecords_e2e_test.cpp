// Records that load but are damaged: a game that draws or plays from each
// either is refused as it loads, with its reason, or is told at the first
// use which record is damaged; it never crashes, hangs or draws pixels from
// outside the record's own picture.
#include "e2e/BuiltinCalls.h"

#include <functional>
#include <string>
#include <vector>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"
#include "Sound/WaveImage.h"

namespace DamagedRecords_e2e_test {

using namespace archive;

namespace {

constexpr int kPage = 64;
constexpr uint32_t kInside = 0xFFFFFFFFu;  // white: the record's own picture
constexpr uint32_t kOutside = 0xFFFF0000u; // red: the rest of the page
constexpr double kRed = 255;               // red as surface_getpixel reads it

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// One 64x64 page, white in its top-left 8x8 corner and red elsewhere.
std::vector<uint8_t> Page()
{
    std::vector<uint32_t> pixels(kPage * kPage, kOutside);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels[size_t(y * kPage + x)] = kInside;
    return ArchiveImage_Png(kPage, kPage, pixels);
}

// The page item and page, and sprite 0 on the item.
void WriteSpriteOn(CArchiveWriter& w, const PageItemDesc& item, const std::vector<uint8_t>& image)
{
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(w, {item});
    WriteTextures(w, {TextureDesc{0, 0, image}}, false);
    SpriteDesc s;
    s.name = "spr_item";
    s.width = item.uw;
    s.height = item.uh;
    s.frames = {items[0]};
    WriteSprites(w, {s}, false);
}

struct Glyph {
    uint16_t character, x, y, w, h, advance;
    uint32_t at = 0; // where the glyph table says it is; 0: where it was written
};

// Font 0 on an 8x8 item in the page's corner, with the glyphs given.
void WriteFont(CArchiveWriter& w, const std::vector<Glyph>& glyphs)
{
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items =
        WriteTexturePages(w, {PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8, .page = 0}});
    WriteTextures(w, {TextureDesc{0, 0, Page()}}, false);
    const Label item = items[0];
    CChunk& c = w.Chunk("FONT");
    c.Data().clear();
    c.ResourceList({[&](CChunk& r) {
        r.String("fnt_damaged").String("Damaged").I32(8).U32(0).U32(0);
        r.U32('A').I32('Z').Ref(item).F32(1.0f).F32(1.0f);
        r.U32(uint32_t(glyphs.size()));
        const size_t table = r.Size();
        for (size_t g = 0; g < glyphs.size(); ++g) r.U32(0);
        for (size_t g = 0; g < glyphs.size(); ++g) {
            const Glyph& b = glyphs[g];
            if (b.at == 0) r.RefAt(table + 4 * g, r.Here());
            else PutU32(r.Data(), table + 4 * g, b.at);
            r.U16(b.character).U16(b.x).U16(b.y).U16(b.w).U16(b.h).U16(b.advance).U16(0).U16(0);
        }
    }});
    for (uint32_t i = 0; i < 256; ++i) c.U16(uint16_t(i < 128 ? i : '?'));
}

// Sound 0 on AUDO entry audo, with one 8-bit wave written.
void WriteSound(CArchiveWriter& w, int32_t audo, bool damageLength)
{
    SoundDesc d;
    d.name = "snd_damaged";
    d.audoIndex = audo;
    w.Chunk("SOND").Data().clear();
    WriteSounds(w, {d});
    w.Chunk("AUDO").Data().clear();
    WriteAudio(w, {WaveImage(1, 8000, 8, 8000, 0x80)});
    // The entry follows the count and its one offset.
    if (damageLength) PutU32(w.Chunk("AUDO").Data(), 8, 0x7FFFFFF0u);
}

// Draws into a 16x16 surface cleared to black, reads back its pixel (at, at)
// and prints it; then the game ends.
CBuiltinCalls DrawAndRead(const std::function<void(CBuiltinCalls&)>& draw, double at = 2)
{
    CBuiltinCalls c;
    c.Nums({16, 16}).Call("surface_create", 2).Drop();
    c.Nums({0}).Call("surface_set_target", 1).Drop();
    c.Nums({0, 1}).Call("draw_clear_alpha", 2).Drop();
    draw(c);
    c.Call("surface_reset_target", 0).Drop();
    c.Text("pixel").Print();
    c.Nums({0, at, at}).Call("surface_getpixel", 3).Print();
    c.Call("game_end", 0).Drop();
    return c;
}

struct Row {
    const char* name;
    std::function<void(CArchiveWriter&)> write;
    CBuiltinCalls calls;
    // On standard error (load refused) or in the logs; none for the sound
    // record, which draws its white picture.
    const char* message;
    bool audio = false;  // a game on the audio system
};

} // namespace

TEST(DamagedRecords, EachIsRefusedOrNamedAtFirstUse)
{
    // The sprite's pixel (6, 6) would come from past its page's edge.
    const CBuiltinCalls drawSprite =
        DrawAndRead([](CBuiltinCalls& c) { c.Nums({0, 0, 0, 0}).Call("draw_sprite", 4).Drop(); }, 6);
    const CBuiltinCalls drawText = DrawAndRead([](CBuiltinCalls& c) {
        c.Nums({0}).Call("draw_set_font", 1).Drop();
        c.Nums({0xFFFFFF}).Call("draw_set_colour", 1).Drop();
        c.Text("A");
        c.Nums({0, 0}).Call("draw_text", 3).Drop();
    });
    CBuiltinCalls play;
    play.Nums({0, 1, 0}).Call("audio_play_sound", 3).Print();
    play.Call("game_end", 0).Drop();
    CBuiltinCalls playLegacy;
    playLegacy.Nums({0}).Call("sound_play", 1).Print();
    playLegacy.Call("game_end", 0).Drop();

    std::vector<uint8_t> damagedImage = Page();
    for (size_t i = 60; i + 20 < damagedImage.size(); i += 3) damagedImage[i] ^= 0x5A;

    const std::vector<Row> rows = {
        {"sound font", [](CArchiveWriter& w) { WriteFont(w, {{'A', 0, 0, 8, 8, 8}}); }, drawText, nullptr},
        {"glyph outside its font's page item",
         [](CArchiveWriter& w) { WriteFont(w, {{'A', 40, 40, 8, 8, 8}}); }, drawText,
         "Font 0"},
        {"glyph list pointing past the font chunk",
         [](CArchiveWriter& w) {
             WriteFont(w, {{'A', 0, 0, 8, 8, 8, 0x7FFFFFF0u}});
         },
         drawText, "Font 0"},
        {"page item running off its page",
         [](CArchiveWriter& w) {
             WriteSpriteOn(w, PageItemDesc{.x = 60, .y = 60, .w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8}, Page());
         },
         drawSprite, "Texture page entry 0 lies outside texture page 0"},
        {"page with damaged image data",
         [&](CArchiveWriter& w) {
             WriteSpriteOn(w, PageItemDesc{.w = 8, .h = 8, .cw = 8, .ch = 8, .uw = 8, .uh = 8}, damagedImage);
         },
         drawSprite, "Texture page 0 cannot be drawn: its image data is damaged"},
        {"sound on a missing audio entry", [](CArchiveWriter& w) { WriteSound(w, 5, false); }, play,
         "Sound snd_damaged has no audio data: its audio entry 5 is missing or damaged", true},
        {"sound of the older system on a missing audio entry", [](CArchiveWriter& w) { WriteSound(w, 5, false); },
         playLegacy, "Sound snd_damaged has no audio data: its audio entry 5 is missing or damaged"},
        {"audio entry longer than its chunk", [](CArchiveWriter& w) { WriteSound(w, 0, true); }, play,
         "Sound snd_damaged has no audio data: its audio entry 0 is missing or damaged", true},
        {"option constants past the chunk",
         [](CArchiveWriter& w) { PutU32(w.Chunk("OPTN").Data(), 60, 0x40000000u); }, play, "OPTN", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeaderDesc h;
        OptionsDesc o;
        if (row.audio) {
            h.majorVersion = 2;
            o.flags |= 0x4;
        }
        CGameRun run;
        const CGameRun::Result r = run.Run(row.calls.Game(h, o, row.write), 30);
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "exit " << r.exitCode << "\n" << r.stderrText;
        if (!row.message) {
            EXPECT_EQ(r.exitCode, 0) << r.stderrText;
            EXPECT_NE(r.output.find("pixel\n16777215\n"), std::string::npos) << r.output;
            continue;
        }
        const std::string said = r.exitCode == 1 ? r.stderrText : r.output + r.debugOutput;
        EXPECT_NE(said.find(row.message), std::string::npos) << "exit " << r.exitCode << "\n" << said;
        // Nothing from outside the record's own picture reaches the surface.
        EXPECT_EQ(r.output.find("pixel\n" + std::to_string(int(kRed)) + "\n"), std::string::npos) << r.output;
    }
}

}  // namespace DamagedRecords_e2e_test

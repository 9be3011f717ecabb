// Font files through the rasteriser: the glyph table from the character map,
// the areas a file is read from, mono and anti-aliased cells, and caches too
// small for any cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Font/Text.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "IO/FileAreaFixture.h"

namespace Font_File_test {

namespace {

namespace fs = std::filesystem;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFileTest : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        ASSERT_TRUE(fs::exists(kDejaVu)) << "fonts-dejavu-core is missing";
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        Font_ResetAll();
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_ResetAll();
        Font_SetFileAntialias(true);
        Font_SetTexturePageSize(1024);
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GpuDevice_Set(nullptr);
        fa::FileAreaTest::TearDown();
    }
    // The alphas of the glyph's cell on the cache's pixel copy.
    std::set<int> CellAlphas(CFontBR* f, uint16_t character)
    {
        const FontGlyph* g = f->FindGlyph(character);
        std::set<int> out;
        const PlatformTexture* t = f->Cache().Texture();
        if (!g || !t) return out;
        for (int y = 0; y < f->Cache().CellHeight(); ++y)
            for (int x = 0; x < f->Cache().CellWidth(); ++x)
                out.insert(t->pixels[(size_t(g->Get(FontGlyph::Y) + y) * t->width + g->Get(FontGlyph::X) + x) * 4 + 3]);
        return out;
    }

    CRecordingGpuDevice m_device;
};

TEST_F(FontFileTest, EveryMapCharacterGetsAGlyphWhateverFirstAndLast)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    const int32_t index = Font_AddFile("DejaVuSans.ttf", 12, true, false, -5, 300);
    CFontBR* f = Font_Get(index);
    ASSERT_TRUE(f);
    EXPECT_STREQ(Font_GetName(index), ("__newfont" + std::to_string(index)).c_str());
    EXPECT_EQ(f->m_first, 0);
    EXPECT_EQ(f->m_last, 255);
    EXPECT_TRUE(f->m_bold);
    EXPECT_EQ(f->m_antialias, 3);
    EXPECT_GT(f->m_glyphCount, 1000);
    ASSERT_TRUE(f->FindGlyph(0x3A9));
    EXPECT_EQ(f->FindGlyph(0x3A9)->Char(), 0x3A9);
    EXPECT_GT(f->GetHeight(), 12);
    EXPECT_EQ(f->m_texture, f->Cache().TextureId());
    // Glyphs stay off the cache until they are looked up.
    const FontGlyph* w = nullptr;
    for (int32_t i = 0; i < f->m_glyphCount; ++i)
        if (f->Glyph(i)->Char() == 'W') w = f->Glyph(i);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Get(FontGlyph::X), -1);
    EXPECT_GT(f->GetAdvance('W'), 0);
    EXPECT_GE(w->Get(FontGlyph::X), 2);
    // Every glyph table entry is sorted for the binary search.
    for (int32_t i = 1; i < f->m_glyphCount; ++i) EXPECT_LE(f->Glyph(i - 1)->Char(), f->Glyph(i)->Char());
    EXPECT_FALSE(f->Glyph(-1));
    EXPECT_FALSE(f->Glyph(f->m_glyphCount));
}

// A glyph's record is made when it is first looked up: the same face gives
// the same records (metrics and kerning pairs) whatever order they are
// asked for in.
TEST_F(FontFileTest, GlyphRecordsDoNotDependOnTheOrderOfLookups)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    CFontBR* forward = Font_Get(Font_AddFile("DejaVuSans.ttf", 17, false, false, 32, 127));
    CFontBR* backward = Font_Get(Font_AddFile("DejaVuSans.ttf", 17, false, false, 32, 127));
    ASSERT_TRUE(forward && backward);
    ASSERT_EQ(forward->m_glyphCount, backward->m_glyphCount);
    // Text measured first makes a few records out of order.
    const uint16_t text[] = {'W', 'A', 'V', 0x3A9, 'T', 'o', 0};
    EXPECT_GT(backward->GetStringWidth(text), 0);
    for (int32_t i = backward->m_glyphCount - 1; i >= 0; --i) ASSERT_TRUE(backward->Glyph(i)) << i;
    int kerned = 0;
    for (int32_t i = 0; i < forward->m_glyphCount; ++i) {
        const FontGlyph* a = forward->Glyph(i);
        const FontGlyph* b = backward->Glyph(i);
        ASSERT_TRUE(a && b) << i;
        const size_t pairs = size_t(a->GetU(FontGlyph::KerningCount));
        kerned += pairs > 0;
        for (FontGlyph::Field field : {FontGlyph::Character, FontGlyph::Width, FontGlyph::Height, FontGlyph::Advance,
                                       FontGlyph::Offset, FontGlyph::KerningCount})
            EXPECT_EQ(a->Get(field), b->Get(field)) << "slot " << i << " field " << int(field);
        if (a->GetU(FontGlyph::KerningCount) == b->GetU(FontGlyph::KerningCount)) {
            EXPECT_TRUE(std::equal(a->raw + 16, a->raw + FontGlyph::Bytes(pairs), b->raw + 16)) << "slot " << i;
        }
    }
    EXPECT_GT(kerned, 10) << "the face kerns pairs such as A V";
    for (uint16_t c : {uint16_t('A'), uint16_t(0x3A9), uint16_t(0xFB01)}) {
        const FontGlyph* g = forward->FindGlyph(c);
        ASSERT_TRUE(g) << c;
        EXPECT_EQ(g->Char(), c);
    }
}

TEST_F(FontFileTest, MonoCellsHoldOnlyClearAndSolidTexels)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    Font_SetFileAntialias(false);
    CFontBR* mono = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    Font_SetFileAntialias(true);
    CFontBR* smooth = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_TRUE(mono && smooth);
    EXPECT_EQ(mono->m_antialias, 0);
    const std::set<int> m = CellAlphas(mono, '@'), s = CellAlphas(smooth, '@');
    EXPECT_EQ(m, (std::set<int>{0, 255}));
    EXPECT_GT(s.size(), 2u) << "anti-aliased edges";
}

TEST_F(FontFileTest, TheSaveAreaIsReadBeforeTheBundle)
{
    {
        std::ofstream bad(game / "both.ttf");
        bad << "not a font file";
    }
    fs::copy_file(kDejaVu, save / "both.ttf");
    fs::copy_file(kDejaVu, game / "bundle.ttf");
    EXPECT_GT(Font_Get(Font_AddFile("both.ttf", 12, false, false, 32, 127))->m_glyphCount, 1000);
    EXPECT_GT(Font_Get(Font_AddFile("bundle.ttf", 12, false, false, 32, 127))->m_glyphCount, 1000);
    // Neither area, or a file that is no font: in the table, without glyphs.
    fs::remove(save / "both.ttf");
    for (const char* name : {"missing.ttf", "both.ttf"}) {
        const int32_t index = Font_AddFile(name, 12, false, false, 32, 127);
        ASSERT_TRUE(Font_Exists(index)) << name;
        EXPECT_EQ(Font_Get(index)->m_glyphCount, 0) << name;
        Text_SetFont(index);
        EXPECT_EQ(Text_GetWidth("abc", -1, -1), 0) << name;
    }
}

// Fonts of one file read it once and share its bytes; a font deleted leaves
// the others drawing, and a file changed, or shadowed by the save area,
// after an add is read afresh by the next add.
TEST_F(FontFileTest, FontsOfOneFileShareItsBytesWhileTheFileIsUnchanged)
{
    constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    ASSERT_TRUE(fs::exists(kMono)) << "fonts-dejavu-core is missing";
    auto monospaced = [](int32_t index) {
        Text_SetFont(index);
        const int32_t narrow = Text_GetWidth("iiii", -1, -1), wide = Text_GetWidth("WWWW", -1, -1);
        EXPECT_GT(narrow, 0) << "font " << index;
        return narrow == wide;
    };
    fs::copy_file(kDejaVu, game / "shared.ttf");
    const int32_t small = Font_AddFile("shared.ttf", 12, false, false, 32, 127);
    const int32_t large = Font_AddFile("shared.ttf", 24, false, false, 32, 127);
    ASSERT_TRUE(Font_Get(small)->m_file && Font_Get(large)->m_file);
    EXPECT_EQ(Font_Get(small)->m_file, Font_Get(large)->m_file);
    EXPECT_FALSE(monospaced(small));

    // The large font still reads the bytes once the small one is gone.
    ASSERT_TRUE(Font_Delete(small));
    CFontBR* kept = Font_Get(large);
    EXPECT_FALSE(monospaced(large));
    const uint16_t text[] = {'g', 'l', 'y', 'p', 'h', 0x3A9, 0};
    EXPECT_GT(kept->GetStringWidth(text), 0);
    EXPECT_TRUE(CellAlphas(kept, 0x3A9).count(255)) << "the glyph is rendered into its cell";

    // Replaced in place (same folder, same name): the next add reads the new file.
    fs::copy_file(kMono, game / "shared.ttf", fs::copy_options::overwrite_existing);
    const int32_t replaced = Font_AddFile("shared.ttf", 12, false, false, 32, 127);
    EXPECT_NE(Font_Get(replaced)->m_file, Font_Get(large)->m_file);
    EXPECT_TRUE(monospaced(replaced));
    EXPECT_FALSE(monospaced(large)) << "a font keeps the file it was made from";

    // The same name in the save area comes before the bundle's file.
    fs::copy_file(kDejaVu, game / "shadowed.ttf");
    const int32_t bundle = Font_AddFile("shadowed.ttf", 12, false, false, 32, 127);
    fs::copy_file(kMono, save / "shadowed.ttf");
    const int32_t saved = Font_AddFile("shadowed.ttf", 12, false, false, 32, 127);
    EXPECT_FALSE(monospaced(bundle));
    EXPECT_TRUE(monospaced(saved));
    // The bundle's file is used where it lies; the save area's, which the
    // game may rewrite under a font, is a copy.
    EXPECT_TRUE(Font_Get(bundle)->m_file->mapped);
    EXPECT_FALSE(Font_Get(saved)->m_file->mapped);
}

TEST_F(FontFileTest, ACacheWithoutCellsDrawsNothingButStillMeasures)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    Font_SetTexturePageSize(16);
    const int32_t index = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127);
    CFontBR* f = Font_Get(index);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Cache().CellCount(), 0);
    Text_SetFont(index);
    EXPECT_GT(Text_GetWidth("abc", -1, -1), 0);
    m_device.ClearCalls();
    Text_Draw(0, 0, "abc", -1, -1);
    VertexBatch_Flush();
    EXPECT_TRUE(m_device.Draws().empty());
}

// A font's cache texels and device texture are made, and the texels cleared
// (transparent white, so filtered glyph edges do not darken), when its first
// glyph is written; a font that never draws, such as one for a language not
// chosen, holds neither. Its texture handle stands from font_add on.
TEST_F(FontFileTest, TheCacheIsClearedWhenItsFirstGlyphIsWritten)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    Font_SetTexturePageSize(128);
    CFontBR* f = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_TRUE(f);
    const PlatformTexture* t = f->Cache().Texture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixels, nullptr);
    EXPECT_EQ(t->texture, 0u);
    EXPECT_GE(f->GetTexture(), 0);
    const auto texel = [t](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, t->pixels + (size_t(y) * size_t(t->width) + size_t(x)) * 4, 4);
        return v;
    };
    const FontGlyph* a = f->FindGlyph('A');
    ASSERT_GE(a->Get(FontGlyph::X), 0);
    ASSERT_TRUE(t->pixels);
    EXPECT_NE(t->texture, 0u);
    EXPECT_EQ(texel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(texel(t->width - 1, t->height - 1), 0x00FFFFFFu);
}

// A cache texture bound before any glyph was written (font_get_texture drawn
// with) is made then, reading as zeros, and the first glyph still clears it.
TEST_F(FontFileTest, ACacheTextureBoundBeforeItsFirstGlyphReadsAsZeros)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    Font_SetTexturePageSize(64);
    CFontBR* f = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_TRUE(f);
    PlatformTexture* t = f->Cache().Texture();
    ASSERT_TRUE(t && !t->pixels);
    D3DTexture_SetStage(0, t);
    ASSERT_TRUE(t->pixels);
    EXPECT_NE(t->texture, 0u);
    EXPECT_EQ(std::count(t->pixels, t->pixels + t->pixelBytes, uint8_t(0)), std::ptrdiff_t(t->pixelBytes));
    ASSERT_GE(f->FindGlyph('A')->Get(FontGlyph::X), 0);
    uint32_t first = 0;
    std::memcpy(&first, t->pixels, 4);
    EXPECT_EQ(first, 0x00FFFFFFu);
}

TEST_F(FontFileTest, ACacheOfOneCellRefillsThatCell)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    const CFontBR* sized = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    const int32_t cw = sized->Cache().CellWidth() + 2, ch = sized->Cache().CellHeight() + 2;
    ASSERT_LT(std::max(cw, ch), 2 * std::min(cw, ch));
    Font_SetTexturePageSize(4 + std::max(cw, ch));
    CFontBR* f = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Cache().CellCount(), 1);
    const FontGlyph* a = f->FindGlyph('A');
    const FontGlyph* b = f->FindGlyph('B');
    EXPECT_EQ(a->Get(FontGlyph::X), -1) << "A gave its cell to B";
    EXPECT_EQ(b->Get(FontGlyph::X), 2);
    EXPECT_EQ(f->Cache().FlushCount(), 1u) << "A was used in this frame";
}

// Every glyph of the map rendered into a small cache: bitmaps taller than
// the cell, reaching above the ascender or wider than the cell are clipped,
// so the two-texel gutters around the cells stay clear.
TEST_F(FontFileTest, RenderedGlyphsStayInsideTheirCells)
{
    fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
    Font_SetTexturePageSize(128);
    CFontBR* f = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_TRUE(f);
    const GlyphCache& cache = f->Cache();
    ASSERT_GT(cache.CellCount(), 1);
    const PlatformTexture* t = cache.Texture();
    const int cw = cache.CellWidth(), ch = cache.CellHeight();
    // Texels outside every cell are never cleared: a stray write stays.
    std::set<std::pair<int, int>> cells;
    std::vector<uint16_t> characters;
    for (int32_t i = 0; i < f->m_glyphCount; ++i) characters.push_back(f->Glyph(i)->Char());
    for (uint16_t c : characters) {
        const FontGlyph* g = f->FindGlyph(c);
        if (g->Get(FontGlyph::X) >= 0) cells.emplace(g->Get(FontGlyph::X), g->Get(FontGlyph::Y));
    }
    EXPECT_EQ(int(cells.size()), cache.CellCount());
    std::vector<bool> inCell(size_t(t->width) * t->height, false);
    for (const auto& [cx, cy] : cells)
        for (int y = cy; y < cy + ch; ++y)
            for (int x = cx; x < cx + cw; ++x) inCell[size_t(y) * t->width + x] = true;
    int written = 0;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x)
            if (!inCell[size_t(y) * t->width + x] && t->pixels[(size_t(y) * t->width + x) * 4 + 3] != 0 &&
                ++written <= 5)
                ADD_FAILURE() << "texel (" << x << ", " << y << ") outside every cell was written";
    EXPECT_EQ(written, 0);
}

} // namespace

}  // namespace Font_File_test

// The FONT reader: records, glyphs and kerning pairs are checked against the
// chunk; a bad font leaves only its own slot empty.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

namespace Font_Load_test {

namespace {

// The fields follow the order of a written glyph: character, box, advance and offset are seven
// 16-bit words and the pair count the eighth, so a glyph takes 16 bytes plus 4 for each kerning
// pair. pairs and pairsWritten are separate so that a glyph can announce more pairs than follow
// it.
struct GlyphDesc {
    uint16_t character;
    int16_t x, y, w, h, advance, offset;
    uint16_t pairs;        // kerning pair count as written
    size_t pairsWritten;   // pairs actually present
};

// An image: 8 bytes of header, the FONT chunk, then the strings.
class FontChunk {
public:
    void U16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
    void U32(std::vector<uint8_t>& b, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    // The position counts from the chunk's start, not the image's, and the four bytes must already
    // exist, since nothing is appended.
    void Patch(size_t at, uint32_t v) { std::memcpy(&chunk[at], &v, 4); }

    // Fonts as given; a font is a glyph list (damage is applied by the caller).
    void Build(const std::vector<std::vector<GlyphDesc>>& fonts, bool table = true)
    {
        chunk.clear();
        U32(chunk, uint32_t(fonts.size()));
        for (size_t i = 0; i < fonts.size(); ++i) U32(chunk, 0);
        for (size_t f = 0; f < fonts.size(); ++f) {
            recordAt.push_back(chunk.size());
            // Stored offsets count from the image's start, where the chunk begins at byte 8;
            // recordAt keeps the position without those 8 bytes.
            Patch(4 + f * 4, uint32_t(8 + chunk.size()));
            U32(chunk, 0);  // name, patched below
            U32(chunk, 0);  // display name
            U32(chunk, 12);
            U32(chunk, 1);
            U32(chunk, 0);
            // Three values share this word: first character 32 in the low half, charset 1 in the
            // third byte and 3 in the top byte, which the loaded font is expected to report as
            // antialias 2.
            U32(chunk, 32u | 1u << 16 | 3u << 24);
            U32(chunk, 127);
            U32(chunk, 0);
            float one = 1.0f;
            uint32_t bits;
            std::memcpy(&bits, &one, 4);
            U32(chunk, bits);
            U32(chunk, bits);
            // The glyph count lies 40 bytes into the record and the glyph offsets start at 44,
            // positions the damage cases patch by number.
            U32(chunk, uint32_t(fonts[f].size()));
            const size_t table = chunk.size();
            for (size_t g = 0; g < fonts[f].size(); ++g) U32(chunk, 0);
            for (size_t g = 0; g < fonts[f].size(); ++g) {
                const GlyphDesc& d = fonts[f][g];
                Patch(table + g * 4, uint32_t(8 + chunk.size()));
                const int16_t fields[] = {d.x, d.y, d.w, d.h, d.advance, d.offset};
                U16(chunk, d.character);
                for (int16_t v : fields) U16(chunk, uint16_t(v));
                U16(chunk, d.pairs);
                // Each pair is a character and an amount, here 65 ('A') and -1.
                for (size_t k = 0; k < d.pairsWritten; ++k) U16(chunk, 65), U16(chunk, uint16_t(-1));
            }
        }
        // This is the parameter again; the position also called table ended with the loop above.
        if (table)
            for (int i = 0; i < 256; ++i) U16(chunk, uint16_t(i < 128 ? i : 0x2022));
    }
    // Loads the chunk as part of an image; strings follow it.
    bool Load()
    {
        image.assign(8, 0);
        image.insert(image.end(), chunk.begin(), chunk.end());
        std::vector<size_t> names;
        // Names go behind the chunk, and their offsets are written into the image only, so the
        // chunk keeps its zeros.
        for (size_t f = 0; f < recordAt.size(); ++f) {
            names.push_back(image.size());
            const std::string n = "fnt_" + std::to_string(f);
            image.insert(image.end(), n.begin(), n.end() + 1);
        }
        for (size_t f = 0; f < recordAt.size(); ++f) {
            const uint32_t at = uint32_t(names[f]);
            std::memcpy(&image[8 + recordAt[f]], &at, 4);
            std::memcpy(&image[8 + recordAt[f] + 4], &at, 4);
        }
        // Only font 0 gets the page entry, at byte 28 of its record, so a damaged page offset in
        // font 1 survives.
        if (!page.empty() && !recordAt.empty()) {
            const uint32_t at = uint32_t(image.size());
            image.insert(image.end(), page.begin(), page.end());
            std::memcpy(&image[8 + recordAt[0] + 28], &at, 4);
        }
        // The whole image is registered, but Font_Load gets the chunk's size alone: names and page
        // entry lie outside the chunk yet inside the archive.
        Archive_SetCurrent(image.data(), image.size());
        return Font_Load(image.data() + 8, chunk.size(), image.data());
    }

    std::vector<uint8_t> chunk, image, page;  // page: a 22-byte entry for font 0
    std::vector<size_t> recordAt;
};

class FontLoadTest : public ::testing::Test {
protected:
    // The image belongs to a FontChunk local to the test body and is gone by now, so the fonts and
    // the archive pointer are dropped before the next test.
    void TearDown() override
    {
        Font_ResetAll();
        Archive_SetCurrent(nullptr, 0);
    }
};

const GlyphDesc kA{65, 1, 2, 8, 10, 9, 0, 0, 0};
const GlyphDesc kB{66, 11, 2, 7, 12, 8, 1, 1, 1};

TEST_F(FontLoadTest, ReadsRecordsGlyphsAndTheCharacterTable)
{
    FontChunk c;
    c.Build({{kA, kB}});
    ASSERT_TRUE(c.Load());
    ASSERT_TRUE(Font_Exists(0));
    CFontBR* f = Font_Get(0);
    EXPECT_STREQ(Font_GetName(0), "fnt_0");
    EXPECT_EQ(Font_Find("fnt_0"), 0);
    EXPECT_EQ(f->m_size, 12);
    EXPECT_TRUE(f->m_bold);
    EXPECT_EQ(f->m_first, 32);
    EXPECT_EQ(f->m_charset, 1);
    EXPECT_EQ(f->m_antialias, 2);
    EXPECT_EQ(f->m_last, 127);
    EXPECT_EQ(f->GetHeight(), 12) << "the tallest glyph";
    ASSERT_TRUE(f->FindGlyph('B'));
    EXPECT_EQ(f->FindGlyph('B')->Get(FontGlyph::KerningCount), 1);
    EXPECT_EQ(f->FindGlyph('C'), nullptr);
    const uint16_t ab[] = {'A', 'B', 'C', 0};
    // 17 is A's advance 9 plus B's 8: the missing C adds nothing, and B's pair of -1 with A does
    // not shorten it.
    EXPECT_EQ(f->GetStringWidth(ab), 17);
    EXPECT_EQ(Font_TableCharacter(200), 0x2022);
    EXPECT_EQ(Font_TableCharacter(65), 65);
    EXPECT_EQ(Font_TableCharacter(256), '?');
}

TEST_F(FontLoadTest, ABadFontLeavesOnlyItsSlotEmpty)
{
    const struct {
        const char* what;
        std::function<void(FontChunk&)> damage;
    } cases[] = {
        {"kerning pairs past the chunk",
         [](FontChunk& c) {
             GlyphDesc b = kB;
             b.pairs = 200;
             c.Build({{kA}, {kA, b}}, false);
         }},
        {"kerning pairs into the character table",
         [](FontChunk& c) {
             GlyphDesc b = kB;
             // 20 pairs need 80 bytes but 4 are written; the other 76 would fall in the 512-byte
             // character table, still inside the chunk, so a check against the chunk's end alone
             // would miss them.
             b.pairs = 20;
             c.Build({{kA}, {kA, b}});
         }},
        {"a glyph offset past the chunk",
         [](FontChunk& c) {
             c.Build({{kA}, {kA, kB}});
             // Byte 48 is the second glyph's offset, so the font's first glyph stays valid.
             c.Patch(c.recordAt[1] + 48, uint32_t(8 + c.chunk.size() + 64));
         }},
        {"a glyph offset before the chunk",
         [](FontChunk& c) {
             c.Build({{kA}, {kA, kB}});
             // Image offset 2 lies in the 8-byte header.
             c.Patch(c.recordAt[1] + 44, 2);
         }},
        {"a glyph count past the chunk",
         [](FontChunk& c) {
             c.Build({{kA}, {kA, kB}});
             // At 4 bytes per offset this count needs 2^32 bytes, which wraps to 0 in 32-bit
             // arithmetic.
             c.Patch(c.recordAt[1] + 40, 0x40000000u);
         }},
        {"a page entry outside the archive",
         [](FontChunk& c) {
             c.Build({{kA}, {kA, kB}});
             c.Patch(c.recordAt[1] + 28, 0x7FFFFFF0u);
         }},
    };
    for (const auto& k : cases) {
        FontChunk c;
        k.damage(c);
        EXPECT_TRUE(c.Load()) << k.what;
        EXPECT_TRUE(Font_Exists(0)) << k.what;
        EXPECT_FALSE(Font_Exists(1)) << k.what;
        EXPECT_STREQ(Font_GetName(1), "<undefined>") << k.what;
        // The empty slot still counts, so later fonts would keep their indices.
        EXPECT_EQ(Font_GetCount(), 2) << k.what;
    }
}

TEST_F(FontLoadTest, AChunkTooShortForItsOffsetsFails)
{
    FontChunk c;
    c.Build({{kA}});
    // The offsets alone would need 0x40000000 bytes, so the load fails as a whole instead of
    // emptying one slot.
    c.Patch(0, 0x10000000u);
    EXPECT_FALSE(c.Load());
    // Only a count: no fonts, the default character table.
    c.chunk.assign(4, 0);
    // Without records, Load must not patch names into a chunk of 4 bytes.
    c.recordAt.clear();
    EXPECT_TRUE(c.Load());
    EXPECT_EQ(Font_GetCount(), 0);
    EXPECT_EQ(Font_TableCharacter(200), '?');
}

class FontPageDrawTest : public CGraphicsTest {
protected:
    void TearDown() override
    {
        Font_ResetAll();
        Archive_SetCurrent(nullptr, 0);
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
};

// An archive font draws from its page entry: texture coordinates start at
// the entry's place on the page, with no inset.
TEST_F(FontPageDrawTest, GlyphsAreCutFromThePageEntry)
{
    const int id = TextureList_Add(new PlatformTexture, 256, 128);
    TexturePageItem item{};
    // Place (40, 20) and size 64 x 32 on a 256 x 128 texture; the last field ties the entry to the
    // texture's id.
    const int16_t fields[] = {40, 20, 64, 32, 0, 0, 64, 32, 64, 32, int16_t(id)};
    for (int f = 0; f < TexturePageItem::FieldCount; ++f) item.Set(TexturePageItem::Field(f), fields[f]);
    FontChunk c;
    c.Build({{kA, kB}});
    c.page.assign(item.raw, item.raw + sizeof item.raw);
    ASSERT_TRUE(c.Load());
    CFontBR* f = Font_Get(0);
    ASSERT_TRUE(f && f->m_page);
    EXPECT_EQ(f->m_bitmapWidth, 64);
    const uint16_t text[] = {'A', 'B', 0};
    f->DrawString(100, 50, text, 0xFFFFFF, 1);
    VertexBatch_Flush();
    std::vector<QuadVertex> v;
    // Joining the vertices of all draws keeps the checks independent of how the glyphs were
    // batched; two glyphs of six vertices make 12.
    for (const GpuCall& d : m_device.Draws()) {
        const size_t n = d.bytes.size() / sizeof(QuadVertex), at = v.size();
        v.resize(at + n);
        std::memcpy(v.data() + at, d.bytes.data(), n * sizeof(QuadVertex));
    }
    ASSERT_EQ(v.size(), 12u);
    // A: box (1, 2) 8 x 10 at the pen; B: box (11, 2) 7 x 12, offset 1, after A's advance 9.
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[2].x, 108);
    EXPECT_FLOAT_EQ(v[2].y, 60);
    // Entry place plus glyph box: 40 + 1 across and 20 + 2 down, divided by the texture's size.
    EXPECT_FLOAT_EQ(v[0].u, 41.0f / 256);
    EXPECT_FLOAT_EQ(v[0].v, 22.0f / 128);
    EXPECT_FLOAT_EQ(v[2].u, 49.0f / 256);
    // Pen 100 plus A's advance 9 plus B's offset 1.
    EXPECT_FLOAT_EQ(v[6].x, 110);
    EXPECT_FLOAT_EQ(v[8].y, 62);
    EXPECT_FLOAT_EQ(v[6].u, 51.0f / 256);
}

} // namespace

}  // namespace Font_Load_test

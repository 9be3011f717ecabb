/*
 * Provides glyph lookup, text measuring and textures for fonts from three sources: archive
 * records, a built-in table of boxes, and font files whose glyphs are made on demand. Each loader
 * starts with Clear, which frees the previous source and restores the defaults that the loader
 * relies on. Lookups go from FindGlyph through a binary search over the character codes to a
 * glyph, which for cached fonts is also placed in the glyph cache. Ownership differs by source:
 * archive glyphs and page entries are used in place, while the built-in ones belong to the font.
 */
#include "Font/CFontBR.h"

#include <algorithm>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/PageItemRefs.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Host/Host_FontFace.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kMissingGlyph = 0x25AF;  // drawn for characters a font lacks
// Eleven 32-bit words, the last being the glyph count at offset 40; the glyph offsets follow at
// 44.
constexpr size_t kRecordHeader = 44;

// The copy comes from MM_Alloc because Clear releases m_name with MemoryManager_Free.
char* CopyText(const char* text)
{
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, false));
    std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

FontGlyph* FontGlyph_New(size_t kerningPairs)
{
    return static_cast<FontGlyph*>(MM_Alloc(FontGlyph::Bytes(kerningPairs), true));
}

void FontGlyph_Free(FontGlyph* glyph)
{
    MemoryManager_Free(glyph);
}

CFontBR::CFontBR() = default;

CFontBR::~CFontBR()
{
    Clear();
    m_cache.Clear();
}

// Archive glyphs lie inside the archive's memory, so for them only the pointer array is freed.
// m_ownsGlyphs decides this and must be read before it is reset.
void CFontBR::FreeGlyphs()
{
    if (m_ownsGlyphs && m_glyphs)
        for (int32_t i = 0; i < m_glyphCount; ++i)
            if (m_glyphs[i]) FontGlyph_Free(m_glyphs[i]);
    MemoryManager_Free(m_glyphs);
    m_glyphs = nullptr;
    m_glyphCount = 0;
    m_ownsGlyphs = false;
    m_fileMap = {};
    m_fileSlots = {};
}

void CFontBR::Clear()
{
    MemoryManager_Free(m_name);
    m_name = nullptr;
    // The face reads the file data: it goes first.
    delete m_face;
    m_face = nullptr;
    m_file.reset();
    // The cache owns its texture, and its cells point at the glyphs.
    if (m_texture >= 0 && m_texture == m_cache.TextureId()) m_texture = -1;
    // m_texture no longer names the cache's texture at this point, so FreeTexture below cannot
    // release it a second time.
    m_cache.Clear();
    FreeGlyphs();
    MemoryManager_Free(m_cells);
    m_cells = nullptr;
    FreeTexture();
    MemoryManager_Free(m_bitmap);
    m_bitmap = nullptr;
    // Only InitBuiltin allocates its page; an archive page is part of the archive and must not be
    // deleted.
    if (m_ownsPage) delete m_page;
    m_page = nullptr;
    m_ownsPage = false;
    // These defaults are used by the loaders: LoadFromArchive leaves charset and antialias alone
    // when their bytes are 0, and InitBuiltin grows m_lineHeight from 0.
    m_size = 12;
    m_bold = m_italic = false;
    m_charset = 0;
    m_antialias = 0;
    m_first = 32, m_last = 128;
    m_sprite = -1;
    m_bitmapWidth = m_bitmapHeight = 0;
    m_lineHeight = 0;
    m_xscale = m_yscale = 1.0f;
    m_inset = 0.0f;
}

bool CFontBR::LoadFromArchive(const CArchiveReader& a, size_t record, size_t from, size_t to)
{
    Clear();
    // The record, its glyph table and every glyph with its kerning pairs
    // must lie in [from, to); names and the page entry anywhere in the archive.
    to = std::min(to, a.Length());
    if (record < from || from > to) return false;
    // Shares the archive's base, so offsets mean the same in both readers, but ends at the limit;
    // records are read through r, names and the page through a.
    const CArchiveReader r(a.Base(), to);
    uint32_t w[11] = {};
    for (size_t k = 0; k < 11; ++k)
        if (!r.Word(record, k, &w[k])) return false;
    uint32_t glyphCount = 0;
    if (!r.U32(record + 40, &glyphCount) || glyphCount > uint32_t(INT32_MAX) ||
        !r.Has(record + kRecordHeader, size_t(glyphCount) * 4) || !Archive_ClaimCopy(size_t(glyphCount) * 4))
        return false;
    const char* display = w[1] == 0 ? "" : a.String(w[1]);
    if (!display) return false;
    // Every glyph with its kerning pairs must lie inside the archive before
    // any of them is used.
    FontGlyph** glyphs = nullptr;
    int32_t tallest = 0;
    if (glyphCount > 0) {
        glyphs = static_cast<FontGlyph**>(MM_Alloc(size_t(glyphCount) * sizeof(FontGlyph*), true));
        for (uint32_t i = 0; i < glyphCount; ++i) {
            uint32_t at = 0;
            uint16_t pairs = 0;
            r.U32(record + kRecordHeader + size_t(i) * 4, &at);
            // The pair count at offset 14 has to be read first, because it determines how many
            // bytes the glyph occupies.
            if (at < from || !r.U16(size_t(at) + 14, &pairs) || !r.Has(at, FontGlyph::Bytes(pairs))) {
                MemoryManager_Free(glyphs);
                return false;
            }
            // Points into the archive without copying, so the archive must stay in memory as long
            // as the font uses these glyphs.
            glyphs[i] = reinterpret_cast<FontGlyph*>(const_cast<uint8_t*>(a.Base()) + at);
            if (glyphs[i]->Get(FontGlyph::Height) > tallest) tallest = glyphs[i]->Get(FontGlyph::Height);
        }
    }
    // A zero offset means no page, and the bitmap size stays 0.
    if (w[7] != 0) {
        if (!a.Has(w[7], sizeof(TexturePageItem))) {
            MemoryManager_Free(glyphs);
            return false;
        }
        Archive_NotePageItem(w[7], "FONT");
        m_page = reinterpret_cast<TexturePageItem*>(const_cast<uint8_t*>(a.Base()) + w[7]);
        m_bitmapWidth = m_page->Get(TexturePageItem::Width);
        m_bitmapHeight = m_page->Get(TexturePageItem::Height);
    }
    // No check is left to fail from here on, so a refused record leaves the font in its cleared
    // state.
    m_size = int32_t(w[2]);
    m_bold = w[3] != 0;
    m_italic = w[4] != 0;
    // One word packs three values: 0x02010020 gives charset 1, antialias 2 - 1 = 1 and first
    // character 0x20 = 32. A zero top byte keeps the default antialias instead of giving -1.
    uint32_t firstWord = w[5];
    if ((firstWord >> 16) & 0xFF) m_charset = int32_t((firstWord >> 16) & 0xFF);
    if (firstWord >> 24) m_antialias = int32_t(firstWord >> 24) - 1;
    m_first = int32_t(firstWord & 0xFFFF);
    m_last = int32_t(w[6]);
    // The words hold the bits of floats, so they are copied rather than converted.
    std::memcpy(&m_xscale, &w[8], 4);
    std::memcpy(&m_yscale, &w[9], 4);
    m_glyphs = glyphs;
    m_glyphCount = int32_t(glyphCount);
    m_ownsGlyphs = false;
    m_lineHeight = tallest;
    m_name = CopyText(display);
    return true;
}

// Each box is x, y, width, height, and there must be one for each character from first to last
// inclusive: 32 to 127 needs 96 boxes.
void CFontBR::InitBuiltin(const uint8_t (*boxes)[4], int32_t first, int32_t last, int32_t textureId, int32_t width,
                          int32_t height)
{
    Clear();
    m_name = CopyText("debug");
    m_size = 10;
    m_antialias = 3;
    m_first = first, m_last = last;
    m_inset = 0.5f;
    auto* page = new TexturePageItem{};
    // The page covers the entire texture with no trimming; its fields are 16 bits wide, so larger
    // sizes would not fit.
    for (auto f : {TexturePageItem::Width, TexturePageItem::CropWidth, TexturePageItem::UntrimmedWidth})
        page->Set(f, int16_t(width));
    for (auto f : {TexturePageItem::Height, TexturePageItem::CropHeight, TexturePageItem::UntrimmedHeight})
        page->Set(f, int16_t(height));
    page->Set(TexturePageItem::TextureId, int16_t(textureId));
    m_page = page;
    m_ownsPage = true;
    m_bitmapWidth = width, m_bitmapHeight = height;
    const int32_t count = last - first + 1;
    m_glyphs = static_cast<FontGlyph**>(MM_Alloc(size_t(count) * sizeof(FontGlyph*), true));
    m_ownsGlyphs = true;
    m_glyphCount = count;
    for (int32_t i = 0; i < count; ++i) {
        FontGlyph* g = FontGlyph_New(0);
        // Ascending codes keep the array in the order Search depends on.
        g->Set(FontGlyph::Character, first + i);
        g->Set(FontGlyph::X, boxes[i][0]);
        g->Set(FontGlyph::Y, boxes[i][1]);
        g->Set(FontGlyph::Width, boxes[i][2]);
        g->Set(FontGlyph::Height, boxes[i][3]);
        g->Set(FontGlyph::Advance, boxes[i][2]);
        if (boxes[i][3] > m_lineHeight) m_lineHeight = boxes[i][3];
        m_glyphs[i] = g;
    }
}

// Reads the code of a slot whose glyph has not been made yet from the file map, so a search does
// not have to create glyphs.
uint32_t CFontBR::SlotChar(int32_t i) const
{
    if (m_glyphs[i]) return m_glyphs[i]->Char();
    return m_fileMap[size_t(m_fileSlots[size_t(i)])].first;
}

// Fills an empty slot on first use and keeps the glyph, so later calls return the same pointer.
FontGlyph* CFontBR::Glyph(int32_t i)
{
    if (i < 0 || i >= m_glyphCount) return nullptr;
    if (!m_glyphs[i]) m_glyphs[i] = MakeFileGlyph(size_t(m_fileSlots[size_t(i)]));
    return m_glyphs[i];
}

// Needs slots sorted by ascending character. With 32 to 127 in 96 slots, looking for 65 first
// tests slot 47 (79), then slot 23 (55), and ends at slot 33.
int32_t CFontBR::Search(uint32_t character) const
{
    int32_t low = 0, high = m_glyphCount - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const uint32_t c = SlotChar(middle);
        if (c == character) return middle;
        if (character < c) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}

FontGlyph* CFontBR::FindGlyph(uint32_t character)
{
    int32_t i = Search(character);
    // Falls back to the substitute glyph; when the font lacks that as well, the result is null.
    if (i < 0 && character != kMissingGlyph) i = Search(kMissingGlyph);
    if (i < 0) return nullptr;
    FontGlyph* g = Glyph(i);
    if (!m_cells) return g;
    // Font files render a glyph into the cache when it is first looked up;
    // every lookup stamps its cell with the frame.
    const uint64_t frame = VertexBatch_Frame();
    // A position of -1, -1 marks a glyph that has no place in the cache. If Acquire yields no
    // cell, the glyph is still returned.
    if (g->Get(FontGlyph::X) == -1 && g->Get(FontGlyph::Y) == -1) {
        GlyphCacheCell* cell = m_cache.Acquire(g, frame, m_antialias != 0);
        if (cell) m_cells[i] = cell;
    }
    // The cell may since have been given to another glyph, whose frame must not be refreshed on
    // this one's behalf.
    if (m_cells[i] && m_cells[i]->glyph == g) m_cells[i]->frame = frame;
    return g;
}

// Goes through FindGlyph, so measuring can also render a glyph into the cache, and an absent
// character is as wide as the substitute.
int32_t CFontBR::GetAdvance(uint32_t character)
{
    const FontGlyph* g = FindGlyph(character);
    return g ? g->Get(FontGlyph::Advance) : 0;
}

// Adds the advances up to the terminating 0, without kerning; each 16-bit unit is looked up by
// itself. Null text has width 0.
int32_t CFontBR::GetStringWidth(const uint16_t* text)
{
    int32_t width = 0;
    if (text)
        for (; *text; ++text) width += GetAdvance(*text);
    return width;
}

// The value is a page pointer when there is a page, otherwise a texture id, with -1 for none; the
// caller has to tell them apart.
intptr_t CFontBR::GetTexture() const
{
    return m_page ? reinterpret_cast<intptr_t>(m_page) : intptr_t(m_texture);
}

void CFontBR::FreeTexture()
{
    // The glyph cache's texture goes with the cache, never here.
    if (m_texture < 0 || m_texture == m_cache.TextureId()) return;
    TextureList_Free(m_texture);
    m_texture = -1;
}

void CFontBR::CreateTexture()
{
    FreeTexture();
    // The font's own old texture is already gone here, so a font that fails these tests ends up
    // without one.
    if (m_sprite >= 0 || !m_name || !*m_name || !m_bitmap || m_bitmapWidth <= 0 || m_bitmapHeight <= 0) return;
    const size_t n = size_t(m_bitmapWidth) * size_t(m_bitmapHeight);
    auto* pixels = static_cast<uint32_t*>(MM_Alloc(n * 4, false));
    // Each bitmap byte becomes the alpha of a white pixel: 0x80 gives 0x80FFFFFF.
    for (size_t i = 0; i < n; ++i) pixels[i] = uint32_t(m_bitmap[i]) << 24 | 0xFFFFFFu;
    m_texture = TextureList_CreateFromPixels(m_bitmapWidth, m_bitmapHeight, pixels, n * 4);
    MemoryManager_Free(pixels);
}

// Font files: every character of the face's Unicode map has a slot in the
// glyph table; its record is made, and its bitmap rendered into the glyph
// cache, when it is first looked up.
#include <algorithm>
#include <utility>
#include <vector>

#include "Debug/Console.h"
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Graphics/PlatformTexture.h"
#include "Host/Host_FontFace.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr size_t kMaxKerningPairs = 128;

long Ceil26(long v)
{
    return (v + 63) >> 6;
}

} // namespace

void CFontBR::InitFile(const char* name, int32_t size, bool bold, bool italic, int32_t first, int32_t last,
                       bool antialias, int32_t cacheSize)
{
    Clear();
    const size_t n = std::char_traits<char>::length(name);
    m_name = static_cast<char*>(MM_Alloc(n + 1, false));
    std::copy(name, name + n + 1, m_name);
    m_size = size;
    m_bold = bold, m_italic = italic;
    m_first = std::max(first, 0);
    m_last = std::min(last, 255);
    m_charset = 0;
    m_antialias = antialias ? 3 : 0;
    LoadFreeType(cacheSize);
    if (m_texture == -1) CreateTexture();
}

bool CFontBR::LoadFreeType(int32_t cacheSize)
{
    m_file = FontFile_Read(m_name);
    if (!m_file) {
        Console_Debug()->Output("FreeType :: unable to find font file %s\n", m_name);
        return false;
    }
    Font_OpenLibrary();
    int error = 0;
    m_face = CHostFontFace::Open(m_file->data, m_file->length, &error);
    if (!m_face) {
        Console_Debug()->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, m_name);
        return false;
    }
    if ((error = m_face->SetCharSize(long(m_size) * 64, 96)) != 0) {
        Console_Debug()->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    if ((error = m_face->SelectUnicodeCharmap()) != 0) {
        Console_Debug()->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                               error, error);
        return false;
    }
    // Characters past 16 bits cannot be named by a UTF-16 code unit (nor
    // stored in a glyph record): they get no glyph.
    uint32_t glyph = 0;
    for (uint32_t c = m_face->FirstChar(&glyph); glyph != 0; c = m_face->NextChar(c, &glyph))
        if (c <= 0xFFFF) m_fileMap.emplace_back(c, glyph);

    // The table holds the space's record, then one per map entry, in
    // character order (the space before a map entry of its own character).
    // Only the space's record is made now: a large face maps tens of
    // thousands of characters, and loading each glyph is most of the cost
    // of opening it.
    const size_t count = m_fileMap.size() + 1;
    m_glyphs = static_cast<FontGlyph**>(MM_Alloc(count * sizeof(FontGlyph*), true));
    m_ownsGlyphs = true;
    HostGlyphMetrics metrics;
    FontGlyph* space = FontGlyph_New(0);
    space->Set(FontGlyph::Character, 32);
    if (m_face->LoadGlyph(m_face->CharIndex(32), &metrics) == 0)
        space->Set(FontGlyph::Advance, FontGlyph_Clamp16(Ceil26(metrics.advance)));
    std::vector<int32_t> slots(count);
    for (size_t i = 0; i < count; ++i) slots[i] = int32_t(i) - 1;
    std::stable_sort(slots.begin(), slots.end(), [&](int32_t a, int32_t b) {
        const uint32_t ca = a < 0 ? 32 : m_fileMap[size_t(a)].first, cb = b < 0 ? 32 : m_fileMap[size_t(b)].first;
        return ca < cb;
    });
    m_fileSlots = std::move(slots);
    for (size_t k = 0; k < count; ++k)
        if (m_fileSlots[k] < 0) m_glyphs[k] = space;
    m_glyphCount = int32_t(count);
    m_lineHeight = int32_t(std::clamp<long>(Ceil26(m_face->SizeMetrics().height), 0, 32767));
    // The cache texture stays within what the device can hold.
    const int32_t side = std::min<int32_t>(cacheSize, D3DTexture_MaxSize());
    m_cache.Init(side, side, m_face);
    m_cells = static_cast<GlyphCacheCell**>(MM_Alloc(size_t(m_glyphCount) * sizeof(GlyphCacheCell*), true));
    m_texture = m_cache.TextureId();
    m_inset = 0;
    return true;
}

// The record of the map entry at mapIndex: its metrics at the face's size,
// and its kerning pairs with the earlier entries of the map when it lies in
// first..last.
FontGlyph* CFontBR::MakeFileGlyph(size_t mapIndex)
{
    const auto [c, g] = m_fileMap[mapIndex];
    HostGlyphMetrics metrics{};
    m_face->LoadGlyph(g, &metrics);
    const long ascender = m_face->SizeMetrics().ascender;
    // Pairs are gathered among the characters the font declares (first
    // to last): trying every earlier character of a large map against
    // every later one grows with the square of the map.
    std::vector<std::pair<uint16_t, int16_t>> pairs;
    if (m_face->HasKerning() && int32_t(c) >= m_first && int32_t(c) <= m_last) {
        for (size_t p = 0; p < mapIndex && pairs.size() < kMaxKerningPairs; ++p) {
            const auto [pc, pg] = m_fileMap[p];
            if (pc == c || int32_t(pc) < m_first || int32_t(pc) > m_last) continue;
            long x = 0;
            if (m_face->Kerning(pg, g, &x) == 0 && x != 0)
                pairs.emplace_back(uint16_t(pc), int16_t(FontGlyph_Clamp16(Ceil26(x))));
        }
    }
    FontGlyph* record = FontGlyph_New(pairs.size());
    record->Set(FontGlyph::Character, int32_t(c));
    record->Set(FontGlyph::X, -1);
    record->Set(FontGlyph::Y, -1);
    record->Set(FontGlyph::Width, FontGlyph_Clamp16(Ceil26(metrics.width)));
    record->Set(FontGlyph::Height, FontGlyph_Clamp16(Ceil26(metrics.height - metrics.bearingY + ascender)));
    record->Set(FontGlyph::Advance, FontGlyph_Clamp16(Ceil26(metrics.advance)));
    record->Set(FontGlyph::Offset, FontGlyph_Clamp16(Ceil26(metrics.bearingX)));
    record->Set(FontGlyph::KerningCount, int32_t(pairs.size()));
    uint8_t* out = record->raw + 16;
    for (const auto& [other, amount] : pairs) {
        out[0] = uint8_t(other), out[1] = uint8_t(other >> 8);
        out[2] = uint8_t(uint16_t(amount)), out[3] = uint8_t(uint16_t(amount) >> 8);
        out += 4;
    }
    return record;
}

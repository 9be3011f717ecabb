// The FONT chunk: u32 record count, the record offsets (0: empty slot), the
// records with their glyphs, and the 512-byte character table at the end.
#include <string>

#include "Archive/ArchiveDamage.h"
#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/FontGlyph.h"

void Font_TableReset(int32_t count, const uint16_t* characters);
void Font_TableSet(int32_t index, CFontBR* font, const char* name);

namespace {

constexpr size_t kCharacterTable = 512;

} // namespace

bool Font_Load(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    (void)archive;
    const CArchiveReader whole = Archive_Current();
    const CArchiveReader c(chunk, size);
    uint32_t count = 0;
    if (!c.U32(0, &count) || count > (size - 4) / 4) {
        Console_Debug()->Output("The font list does not fit in its chunk\n");
        return false;
    }
    // The character table takes the chunk's last 512 bytes; a chunk with
    // room for its offsets only has none and keeps the default table.
    const size_t table = size - 4 - size_t(count) * 4 >= kCharacterTable ? kCharacterTable : 0;
    uint16_t characters[256];
    for (size_t i = 0; i < 256 && table; ++i) c.U16(size - kCharacterTable + i * 2, &characters[i]);
    Font_TableReset(int32_t(count), table ? characters : nullptr);

    // Records and their glyphs must lie in the chunk, before the table.
    if (!whole.Contains(chunk) || !whole.Has(whole.OffsetOf(chunk), size)) return false;
    const size_t from = whole.OffsetOf(chunk), to = from + size - table;
    // A record that does not fit is not read: the game goes on without
    // that font, which is named.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        c.U32(4 + size_t(i) * 4, &record);
        if (record == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        if (record >= from && record + 4 <= to && whole.U32(record, &nameAt))
            name = nameAt == 0 ? "" : whole.String(nameAt);
        auto* font = new CFontBR;
        if (!name || !font->LoadFromArchive(whole, record, from, to)) {
            Console_Debug()->Output("Font %u: its record does not fit in the font chunk\n", i);
            ArchiveDamage_LeaveOut("font " + std::to_string(i) + ": its record does not fit in the FONT chunk");
            delete font;
            continue;
        }
        // A glyph must lie inside the font's picture on its page; one that
        // does not would draw its neighbours' pixels, so it draws nothing
        // (its advance stays). (-1, -1) places a glyph with no picture.
        int32_t outside = 0;
        for (int32_t k = 0; font->m_page && k < font->m_glyphCount; ++k) {
            FontGlyph* g = font->Glyph(k);
            const int32_t x = g->Get(FontGlyph::X), y = g->Get(FontGlyph::Y);
            const int32_t w = g->Get(FontGlyph::Width), h = g->Get(FontGlyph::Height);
            if (x == -1 && y == -1) continue;
            if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > font->m_bitmapWidth || y + h > font->m_bitmapHeight) {
                g->Set(FontGlyph::Width, 0);
                g->Set(FontGlyph::Height, 0);
                ++outside;
            }
        }
        if (outside > 0) {
            Console_Debug()->Output("Font %u: %d of its glyphs lie outside its picture and are not drawn\n", i, outside);
            ArchiveDamage_LeaveOut("the pictures of " + std::to_string(outside) + (outside == 1 ? " glyph" : " glyphs") +
                                   " of font " + std::to_string(i) + ": they lie outside the font's picture");
        }
        Font_TableSet(int32_t(i), font, name);
    }
    return true;
}

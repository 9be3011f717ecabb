// Sprite fonts: glyph n is frame n of a sprite.
#include <algorithm>
#include <vector>

#include "Font/CFontBR.h"
#include "Graphics/TexturePageItem.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Utf8.h"

// Clear runs first, so a missing sprite leaves an empty font with m_sprite at its default of -1.
void CFontBR::InitSprite(int32_t spriteIndex, const char* characters, bool proportional, int32_t separation)
{
    Clear();
    CSprite* sprite = Sprite_Get(spriteIndex);
    if (!sprite) return;
    std::vector<uint16_t> chars;
    bool anySpace = false;
    for (const char* p = characters ? characters : ""; *p;) {
        const uint16_t c = Utf8_Decode(&p);
        anySpace |= c == 32;
        chars.push_back(c);
    }
    const size_t frames = size_t(std::max(sprite->m_frameCount, 0));
    // Characters without a frame are dropped: 12 characters on a sprite of 10 frames keep the
    // first 10.
    if (chars.size() > frames) chars.resize(frames);
    const bool appendSpace = !anySpace;
    const size_t count = chars.size() + (appendSpace ? 1 : 0);

    m_sprite = spriteIndex;
    // At least one slot is requested, so the allocation is not empty when count is 0.
    m_glyphs = static_cast<FontGlyph**>(MM_Alloc(std::max<size_t>(count, 1) * sizeof(FontGlyph*), true));
    m_ownsGlyphs = true;
    m_glyphCount = int32_t(count);
    int32_t widest = 0;
    for (size_t n = 0; n < chars.size(); ++n) {
        FontGlyph* g = FontGlyph_New(0);
        g->Set(FontGlyph::Character, chars[n]);
        // The frame number travels in the record, so the sort below cannot part a character from
        // its frame.
        g->Set(FontGlyph::Width, int32_t(n));
        g->Set(FontGlyph::Height, sprite->m_height);
        int32_t left = 0, right = sprite->m_width;
        if (proportional) {
            if (const TexturePageItem* e = sprite->FrameEntry(int32_t(n))) {
                left = e->Get(TexturePageItem::XOffset);
                right = left + e->Get(TexturePageItem::CropWidth);
            } else if (!sprite->m_frameEntries) {
                const IntRect b = sprite->GetFrameBounds(int32_t(n));
                left = b.left, right = b.right;
            }
        }
        // With separation 2 and a frame filled from 3 to 11, the advance is 10 and the offset -3,
        // which puts the filled part at the pen.
        const int32_t advance = separation + right - left;
        g->Set(FontGlyph::Advance, FontGlyph_Clamp16(advance));
        g->Set(FontGlyph::Offset, FontGlyph_Clamp16(-left));
        if (chars[n] != 32) widest = std::max(widest, advance);
        m_glyphs[n] = g;
    }
    if (appendSpace) {
        FontGlyph* g = FontGlyph_New(0);
        g->Set(FontGlyph::Character, 32);
        g->Set(FontGlyph::Width, int32_t(chars.size()));
        g->Set(FontGlyph::Height, sprite->m_height);
        // The added space is as wide as the widest other character.
        g->Set(FontGlyph::Advance, FontGlyph_Clamp16(widest));
        m_glyphs[chars.size()] = g;
    }
    // Puts the table in the character order that Glyph promises; a character listed twice keeps
    // its frames in the order given.
    std::stable_sort(m_glyphs, m_glyphs + count,
                     [](const FontGlyph* a, const FontGlyph* b) { return a->Char() < b->Char(); });
    m_lineHeight = sprite->m_height;
    m_first = count > 0 ? m_glyphs[0]->Char() : 0;
    m_last = m_first + int32_t(count);
}

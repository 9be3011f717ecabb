/*
 * Renders glyphs of a font file on demand into a shared texture. Init reserves the texture and
 * links its cells into a list; Acquire takes the cell at the tail, moves it to the head and
 * renders the glyph there. A glyph's X and Y fields say where its cell is, or -1 when it has none,
 * so the cache writes to glyph records it does not own. Those records must outlive the cache or
 * its Clear, and the face must stay alive while glyphs are acquired.
 */
#include "Font/GlyphCache.h"

#include <algorithm>
#include <cstring>

#include "Font/FontGlyph.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Host/Host_FontFace.h"

namespace {

// Clear texels between cells and before the first ones, so sampling slightly past a cell's edge
// does not meet a neighbour's glyph.
constexpr int32_t kSpacing = 2;
constexpr uint32_t kClearTexel = 0x00FFFFFFu;  // transparent white

// Turns 26.6 fixed point into whole pixels, rounding up: 64 gives 1, 65 gives 2, and -65 gives -1.
long Ceil26(long v)
{
    return (v + 63) >> 6;
}

// The alpha of texel column x of a bitmap row, or -1 for a mode that writes
// nothing.
int AlphaAt(const uint8_t* row, int x, int mode)
{
    switch (mode) {
    // Packed pixels start at the high bits of a byte: column 10 is bit 0x20 of byte 1 here. In the
    // two-bit mode below, column 5 is bits 4 and 5 of byte 1.
    case HostPixel_Mono: return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    case HostPixel_Gray2: return ((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 63;
    case HostPixel_Gray4: return ((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 7;
    case HostPixel_Gray:
    case HostPixel_Lcd:
    case HostPixel_LcdV: return row[x];
    default: return -1;
    }
}

} // namespace

bool GlyphCache::Init(int32_t width, int32_t height, CHostFontFace* face)
{
    // Lets Init be called again: the old cells and texture go first, and their glyphs are marked
    // as not cached.
    Clear();
    m_face = face;
    if (!face || width < 1 || height < 1) return false;
    // The texels and the device texture are made and cleared when the first
    // glyph is written: a font that never draws (a language not chosen)
    // costs no memory for them.
    m_texture = D3DTexture_CreateDeferred(width, height, 6);
    if (!m_texture) return false;
    // The new texture's texels have not been written, so the next Acquire must clear them all.
    m_cleared = false;
    // Texture coordinates follow the device texture, which may be padded.
    m_textureId = TextureList_Add(m_texture, m_texture->width, m_texture->height);
    m_textureWidth = width, m_textureHeight = height;

    const HostFontSizeMetrics size = face->SizeMetrics();
    m_cellWidth = int32_t(std::clamp<long>(Ceil26(size.maxAdvance), 0, 32767));
    m_cellHeight = int32_t(std::clamp<long>(Ceil26(size.height), 0, 32767));
    m_ascender = int32_t(std::clamp<long>(Ceil26(size.ascender), -32768, 32767));
    m_ascender26 = size.ascender;
    // Still a success: the texture stays but has no cells, and Acquire then returns null. The same
    // happens when a cell is too large for even one column or row.
    if (m_cellWidth < 1 || m_cellHeight < 1 || width < 4 || height < 4) return true;
    const int32_t columns = (width - 4) / (m_cellWidth + kSpacing), rows = (height - 4) / (m_cellHeight + kSpacing);
    const int64_t count = int64_t(columns) * rows;
    int32_t x = kSpacing, y = kSpacing;
    for (int64_t i = 0; i < count; ++i) {
        auto* cell = new GlyphCacheCell;
        cell->x = x, cell->y = y;
        cell->prev = m_tail;
        if (m_tail) m_tail->next = cell;
        else m_head = cell;
        m_tail = cell;
        x += m_cellWidth + kSpacing;
        // A row ends when the next cell would pass the right edge. With width 256 and cell width
        // 20, x runs 2, 24 and on to 222; the next, 244, is above 236, so a new row starts.
        if (x > width - m_cellWidth) {
            x = kSpacing;
            y += m_cellHeight + kSpacing;
        }
    }
    m_cellCount = int32_t(count);
    return true;
}

void GlyphCache::Clear()
{
    for (GlyphCacheCell* c = m_head; c;) {
        GlyphCacheCell* next = c->next;
        // The position would otherwise point into a texture that is gone.
        if (c->glyph) c->glyph->Set(FontGlyph::X, -1), c->glyph->Set(FontGlyph::Y, -1);
        delete c;
        c = next;
    }
    m_head = m_tail = nullptr;
    m_cellCount = 0;
    // The list entry is freed only while it still holds this texture; an id that now stands for
    // another texture is left alone.
    if (m_textureId >= 0 && TextureList_GetHandle(m_textureId) == m_texture) TextureList_Free(m_textureId);
    m_texture = nullptr;
    m_textureId = -1;
    m_flushes = 0;
}

// Wipes the last glyph, which a smaller one would not fully cover. It needs the texels, so
// D3DTexture_Allocate must have succeeded.
void GlyphCache::ClearCell(const GlyphCacheCell* cell)
{
    auto* texels = reinterpret_cast<uint32_t*>(m_texture->pixels);
    const int32_t right = std::min(cell->x + m_cellWidth, m_texture->width);
    const int32_t bottom = std::min(cell->y + m_cellHeight, m_texture->height);
    for (int32_t y = cell->y; y < bottom; ++y)
        std::fill(texels + size_t(y) * size_t(m_texture->width) + size_t(cell->x),
                  texels + size_t(y) * size_t(m_texture->width) + size_t(std::max(right, cell->x)), kClearTexel);
}

// Rows and columns outside the cell (a bearing above the ascender, a glyph
// larger than the cell) are dropped.
void GlyphCache::WriteBitmap(const GlyphCacheCell* cell, long bearingY, bool antialias)
{
    HostGlyphBitmap b;
    if (m_face->Render(antialias, &b) != 0 || !b.buffer) return;
    auto* texels = reinterpret_cast<uint32_t*>(m_texture->pixels);
    const int32_t right = std::min(cell->x + m_cellWidth, m_texture->width);
    const int32_t bottom = std::min(cell->y + m_cellHeight, m_texture->height);
    // Lines up baselines: with an ascender of 768 (12 pixels) and a bearing of 576 (9 pixels) the
    // bitmap starts 3 rows down. A bearing of 896 gives -2, and the first two rows are skipped
    // below.
    const long top = long(cell->y) + Ceil26(m_ascender26 - bearingY);
    for (int r = 0; r < b.rows; ++r) {
        const long y = top + r;
        if (y < cell->y) continue;
        if (y >= bottom) break;
        const uint8_t* row = b.buffer + ptrdiff_t(r) * b.pitch;
        uint32_t* out = texels + size_t(y) * size_t(m_texture->width);
        for (int c = 0; c < b.width && cell->x + c < right; ++c) {
            const int alpha = AlphaAt(row, c, b.mode);
            if (alpha < 0) return;
            out[cell->x + c] = uint32_t(std::min(alpha, 255)) << 24 | 0xFFFFFFu;
        }
    }
}

void GlyphCache::ClearTexels()
{
    if (m_cleared) return;
    m_cleared = true;
    auto* texels = reinterpret_cast<uint32_t*>(m_texture->pixels);
    std::fill(texels, texels + size_t(m_texture->width) * size_t(m_texture->height), kClearTexel);
    D3DTexture_UpdateRect(m_texture, 0, 0, m_texture->width, m_texture->height);
}

GlyphCacheCell* GlyphCache::Acquire(FontGlyph* glyph, uint64_t frame, bool antialias)
{
    // Fails before the list or any glyph is touched, so a null result changes no cell.
    if (!m_tail || !D3DTexture_Allocate(m_texture)) return nullptr;
    ClearTexels();
    GlyphCacheCell* cell = m_tail;
    // With a single cell, head and tail are the same and the list stays as it is.
    if (cell != m_head) {
        m_tail = cell->prev;
        m_tail->next = nullptr;
        cell->prev = nullptr;
        cell->next = m_head;
        m_head->prev = cell;
        m_head = cell;
    }
    if (cell->glyph) {
        // Quads of this frame may still read the cell: they go to the device
        // before it changes.
        if (cell->frame == frame) {
            VertexBatch_Flush();
            ++m_flushes;
        }
        // The old owner is marked before the new position is written, so a glyph that gets its own
        // cell again ends with the right one.
        cell->glyph->Set(FontGlyph::X, -1);
        cell->glyph->Set(FontGlyph::Y, -1);
    }
    cell->glyph = glyph;
    glyph->Set(FontGlyph::X, cell->x);
    glyph->Set(FontGlyph::Y, cell->y);
    ClearCell(cell);
    HostGlyphMetrics metrics;
    const uint32_t index = m_face->CharIndex(glyph->Char());
    // The glyph must be loaded before WriteBitmap renders it. If loading fails, the glyph still
    // keeps the cell, which is blank.
    if (m_face->LoadGlyph(index, &metrics) == 0) WriteBitmap(cell, metrics.bearingY, antialias);
    // Sent even when nothing was rendered, since the device must lose the old glyph too.
    D3DTexture_UpdateRect(m_texture, cell->x, cell->y, m_cellWidth, m_cellHeight);
    return cell;
}

// The glyph cache of a font file: one square texture cut into cells of the
// face's largest glyph, each holding one rendered glyph. Cells are refilled
// first in, first out; a cell used in the current frame is refilled only
// after the pending draw batch has gone to the device.
#pragma once
#include <cstdint>

class CHostFontFace;
struct FontGlyph;
struct PlatformTexture;

struct GlyphCacheCell {
    GlyphCacheCell* next = nullptr;
    GlyphCacheCell* prev = nullptr;
    FontGlyph* glyph = nullptr;  // null while free
    int32_t x = 0, y = 0;
    uint64_t frame = 0;          // frame of its last use
};

class GlyphCache {
public:
    GlyphCache() = default;
    ~GlyphCache() { Clear(); }
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // A width x height texture and its cells for the face's size; false when
    // the texture cannot be made (no cells then). Its texels and device
    // texture are made with the first glyph.
    bool Init(int32_t width, int32_t height, CHostFontFace* face);
    // Renders the glyph into the cell filled longest ago and makes it the
    // newest; null when the cache has no cells or its texels cannot be made.
    GlyphCacheCell* Acquire(FontGlyph* glyph, uint64_t frame, bool antialias);
    // Frees every cell and the texture; the texture id becomes -1.
    void Clear();

    int32_t TextureId() const { return m_textureId; }
    int32_t CellCount() const { return m_cellCount; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    PlatformTexture* Texture() const { return m_texture; }
    // Refills that had to flush the batch first (for inspection).
    uint32_t FlushCount() const { return m_flushes; }

private:
    // Clears every texel to transparent white, once, before the first glyph.
    void ClearTexels();
    void ClearCell(const GlyphCacheCell* cell);
    void WriteBitmap(const GlyphCacheCell* cell, long bearingY, bool antialias);

    GlyphCacheCell* m_head = nullptr;  // filled most recently
    GlyphCacheCell* m_tail = nullptr;  // filled longest ago
    PlatformTexture* m_texture = nullptr;
    int32_t m_textureId = -1;
    int32_t m_cellCount = 0;
    CHostFontFace* m_face = nullptr;
    int32_t m_cellWidth = 0, m_cellHeight = 0;
    int32_t m_textureWidth = 0, m_textureHeight = 0;
    int32_t m_ascender = 0;  // whole pixels
    long m_ascender26 = 0;   // 26.6
    uint32_t m_flushes = 0;
    bool m_cleared = false;
};

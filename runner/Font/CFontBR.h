// A font: characters mapped to glyph boxes on one texture (an archive page
// entry, an own texture or a glyph cache), or to the frames of a sprite.
// Runs of UTF-16 text are drawn as textured quads in the current batch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Font/FontFileBytes.h"
#include "Font/FontGlyph.h"
#include "Font/GlyphCache.h"

class CArchiveReader;
class CHostFontFace;
struct TexturePageItem;

class CFontBR {
public:
    CFontBR();
    virtual ~CFontBR();
    CFontBR(const CFontBR&) = delete;
    CFontBR& operator=(const CFontBR&) = delete;

    // Back to the defaults, freeing everything owned.
    void Clear();

    // Fills the font from a FONT record. False when the record, its glyph
    // table or a glyph with its kerning pairs does not lie in [from, to), or
    // a name or the page entry lies outside the archive.
    bool LoadFromArchive(const CArchiveReader& archive, size_t record, size_t from, size_t to);
    // The built-in font: boxes {x, y, width, height} for first..last on a
    // page entry of its own over the texture id.
    void InitBuiltin(const uint8_t (*boxes)[4], int32_t first, int32_t last, int32_t textureId, int32_t width,
                     int32_t height);
    // A font file opened through the rasteriser; first and last are clamped
    // to 0..255.
    void InitFile(const char* name, int32_t size, bool bold, bool italic, int32_t first, int32_t last,
                  bool antialias, int32_t cacheSize);
    // A sprite font; nothing is built when the sprite does not exist.
    void InitSprite(int32_t sprite, const char* characters, bool proportional, int32_t separation);

    // The glyph of a character, else the one of U+25AF, else null.
    FontGlyph* FindGlyph(uint32_t character);
    // The record in slot i of the glyph table (0 .. m_glyphCount - 1), in
    // character order; a font file's record is made when first asked for.
    FontGlyph* Glyph(int32_t i);
    int32_t GetAdvance(uint32_t character);
    int32_t GetStringWidth(const uint16_t* text);
    int32_t GetHeight() const { return m_lineHeight; }
    // The page entry when there is one, else the own texture id.
    intptr_t GetTexture() const;

    void DrawString(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void DrawStringTransformed(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                               uint32_t colour, float alpha);
    void DrawStringColoured(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                            uint32_t c4, float alpha);
    void DrawStringTransformedColoured(float x, float y, const uint16_t* text, float xscale, float yscale,
                                       float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                       float alpha);

    void CreateTexture();
    void FreeTexture();

    bool IsSpriteFont() const { return m_sprite >= 0; }
    bool IsFileFont() const { return m_cells != nullptr; }
    GlyphCache& Cache() { return m_cache; }
    const GlyphCache& Cache() const { return m_cache; }

    // --- Fields ---
    char* m_name = nullptr;
    int32_t m_size = 12;
    bool m_bold = false, m_italic = false;
    int32_t m_charset = 0;
    int32_t m_antialias = 0;
    int32_t m_first = 32, m_last = 128;
    int32_t m_sprite = -1;
    int32_t m_bitmapWidth = 0, m_bitmapHeight = 0;
    int32_t m_lineHeight = 0;
    uint8_t* m_bitmap = nullptr;
    int32_t m_texture = -1;
    TexturePageItem* m_page = nullptr;
    int32_t m_glyphCount = 0;
    // Null in the slots of a font file's glyphs not yet asked for: read them
    // through Glyph.
    FontGlyph** m_glyphs = nullptr;
    float m_xscale = 1.0f, m_yscale = 1.0f;
    float m_inset = 0.0f;
    // The file's bytes, which the face reads while it is open; fonts of the
    // same file share them.
    std::shared_ptr<const FontFileBytes> m_file;
    GlyphCacheCell** m_cells = nullptr;

private:
    bool LoadFreeType(int32_t cacheSize);
    FontGlyph* MakeFileGlyph(size_t mapIndex);
    uint32_t SlotChar(int32_t i) const;
    int32_t Search(uint32_t character) const;
    void FreeGlyphs();
    void DrawSpriteRun(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                       const uint32_t* colours, float alpha, bool general);

    GlyphCache m_cache;
    CHostFontFace* m_face = nullptr;
    bool m_ownsGlyphs = false;
    bool m_ownsPage = false;
    // A font file's Unicode map in character order ({character, glyph
    // index}), and for each slot of the glyph table the map entry its
    // record is made from (-1: the space record made at load).
    std::vector<std::pair<uint32_t, uint32_t>> m_fileMap;
    std::vector<int32_t> m_fileSlots;
};

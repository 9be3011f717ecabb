/*
 * Draws each wanted character of a TrueType font once with FreeType and packs the results onto a
 * single RGBA picture. It first collects the coverage bitmaps and line metrics, then closes
 * FreeType, lays the boxes out in rows, and copies the pixels in. Box positions must be settled
 * before the picture is allocated, because its size comes from them. The output is filled only
 * after the font has been read and has given at least one glyph.
 */
#include "pack/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace pack {

namespace {

struct Rendered {
    GlyphBox box;
    int left = 0, top = 0, width = 0, rows = 0;
    // One byte per pixel, row after row without padding. FreeType reuses its glyph slot at the
    // next load, so the pixels have to be copied out here.
    std::vector<uint8_t> coverage;
};

} // namespace

bool Font_Rasterise(const FontEntry& font, const std::vector<std::pair<int, int>>& ranges,
                    const std::string& fontFolder, RasterFont& out, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return error = "FreeType does not start", false;
    FT_Face face = nullptr;
    const std::string path = fontFolder + "/" + font.file;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return error = font.name + ": cannot read " + path, false;
    }
    // Sizes are points at 96 dpi, as font_add rasterises a font file, so an
    // archive font and a font added at run time at one size look alike.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(font.size) * 64, 96, 96);
    // FreeType's metrics are in 64ths of a pixel. Rounding outwards keeps whole rows: an ascender
    // of 14.2 and a descender of -3.4 give 15 and -4, a line of 19.
    const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
    const int descender = int(std::floor(face->size->metrics.descender / 64.0));
    const int lineHeight = ascender - descender;

    std::vector<Rendered> glyphs;
    for (auto [first, last] : ranges) {
        for (int c = first; c <= last; ++c) {
            const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
            // Index 0 is the font's "missing glyph" picture, which must not be packed as if it
            // were the character.
            if (index == 0) continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
            const FT_GlyphSlot slot = face->glyph;
            Rendered r;
            r.box.character = uint16_t(c);
            r.left = slot->bitmap_left;
            r.top = slot->bitmap_top;
            r.width = int(slot->bitmap.width);
            r.rows = int(slot->bitmap.rows);
            r.coverage.resize(size_t(r.width) * size_t(r.rows));
            for (int y = 0; y < r.rows; ++y)
                for (int x = 0; x < r.width; ++x)
                    r.coverage[size_t(y) * size_t(r.width) + size_t(x)] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            r.box.advance = int16_t(std::lround(slot->advance.x / 64.0));
            r.box.offset = int16_t(r.left);
            // A blank such as the space has no bitmap but still gets a box one pixel wide.
            r.box.width = int16_t(std::max(r.width, 1));
            r.box.height = int16_t(lineHeight);
            glyphs.push_back(std::move(r));
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty()) return error = font.name + ": no glyph of the wanted ranges", false;

    // Rows of boxes about as wide as the picture is high.
    double area = 0;
    for (const Rendered& r : glyphs) area += double(r.box.width + 1) * double(lineHeight + 1);
    // With 100 glyphs 9 wide and a line of 19, the area is 100 * 10 * 20 = 20000, so rows are 156
    // wide.
    const int rowWidth = std::max(64, int(std::ceil(std::sqrt(area) * 1.1)));
    int x = 0, y = 0, width = 0;
    for (Rendered& r : glyphs) {
        if (x + r.box.width > rowWidth) {
            x = 0;
            y += lineHeight + 1;
        }
        r.box.x = int16_t(x);
        r.box.y = int16_t(y);
        x += r.box.width + 1;
        width = std::max(width, x);
    }
    out.picture.width = width;
    out.picture.height = y + lineHeight;
    out.picture.rgba.assign(size_t(out.picture.width) * size_t(out.picture.height) * 4, 0);
    for (const Rendered& r : glyphs) {
        // White glyphs: drawing tints them with the text colour.
        const int top = r.box.y + ascender - r.top;
        for (int gy = 0; gy < r.rows; ++gy) {
            const int py = top + gy;
            // Rows that reach above or below the line are cut off, or they would land in the boxes
            // of the neighbouring row.
            if (py < r.box.y || py >= r.box.y + lineHeight) continue;
            for (int gx = 0; gx < r.width; ++gx) {
                uint8_t* p = &out.picture.rgba[(size_t(py) * size_t(out.picture.width) + size_t(r.box.x + gx)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = r.coverage[size_t(gy) * size_t(r.width) + size_t(gx)];
            }
        }
        out.glyphs.push_back(r.box);
    }
    // Ranges may be listed in any order, and first and last below are read from the ends.
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const GlyphBox& a, const GlyphBox& b) { return a.character < b.character; });
    out.first = out.glyphs.front().character;
    out.last = out.glyphs.back().character;
    return true;
}

} // namespace pack

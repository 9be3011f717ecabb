// Font records from TrueType files: every glyph of the wanted ranges drawn
// once with FreeType onto one picture, with the boxes the runner draws from.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pack/Art.h"
#include "pack/Manifest.h"

namespace pack {

struct GlyphBox {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;  // on the font's picture; height = the line's
    int16_t advance = 0, offset = 0;
};

struct RasterFont {
    Picture picture;
    std::vector<GlyphBox> glyphs;  // sorted by character
    int first = 0, last = 0;
};

// False with a message when the file cannot be read; characters the file
// has no glyph for are left out.
bool Font_Rasterise(const FontEntry& font, const std::vector<std::pair<int, int>>& ranges,
                    const std::string& fontFolder, RasterFont& out, std::string& error);

} // namespace pack

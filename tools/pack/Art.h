// Procedural pictures for sprites and backgrounds: each style paints from
// the manifest's parameters alone, so the same manifest paints the same
// pixels on every run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Manifest.h"

namespace pack {

// A picture in straight-alpha RGBA bytes, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Placed alone at (0, 0) of a page of exactly its size, without a border,
    // so texture coordinates 0..1 span the picture and it can be read with
    // repeat.
    bool alone = false;
    // Pictures of different page groups never share a page.
    int group = 0;
    // Why the picture is not what its recipe asks (a label whose font lacks
    // a character); empty when it is.
    std::string problem;
};

// One frame of a sprite, in the style the manifest names (checked when the
// manifest is read).
Picture Art_PaintSpriteFrame(const SpriteEntry& sprite, int frame);
Picture Art_PaintBackground(const BackgroundEntry& background);

// The width in pixels of a label sprite's words as its style draws them (at
// its height, in its language's font), before any shrinking to fit.
int Art_LabelWidth(const SpriteEntry& sprite);

} // namespace pack

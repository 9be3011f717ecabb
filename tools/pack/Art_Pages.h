// The cutscene pictures: the comic panels of the intro and the outro, the
// credits and the next button. A panel's "scene" names what it shows; its
// frames are the moments of that scene.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintPage(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsPageStyle(const std::string& style);

} // namespace pack

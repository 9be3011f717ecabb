// What the snow and the fog show of people and buildings: the trail of
// footprints walking away over the game-over screen, whose frames add one
// print each, and the fog's mask, opaque over the building interiors where
// the fog thins out when the camera is close.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintSnow(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsSnowStyle(const std::string& style);

} // namespace pack

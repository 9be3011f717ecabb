// The interface's pictures: panels and boxes (rounded, one bright edge),
// round icons carrying a pictogram per frame, the map's pins, the status
// lights of the facilities (0 broken, 1 working, 2-3 the repair blink) and
// the saving wheel.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintInterface(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsInterfaceStyle(const std::string& style);

} // namespace pack

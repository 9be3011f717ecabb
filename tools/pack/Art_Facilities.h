// The base's things as they stand in the game room, painted by daylight:
// machines (cabinets, the furnace, the heaters, masts) whose level frames
// light one more lamp each, the wrecked ship modules, trees that fall over
// their felling stages, heaps of scrap and logs that grow with their
// frames, graves, the fire.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintFacility(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsFacilityStyle(const std::string& style);

} // namespace pack

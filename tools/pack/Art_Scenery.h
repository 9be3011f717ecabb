// The game room's scenery and light pictures: far landscape, sky layers,
// clouds, the monolith group, the middle-ground panels and walls, the
// foreground and the light shapes. Each is painted from the room's layout
// (where the forest, the wreck, the base, the power plant and the open
// snow stand), so neighbouring panels join and silhouettes sit under the
// lights that belong to them.
#pragma once
#include <cairo.h>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintScenery(cairo_t* cr, const SpriteEntry& sprite, int frame);

// The style names painted here.
bool Art_IsSceneryStyle(const std::string& style);

} // namespace pack

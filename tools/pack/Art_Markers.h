// Pictures of things a player rarely or never sees drawn, painted so that a
// level editor or a contact sheet reads them at a glance: the markers of
// controller objects (a tile with a pictogram or a few letters), the layer
// markers of the scenery's parents, cameras, hit areas (a translucent
// outline of the collision mask, which stays as the manifest gives it), the
// panels drawn behind a facility's or a body's icons, and the easing room's
// blocks and balls.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintMarker(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsMarkerStyle(const std::string& style);

} // namespace pack

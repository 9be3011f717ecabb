// The game room's control bar and its buttons: the bar behind them, the
// pause button (frame 0 running, 1 paused) and the fast-forward button
// (on, two frames that alternate; off, one frame).
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these; false for any
// other style.
bool Art_PaintControls(cairo_t* cr, const SpriteEntry& sprite, int frame);

bool Art_IsControlStyle(const std::string& style);

} // namespace pack

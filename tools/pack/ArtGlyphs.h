// The interface's small pictograms (a battery, a flame, an axe, a
// snowflake, ...), drawn in the current source colour inside a circle of
// radius r around (cx, cy). Shared by the icons of the panels and the
// notifications.
#pragma once
#include <cairo.h>

#include <string>

namespace pack::art_glyphs {

// False for a name it does not know (nothing is drawn).
bool Draw(cairo_t* cr, const std::string& name, double cx, double cy, double r);

bool Known(const std::string& name);

} // namespace pack::art_glyphs

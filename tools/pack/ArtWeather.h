// Pictures of the weather layers and of screen masks: soft fog bands, snow
// flakes, the fog's cut-out of the base, a frame around the comic page.
// Each tiles horizontally (the shaders repeat them) and depends on its seed
// alone.
#pragma once
#include <cairo.h>

#include "pack/Manifest.h"

namespace pack {

void ArtWeather_Fog(cairo_t* cr, const SpriteEntry& s, double r, double g, double b);
void ArtWeather_Snow(cairo_t* cr, const SpriteEntry& s, double r, double g, double b);
// Opaque over the base's interior (room x 7560-11080, y 2360-2830) and, in
// frame 0, over the power plant (x 11910-12630, y 2280-2690), for a picture
// laid over the whole room of 23040 x 3240 from y -8.
void ArtWeather_FogMask(cairo_t* cr, const SpriteEntry& s, int frame);
// Black around the page's panel rectangle (40, 40)-(1880, 957).
void ArtWeather_PageFrame(cairo_t* cr, const SpriteEntry& s, double r, double g, double b);

} // namespace pack

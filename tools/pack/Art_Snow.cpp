#include "pack/Art_Snow.h"

#include <sstream>

#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace snow_art {

using namespace art_kit;
using namespace palette;

// Footprints in the snow walking away up the picture: frame k shows the
// first k + 1 prints, left and right foot in turn, each further one smaller
// and closer to the last, as seen over the land towards the horizon.
void Footsteps(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double W = s.width, H = s.height;
    // The lowest row the screen shows of the trail (it stands near the
    // bottom edge); the nearest print sits just above it.
    const double nearY = std::min(H - 12, s.art.Number("near", H - 12)), farY = H * 0.05;
    const int steps = std::max(1, s.frames);
    const uint32_t seed = HashText(s.name);
    for (int i = 0; i <= frame && i < steps; ++i) {
        const double t = steps > 1 ? double(i) / double(steps - 1) : 0;
        const double y = nearY - (nearY - farY) * std::pow(t, 0.75);
        const double scale = 1 - 0.68 * t;
        const double side = (i % 2 == 0 ? -1 : 1) * 12 * scale;
        const double x = W * (0.55 - 0.18 * t) + 6 * std::sin(t * 3.1) + side + (Noise(uint32_t(i), seed) - 0.5) * 3 * scale;
        const double rx = 9 * scale, ry = 15 * scale * 0.55;
        const double tilt = (i % 2 == 0 ? -0.12 : 0.12);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        // The sole and the heel pressed into the snow: shadowed on the
        // upper side, where the light from the sky does not reach.
        for (int part = 0; part < 2; ++part) {
            const double py = part == 0 ? -ry * 0.55 : ry * 0.85, prx = part == 0 ? rx : rx * 0.8,
                         pry = part == 0 ? ry * 0.8 : ry * 0.5;
            Ellipse(cr, 0, py, prx, pry);
            FillVertical(cr, py - pry, py + pry, Shade(kIce, 0.8), kSnowShade, 0.85 - 0.35 * t, 0.55 - 0.25 * t);
            // The lit lip of snow along the print's lower edge.
            cairo_save(cr);
            cairo_translate(cr, 0, py);
            cairo_scale(cr, prx, pry);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 1, 0.15 * M_PI, 0.85 * M_PI);
            cairo_restore(cr);
            Set(cr, kSnow, 0.7 - 0.4 * t);
            cairo_set_line_width(cr, std::max(0.6, 1.2 * scale));
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

// A rectangle "x0 y0 x1 y1" in the room's pixels; false when absent or
// malformed.
bool RoomRect(const SpriteEntry& s, const char* key, double out[4])
{
    std::istringstream in(s.art.Text(key));
    return bool(in >> out[0] >> out[1] >> out[2] >> out[3]) && out[0] < out[2] && out[1] < out[3];
}

// The fog's mask: the fog layer stretches the picture over the room by
// ("scale_x", "scale_y") from ("x", "y"), so each area is painted where
// that stretch puts it, opaque, and the rest stays clear. "base" shows in
// every frame; "plant" (the power plant, while someone works in it) in
// frame 0 only.
void FogMask(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double sx = s.art.Number("scale_x", 1), sy = s.art.Number("scale_y", 1);
    if (sx <= 0 || sy <= 0) return;
    const double ox = s.art.Number("x", 0), oy = s.art.Number("y", 0);
    cairo_save(cr);
    cairo_scale(cr, 1 / sx, 1 / sy);
    cairo_translate(cr, -ox, -oy);
    double r[4];
    if (RoomRect(s, "base", r)) cairo_rectangle(cr, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    if (frame == 0 && RoomRect(s, "plant", r)) cairo_rectangle(cr, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    cairo_restore(cr);
    Set(cr, {1, 1, 1});
    cairo_fill(cr);
}

} // namespace snow_art

bool Art_IsSnowStyle(const std::string& style) { return style == "footsteps" || style == "fog_mask"; }

bool Art_PaintSnow(cairo_t* cr, const SpriteEntry& s, int frame)
{
    using namespace snow_art;
    if (s.art.style == "footsteps") Footsteps(cr, s, frame);
    else if (s.art.style == "fog_mask") FogMask(cr, s, frame);
    else return false;
    return true;
}

} // namespace pack

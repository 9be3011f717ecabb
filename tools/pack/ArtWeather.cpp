/*
 * Paints fog, snow and two masks straight onto the caller's cairo context. Fog and snow scatter
 * shapes from a small seeded generator and repeat them beyond the borders, so that the picture can
 * tile. The masks are rectangles at set places and use no random values.
 */
#include "pack/ArtWeather.h"

#include <cmath>
#include <cstdint>

namespace pack {

namespace {

// A linear congruential generator: a seed gives the same sequence on every machine, so the number
// and order of draws are part of the picture.
struct Rand {
    uint32_t state;
    explicit Rand(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits over 2^24 give a value from 0 to just below 1.
        return double(state >> 8) / double(1u << 24);
    }
};

// A soft round spot, drawn three times so that it wraps at the sides.
void Spot(cairo_t* cr, int w, double x, double y, double rx, double ry, double r, double g, double b, double a)
{
    for (double dx : {-double(w), 0.0, double(w)}) {
        cairo_save(cr);
        cairo_translate(cr, x + dx, y);
        cairo_scale(cr, rx, ry);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, a);
        cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

} // namespace

void ArtWeather_Fog(cairo_t* cr, const SpriteEntry& s, double r, double g, double b)
{
    Rand rnd(uint32_t(s.art.Number("seed", 1)));
    const bool streaks = s.art.Number("streaks", 0) > 0;
    // Streaks are many and thin (ry 2 to 8); plain fog is fewer, larger and fainter spots (ry 40
    // to 120).
    const int n = streaks ? 260 : 70;
    for (int i = 0; i < n; ++i) {
        const double x = rnd.Next() * s.width;
        const double y = s.height * (0.2 + 0.6 * rnd.Next());
        const double rx = streaks ? 60 + 200 * rnd.Next() : 150 + 250 * rnd.Next();
        const double ry = streaks ? 2 + 6 * rnd.Next() : 40 + 80 * rnd.Next();
        Spot(cr, s.width, x, y, rx, ry, r, g, b, streaks ? 0.5 + 0.4 * rnd.Next() : 0.25 + 0.35 * rnd.Next());
    }
}

void ArtWeather_Snow(cairo_t* cr, const SpriteEntry& s, double r, double g, double b)
{
    Rand rnd(uint32_t(s.art.Number("seed", 1)) + 17u);
    const double size = s.art.Number("flake", 2);
    // Larger flakes are fewer: size 2 gives 900 flakes with radii from 1 to 3.
    const int n = int(1800 / size);
    cairo_set_source_rgba(cr, r, g, b, 0.9);
    for (int i = 0; i < n; ++i) {
        const double x = rnd.Next() * s.width, y = rnd.Next() * s.height;
        const double rad = size * (0.5 + rnd.Next());
        // Nine copies, because flakes wrap at top and bottom as well as at the sides.
        for (double dx : {-double(s.width), 0.0, double(s.width)})
            for (double dy : {-double(s.height), 0.0, double(s.height)}) {
                cairo_arc(cr, x + dx, y + dy, rad, 0, 2 * M_PI);
                cairo_fill(cr);
            }
    }
}

void ArtWeather_FogMask(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double sx = s.width / 23081.0, sy = s.height / 3508.0;
    auto area = [&](double x0, double y0, double x1, double y1) {
        // Room units become picture pixels; adding 8 puts room y -8 on row 0.
        cairo_rectangle(cr, x0 * sx, (y0 + 8) * sy, (x1 - x0) * sx, (y1 - y0) * sy);
        cairo_fill(cr);
    };
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    area(7560, 2360, 11080, 2830);
    if (frame == 0) area(11910, 2280, 12630, 2690);
}

void ArtWeather_PageFrame(cairo_t* cr, const SpriteEntry& s, double r, double g, double b)
{
    // Even-odd leaves the inner rectangle unpainted, as it lies inside both outlines.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, s.width, s.height);
    cairo_rectangle(cr, 40, 40, 1840, 917);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

} // namespace pack

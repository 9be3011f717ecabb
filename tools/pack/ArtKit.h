// Small painting helpers shared by the packer's picture styles: colours,
// rounded shapes, gradients, light grain and text with fixed font options.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace pack::art_kit {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

// "#rrggbb"; the fallback when malformed.
inline Rgb Hex(const std::string& text, Rgb fallback = {0.5, 0.5, 0.5})
{
    if (text.size() != 7 || text[0] != '#') return fallback;
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return fallback;
        v = v * 16 + unsigned(d);
    }
    return {double((v >> 16) & 0xFF) / 255.0, double((v >> 8) & 0xFF) / 255.0, double(v & 0xFF) / 255.0};
}

inline Rgb Shade(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

inline void Rounded(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

inline void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path with a gradient from c0 at y0 to c1 at y1.
inline void FillVertical(cairo_t* cr, double y0, double y1, Rgb c0, Rgb c1, double a0 = 1, double a1 = 1)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, c0.r, c0.g, c0.b, a0);
    cairo_pattern_add_color_stop_rgba(g, 1, c1.r, c1.g, c1.b, a1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A soft glow: c at the centre fading to nothing at radius r.
inline void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double a)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A repeatable value in [0, 1) for an integer and a seed.
inline double Noise(uint32_t i, uint32_t seed)
{
    uint32_t h = i * 2654435761u ^ (seed * 0x9e3779b9u + 0x7f4a7c15u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return double(h >> 8) / double(1u << 24);
}

inline uint32_t HashText(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// The art direction's palette (content/art/direction.md), one place for
// every painted style.
namespace palette {
inline const Rgb kPanel = Hex("#1a161b"), kSteel = Hex("#3a4652"), kSteelLight = Hex("#5c6e7c"),
                 kSteelDark = Hex("#2a3440"), kSteelPale = Hex("#4a5a68");
inline const Rgb kWarm = Hex("#ffa040"), kWarmLight = Hex("#ffb35c"), kWarmDeep = Hex("#bf7338"),
                 kGlitch = Hex("#38c0fc"), kRed = Hex("#d91f29");
inline const Rgb kSnow = Hex("#dfe8ee"), kSnowShade = Hex("#c8d0d8"), kIce = Hex("#6f8aa3"), kFarRock = Hex("#99adc2");
inline const Rgb kStone = Hex("#141217"), kNight = Hex("#05050c"), kNear = Hex("#0d0f14");
inline const Rgb kRust = Hex("#6a5a48"), kWood = Hex("#7c6a52"), kMoss = Hex("#384a3c"), kForest = Hex("#2b4045");
} // namespace palette

// Text in DejaVu Sans through Pango with fixed font options (the pack is the
// same on every machine), shrunk to fit the width; returns its height.
double DrawText(cairo_t* cr, const std::string& text, double px, bool bold, double x, double y, double w, bool centre);

} // namespace pack::art_kit

#include "pack/Art_Markers.h"

#include <sstream>
#include <vector>

#include "pack/ArtGlyphs.h"
#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace marker_art {

using namespace art_kit;
using namespace palette;

Rgb ColourOf(const SpriteEntry& s, const char* key, Rgb fallback) { return Hex(s.art.Text(key), fallback); }

// "l t r b" in the sprite's pixels; the whole picture when absent or
// malformed.
SpriteEntry::Rect RectOf(const SpriteEntry& s, const char* key)
{
    SpriteEntry::Rect r{0, 0, s.width - 1, s.height - 1};
    std::istringstream in(s.art.Text(key));
    SpriteEntry::Rect read;
    if (in >> read.left >> read.top >> read.right >> read.bottom && read.left <= read.right && read.top <= read.bottom)
        r = {std::max(0, read.left), std::max(0, read.top), std::min(s.width - 1, read.right),
             std::min(s.height - 1, read.bottom)};
    return r;
}

// The pictogram or the letters of a marker, centred at (cx, cy).
void Sign(cairo_t* cr, const SpriteEntry& s, double cx, double cy, double r)
{
    const std::string glyph = s.art.Text("glyph"), letters = s.art.Text("letters");
    if (!glyph.empty()) {
        art_glyphs::Draw(cr, glyph, cx, cy, r);
    } else if (!letters.empty()) {
        const double px = r * (letters.size() > 1 ? 1.1 : 1.5);
        // DrawText places the layout's top; its height puts the letters'
        // middle at cy.
        cairo_save(cr);
        cairo_push_group(cr);
        const double h = DrawText(cr, letters, px, true, cx - r, 0, 2 * r, true);
        cairo_pattern_t* text = cairo_pop_group(cr);
        cairo_translate(cr, 0, cy - h / 2);
        cairo_set_source(cr, text);
        cairo_paint(cr);
        cairo_pattern_destroy(text);
        cairo_restore(cr);
    }
}

// An editor marker: a rounded tile in the object's colour, a dark rim, a lit
// top edge and its pictogram or letters in snow white. With "layer" (0 back,
// 1 middle, 2 front) three stacked bands with that one lit stand for a
// scenery layer's parent.
void Marker(cairo_t* cr, const SpriteEntry& s)
{
    const double w = s.width, h = s.height, r = std::min(w, h) * 0.18;
    const Rgb c = ColourOf(s, "colour", kSteel);
    Rounded(cr, 1, 1, w - 2, h - 2, r);
    FillVertical(cr, 1, h - 1, Mix(c, kSnow, 0.22), Shade(c, 0.7));
    Rounded(cr, 1.5, 1.5, w - 3, h - 3, r);
    Set(cr, kPanel, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 2 + r, 2.5);
    cairo_line_to(cr, w - 2 - r, 2.5);
    Set(cr, kSnow, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const int layer = int(s.art.Number("layer", -1));
    if (layer >= 0) {
        for (int k = 0; k < 3; ++k) {
            const double y = h * (0.22 + 0.2 * k), inset = w * (0.18 + 0.06 * (2 - k));
            Rounded(cr, inset, y, w - 2 * inset, h * 0.14, 2);
            Set(cr, k == layer ? kWarm : kSnow, k == layer ? 1.0 : 0.45);
            cairo_fill(cr);
        }
        return;
    }
    Set(cr, kPanel, 0.5);
    Sign(cr, s, w / 2 + 1, h / 2 + 1, std::min(w, h) * 0.32);
    Set(cr, kSnow);
    Sign(cr, s, w / 2, h / 2, std::min(w, h) * 0.32);
}

// A camera's marker: a body with a lens looking right and a viewfinder on
// top, the origin at the lens's centre line.
void Camera(cairo_t* cr, const SpriteEntry& s)
{
    const double w = s.width, h = s.height;
    const Rgb c = ColourOf(s, "colour", kSteel);
    Rounded(cr, w * 0.3, h * 0.08, w * 0.22, h * 0.2, 2);
    Set(cr, Shade(c, 0.8));
    cairo_fill(cr);
    Rounded(cr, 1, h * 0.24, w * 0.72, h * 0.72, std::min(5.0, h * 0.15));
    FillVertical(cr, h * 0.24, h * 0.96, Mix(c, kSnow, 0.25), Shade(c, 0.65));
    Rounded(cr, 1.5, h * 0.24 + 0.5, w * 0.72 - 1, h * 0.72 - 1, std::min(5.0, h * 0.15));
    Set(cr, kPanel, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The lens hood widening to the right.
    cairo_move_to(cr, w * 0.72, h * 0.45);
    cairo_line_to(cr, w - 1, h * 0.3);
    cairo_line_to(cr, w - 1, h * 0.9);
    cairo_line_to(cr, w * 0.72, h * 0.75);
    cairo_close_path(cr);
    Set(cr, Shade(c, 0.55));
    cairo_fill(cr);
    const double lr = std::min(w, h) * 0.2;
    cairo_arc(cr, w * 0.38, h * 0.6, lr, 0, 2 * M_PI);
    Set(cr, kPanel);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.38, h * 0.6, lr * 0.55, 0, 2 * M_PI);
    Set(cr, kGlitch, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.1, h * 0.38, std::max(1.0, h * 0.05), 0, 2 * M_PI);
    Set(cr, kRed);
    cairo_fill(cr);
}

// The collision rectangles of the sprite, or the whole picture.
std::vector<SpriteEntry::Rect> AreaOf(const SpriteEntry& s)
{
    if (!s.maskRects.empty()) return s.maskRects;
    return {{0, 0, s.width - 1, s.height - 1}};
}

// The outline of the union of the rectangles, dashed, over a faint fill;
// edges shared by two rectangles are not drawn.
void Outline(cairo_t* cr, const SpriteEntry& s, const std::vector<SpriteEntry::Rect>& rects, Rgb c, double alpha)
{
    for (const SpriteEntry::Rect& r : rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    Set(cr, c, alpha * 0.22);
    cairo_fill(cr);
    // A pixel is on the outline when it is inside and a neighbour is not.
    std::vector<uint8_t> inside(size_t(s.width) * size_t(s.height), 0);
    for (const SpriteEntry::Rect& r : rects)
        for (int y = std::max(0, r.top); y <= std::min(s.height - 1, r.bottom); ++y)
            for (int x = std::max(0, r.left); x <= std::min(s.width - 1, r.right); ++x)
                inside[size_t(y) * size_t(s.width) + size_t(x)] = 1;
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < s.width && y < s.height && inside[size_t(y) * size_t(s.width) + size_t(x)];
    };
    const int dash = 6;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            if (!in(x, y)) continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            const bool edge2 = !in(x - 2, y) || !in(x + 2, y) || !in(x, y - 2) || !in(x, y + 2);
            if (!edge && !edge2) continue;
            // Dashes run along both directions, so corners stay marked.
            const bool on = ((x + y) / dash) % 2 == 0;
            cairo_rectangle(cr, x, y, 1, 1);
            Set(cr, edge ? c : kPanel, alpha * (edge ? (on ? 0.95 : 0.45) : 0.5));
            cairo_fill(cr);
        }
}

// A hit area: the outline of the collision mask, with an optional pictogram
// in the middle of its first rectangle.
void HitArea(cairo_t* cr, const SpriteEntry& s)
{
    const std::vector<SpriteEntry::Rect> rects = AreaOf(s);
    const Rgb c = ColourOf(s, "colour", kGlitch);
    Outline(cr, s, rects, c, s.art.Number("alpha", 0.8));
    const SpriteEntry::Rect& r = rects.front();
    const double size = std::min(r.right - r.left, r.bottom - r.top) * 0.28;
    if (size >= 4) {
        Set(cr, c, 0.85);
        Sign(cr, s, (r.left + r.right + 1) / 2.0, (r.top + r.bottom + 1) / 2.0, size);
    }
}

// The ground of a panel drawn behind icons ("panel", a rectangle), rounded
// with one bright top edge; with "outline" the hit area of the mask below it
// is outlined faintly.
void IconPanel(cairo_t* cr, const SpriteEntry& s)
{
    const SpriteEntry::Rect p = RectOf(s, "panel");
    const double x = p.left + 0.5, y = p.top + 0.5, w = p.right - p.left, h = p.bottom - p.top;
    const double alpha = s.art.Number("alpha", 0.85);
    Rounded(cr, x, y, w, h, 8);
    FillVertical(cr, y, y + h, Mix(kPanel, kSteel, 0.35), kPanel, alpha, alpha);
    Rounded(cr, x + 1, y + 1, w - 2, h - 2, 7);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + std::min(h, 24.0));
    cairo_pattern_add_color_stop_rgba(g, 0, kSteelLight.r, kSteelLight.g, kSteelLight.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, kSteelLight.r, kSteelLight.g, kSteelLight.b, 0);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    if (s.art.Number("outline", 0) > 0 && !s.maskRects.empty()) {
        std::vector<SpriteEntry::Rect> below;
        for (SpriteEntry::Rect r : s.maskRects) {
            r.top = std::max(r.top, p.bottom + 1);
            if (r.top <= r.bottom) below.push_back(r);
        }
        if (!below.empty()) Outline(cr, s, below, kSnow, 0.35);
    }
}

// The easing room's shapes: a bevelled block, or a shaded ball with "round".
void Block(cairo_t* cr, const SpriteEntry& s)
{
    const double w = s.width, h = s.height;
    const Rgb c = ColourOf(s, "colour", kSteel);
    if (s.art.Number("round", 0) > 0) {
        const double r = std::min(w, h) / 2 - 0.5;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.38, h * 0.34, r * 0.1, w / 2, h / 2, r);
        const Rgb lit = Mix(c, kSnow, 0.45), dark = Shade(c, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, w / 2, h / 2, r - 0.75, 0, 2 * M_PI);
        Set(cr, kPanel, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        return;
    }
    const double bevel = std::max(3.0, std::min(w, h) * 0.14);
    cairo_rectangle(cr, 0, 0, w, h);
    Set(cr, Shade(c, 0.6));
    cairo_fill(cr);
    // Lit top and left faces.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - bevel, bevel);
    cairo_line_to(cr, bevel, h - bevel);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    Set(cr, Mix(c, kSnow, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, bevel, bevel, w - 2 * bevel, h - 2 * bevel);
    FillVertical(cr, bevel, h - bevel, Mix(c, kSnow, 0.1), Shade(c, 0.85));
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    Set(cr, kPanel, 0.85);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace marker_art

bool Art_IsMarkerStyle(const std::string& style)
{
    return style == "marker" || style == "camera" || style == "hit_area" || style == "icon_panel" || style == "block";
}

bool Art_PaintMarker(cairo_t* cr, const SpriteEntry& s, int)
{
    using namespace marker_art;
    const std::string& style = s.art.style;
    if (style == "marker") Marker(cr, s);
    else if (style == "camera") Camera(cr, s);
    else if (style == "hit_area") HitArea(cr, s);
    else if (style == "icon_panel") IconPanel(cr, s);
    else if (style == "block") Block(cr, s);
    else return false;
    return true;
}

} // namespace pack

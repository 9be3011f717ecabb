#include "pack/Art_Controls.h"

#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace control_art {

using namespace art_kit;

using namespace palette;

// The bar: the panels' ground, rounded on its left end, a bright top edge
// and a seam before each of the two buttons at its right end.
void Bar(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 12, 0);
    cairo_arc_negative(cr, 12, 12, 12, -M_PI / 2, M_PI);
    cairo_line_to(cr, 0, h);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, kSteel.r, kSteel.g, kSteel.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, kPanel.r, kPanel.g, kPanel.b, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Set(cr, kSteelLight);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, w, 1);
    cairo_line_to(cr, 12, 1);
    cairo_stroke(cr);
    Set(cr, kPanel);
    for (double x : {w - 120, w - 60}) {
        cairo_rectangle(cr, x - 1, 8, 2, h - 16);
        cairo_fill(cr);
    }
}

// A button's glyph centred in a w × h square.
void Button(cairo_t* cr, double w, double h, const std::string& icon, int frame)
{
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
    const bool lit = (icon == "pause" && frame == 1) || icon == "forward";
    if (lit) Glow(cr, cx, cy, r * 1.4, kWarm, icon == "forward" && frame == 1 ? 0.55 : 0.35);
    Set(cr, lit ? kWarm : kSnow);
    if (icon == "pause" && frame == 0) {  // running: the pause bars
        Rounded(cr, cx - r * 0.55, cy - r * 0.6, r * 0.36, r * 1.2, 2);
        Rounded(cr, cx + r * 0.19, cy - r * 0.6, r * 0.36, r * 1.2, 2);
        cairo_fill(cr);
    } else if (icon == "pause") {  // paused: play
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.65);
        cairo_line_to(cr, cx + r * 0.65, cy);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.65);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {  // fast forward: two arrows
        for (int k = 0; k < 2; ++k) {
            const double x = cx - r * 0.7 + k * r * 0.62;
            cairo_move_to(cr, x, cy - r * 0.55);
            cairo_line_to(cr, x + r * 0.65, cy);
            cairo_line_to(cr, x, cy + r * 0.55);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
}

} // namespace control_art

bool Art_IsControlStyle(const std::string& style) { return style == "control_bar" || style == "control_button"; }

bool Art_PaintControls(cairo_t* cr, const SpriteEntry& s, int frame)
{
    if (s.art.style == "control_bar") control_art::Bar(cr, s.width, s.height);
    else if (s.art.style == "control_button") control_art::Button(cr, s.width, s.height, s.art.Text("icon"), frame);
    else return false;
    return true;
}

} // namespace pack

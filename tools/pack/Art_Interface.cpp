#include "pack/Art_Interface.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "pack/ArtGlyphs.h"
#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace interface_art {

using namespace art_kit;

using namespace palette;

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : item.substr(a, b - a + 1));
    }
    return out;
}

// The pictogram of a frame: "glyphs" lists one per frame (the last one
// stands for any frame after it), "glyph" one for all.
std::string GlyphOf(const SpriteEntry& s, int frame)
{
    const std::vector<std::string> list = Split(s.art.Text("glyphs"));
    if (list.empty()) return s.art.Text("glyph");
    return list[std::min<size_t>(size_t(frame), list.size() - 1)];
}

// Whether the frame is the lit one of a pair (hover, selected, on): with
// "lit" n, frames at n and after are lit.
bool Lit(const SpriteEntry& s, int frame) { return frame >= int(s.art.Number("lit", 1e9)); }

Rgb ColourOf(const SpriteEntry& s, const char* key, Rgb fallback) { return Hex(s.art.Text(key), fallback); }

// A round button: a steel disc darker at the bottom, a bright upper rim,
// the pictogram in snow (warm when lit).
// "inset" keeps the disc that many pixels inside its picture, for a button
// that sits in a frame piece of its own size.
void Icon(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double w = s.width, h = s.height, r = std::min(w, h) / 2 - 1.5 - s.art.Number("inset", 0);
    const double cx = w / 2, cy = h / 2;
    const bool lit = Lit(s, frame);
    const std::string ground = s.art.Text("ground", "disc");
    const Rgb glyphColour = lit ? ColourOf(s, "lit_colour", kWarm) : ColourOf(s, "colour", kSnow);
    if (ground == "ring") {
        // Drawn over another icon: only its rim.
        cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
        Set(cr, glyphColour, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    if (ground == "corner") {
        // A badge in the top-right corner, over another icon.
        const double br = std::min(w, h) / 8;
        cairo_arc(cr, w - br - 0.5, br + 0.5, br, 0, 2 * M_PI);
        Set(cr, kWarm);
        cairo_fill(cr);
        Set(cr, kPanel);
        art_glyphs::Draw(cr, GlyphOf(s, frame), w - br - 0.5, br + 0.5, br * 0.75);
        return;
    }
    if (ground == "disc" || ground == "square") {
        const Rgb base = ColourOf(s, "ground_colour", kSteel);
        if (ground == "disc") cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        else Rounded(cr, cx - r, cy - r, 2 * r, 2 * r, std::min(8.0, r / 3));
        FillVertical(cr, cy - r, cy + r, Mix(base, kSnow, 0.12), Mix(base, kPanel, 0.5), 0.95, 0.95);
        if (ground == "disc") cairo_arc(cr, cx, cy, r - 0.75, M_PI * 1.05, M_PI * 1.95);
        else Rounded(cr, cx - r + 0.75, cy - r + 0.75, 2 * r - 1.5, 2 * r - 1.5, std::min(8.0, r / 3));
        Set(cr, lit ? kWarm : kSteelLight, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (lit) Glow(cr, cx, cy, r, kWarm, 0.25);
    } else {
        // Bare: a soft shadow under the pictogram keeps it readable on snow.
        // "glyph_at" ("dx dy size") moves it off the middle and sizes it,
        // where the picture shares its place with figures drawn over it.
        std::istringstream at(s.art.Text("glyph_at"));
        double dx = 0, dy = 0, size = r * 0.72;
        if (at >> dx >> dy >> size) {
            Set(cr, kPanel, 0.55);
            art_glyphs::Draw(cr, GlyphOf(s, frame), cx + dx + 1.5, cy + dy + 1.5, size);
            Set(cr, glyphColour);
            art_glyphs::Draw(cr, GlyphOf(s, frame), cx + dx, cy + dy, size);
            return;
        }
        Set(cr, kPanel, 0.55);
        art_glyphs::Draw(cr, GlyphOf(s, frame), cx + 1.5, cy + 1.5, r * 0.72);
    }
    Set(cr, glyphColour);
    art_glyphs::Draw(cr, GlyphOf(s, frame), cx, cy, r * (ground == "none" ? 0.72 : 0.55));
}

// A pin of the map: a round head over a thin stem whose tip is the origin.
// With "state" its frames run from red (0, the worst) to green (4).
void Pin(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double tipX = s.xOrigin, tipY = std::min<double>(s.yOrigin, s.height - 1.5);
    const double r = std::min<double>(tipX, s.width - tipX) - 2;
    const double headY = r + 2;
    Rgb head = ColourOf(s, "colour", kSteel);
    if (s.art.Text("state") == "quarters" && s.frames > 1)
        head = frame * 2 < s.frames - 1 ? Mix(kRed, kWarm, frame * 2.0 / (s.frames - 1))
                                        : Mix(kWarm, Hex("#5fa86a"), frame * 2.0 / (s.frames - 1) - 1);
    cairo_move_to(cr, tipX - r * 0.35, headY + r * 0.8);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX + r * 0.35, headY + r * 0.8);
    cairo_close_path(cr);
    Set(cr, kPanel, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, tipX, headY, r, 0, 2 * M_PI);
    FillVertical(cr, headY - r, headY + r, Mix(head, kSnow, 0.2), Shade(head, 0.6));
    cairo_arc(cr, tipX, headY, r - 1, 0, 2 * M_PI);
    Set(cr, kPanel, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Set(cr, kSnow);
    art_glyphs::Draw(cr, GlyphOf(s, frame), tipX, headY, r * 0.58);
    // The stem's quarters of the state, as notches.
    if (s.art.Text("state") == "quarters")
        for (int k = 0; k < frame; ++k) {
            cairo_rectangle(cr, tipX + r * 0.5, headY + r + 4 + k * 7, 6, 4);
            Set(cr, head);
            cairo_fill(cr);
        }
}

// A panel or box: rounded, darker towards the bottom, one bright edge on
// top. "edge" picks a piece of a box stretched by the game: "top" and
// "bottom" round only their own corners, "middle" is the same on every row
// so it stretches without bands. With "shape" "mask" the panel follows the
// sprite's mask rectangles.
void Panel(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const Rgb base = ColourOf(s, "colour", kPanel);
    const double alpha = s.art.Number("alpha", 0.92);
    const double radius = s.art.Number("radius", 8);
    const std::string edge = s.art.Text("edge", "all");
    const bool lit = Lit(s, frame);
    const Rgb rim = lit ? ColourOf(s, "lit_colour", kWarm) : ColourOf(s, "rim", kSteelLight);
    std::vector<SpriteEntry::Rect> rects;
    if (s.art.Text("shape") == "mask") rects = s.maskRects;
    // A frame piece whose frame shows no pictogram may fill only part of its
    // picture ("box": "l t r b"), a lip or an end cap of the panel it joins
    // rather than an empty box of its own.
    const std::string pictogram = GlyphOf(s, frame);
    if (rects.empty() && (pictogram.empty() || pictogram == "none")) {
        std::istringstream in(s.art.Text("box"));
        SpriteEntry::Rect box;
        if (in >> box.left >> box.top >> box.right >> box.bottom && 0 <= box.left && box.left < box.right &&
            box.right < s.width && 0 <= box.top && box.top < box.bottom && box.bottom < s.height)
            rects.push_back(box);
    }
    // "rows": the box fills only the top rows of its picture, leaving the
    // rest clear for what the game shows under it.
    const int rows = int(s.art.Number("rows", 0));
    if (rects.empty() && rows > 1 && rows < s.height) rects.push_back({0, 0, s.width - 1, rows - 1});
    if (rects.empty()) rects.push_back({0, 0, s.width - 1, s.height - 1});
    for (const SpriteEntry::Rect& box : rects) {
        const double x = box.left + 0.5, y = box.top + 0.5, w = box.right - box.left, h = box.bottom - box.top;
        if (edge == "middle") {
            cairo_rectangle(cr, x, 0, w, s.height);
            cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, rim.r, rim.g, rim.b, alpha);
            cairo_pattern_add_color_stop_rgba(g, 2.0 / w, base.r, base.g, base.b, alpha);
            cairo_pattern_add_color_stop_rgba(g, 1 - 2.0 / w, base.r, base.g, base.b, alpha);
            cairo_pattern_add_color_stop_rgba(g, 1, Shade(rim, 0.6).r, Shade(rim, 0.6).g, Shade(rim, 0.6).b, alpha);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            continue;
        }
        // The top and bottom pieces reach past their open side so only their
        // own corners are rounded.
        const double top = edge == "bottom" ? y - radius - 1 : y;
        const double bottom = edge == "top" ? y + h + radius + 1 : y + h;
        cairo_save(cr);
        cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
        cairo_clip(cr);
        Rounded(cr, x, top, w, bottom - top, radius);
        const double span = edge == "all" ? h : s.height;
        FillVertical(cr, edge == "all" ? y : 0, edge == "all" ? y + span : span, Mix(base, kSteel, edge == "bottom" ? 0.1 : 0.35),
                     Mix(base, kSteel, 0.1), alpha, alpha);
        if (edge != "bottom") {
            // The bright edge along the top, fading along the sides.
            Rounded(cr, x + 1, top + 1, w - 2, bottom - top - 2, std::max(0.0, radius - 1));
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + std::min(h, 24.0));
            cairo_pattern_add_color_stop_rgba(g, 0, rim.r, rim.g, rim.b, 0.95);
            cairo_pattern_add_color_stop_rgba(g, 1, rim.r, rim.g, rim.b, 0);
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        } else {
            Rounded(cr, x + 1, top + 1, w - 2, bottom - top - 2, std::max(0.0, radius - 1));
            Set(cr, Shade(rim, 0.6), 0.8);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    // A pictogram at the left end; with "device" (the tutorial's pictures)
    // the device on the left and the frame's pictogram in the middle.
    const std::string glyph = GlyphOf(s, frame), device = s.art.Text("device");
    const SpriteEntry::Rect& box = rects.front();
    const double gh = (box.bottom - box.top) * (device.empty() ? 0.32 : 0.3);
    const double left = box.left + (box.bottom - box.top) / 2.0 + 4, middleY = (box.top + box.bottom) / 2.0;
    Set(cr, lit ? rim : kSnow);
    if (!device.empty()) {
        Set(cr, kSteelLight);
        art_glyphs::Draw(cr, device, left, middleY, gh);
        Set(cr, kWarm);
        art_glyphs::Draw(cr, glyph, (box.left + box.right) / 2.0, middleY, gh * 1.2);
    } else if (!glyph.empty()) {
        art_glyphs::Draw(cr, glyph, s.art.Number("glyph_x", left), middleY, gh);
    }
    // "marks": pictograms on every frame, each "name x" (its centre), for
    // the readouts that the game writes beside them.
    Set(cr, kSnow);
    for (const std::string& mark : Split(s.art.Text("marks"))) {
        std::istringstream in(mark);
        std::string name;
        double mx = 0;
        if (in >> name >> mx) art_glyphs::Draw(cr, name, mx, middleY, gh);
    }
}

// A facility's status lamp and its glow: 0 broken (red), 1 working (warm),
// 2 the repair blink's bright half, 3 its dark half (also the unpowered
// blink with 0).
void StatusLight(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double cx = s.width / 2.0, cy = s.height / 2.0, r = std::min(s.width, s.height) / 2.0;
    const int k = frame % 4;
    const Rgb colour = k == 0 ? kRed : k == 1 ? kWarm : k == 2 ? kWarmLight : Shade(kWarmDeep, 0.35);
    if (k != 3) Glow(cr, cx, cy, r, colour, k == 2 ? 0.75 : 0.55);
    const double lamp = std::max(2.5, r * 0.28);
    cairo_arc(cr, cx, cy, lamp, 0, 2 * M_PI);
    Set(cr, k == 3 ? colour : Mix(colour, kSnow, 0.55));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, lamp, 0, 2 * M_PI);
    Set(cr, kPanel, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A lamp that breathes over its frames ("colour", by default the glitch
// blue): frame k of n at the strength of a cosine over the n frames.
void Pulse(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double cx = s.width / 2.0, cy = s.height / 2.0, r = std::min(s.width, s.height) / 2.0;
    const double t = s.frames > 1 ? double(frame) / s.frames : 0;
    const double strength = 0.55 + 0.45 * std::cos(2 * M_PI * t);
    const Rgb c = ColourOf(s, "colour", kGlitch);
    Glow(cr, cx, cy, r, c, 0.25 + 0.6 * strength);
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
    Set(cr, Mix(c, kSnow, 0.3 + 0.5 * strength));
    cairo_fill(cr);
}

// A key or button as the help picture shows it: a cap with its name,
// centred on (cx, mid), or ending at cx when right is set.
void KeyCap(cairo_t* cr, const std::string& label, double cx, double mid, bool right)
{
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* measure = cairo_create(probe);
    PangoLayout* layout = pango_cairo_create_layout(measure);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    pango_font_description_set_absolute_size(font, 20 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, label.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(measure);
    cairo_surface_destroy(probe);
    const double w = tw + 32, h = 42;
    const double x = right ? cx - w : cx - w / 2, y = mid - h / 2;
    Rounded(cr, x, y, w, h, 9);
    FillVertical(cr, y, y + h, Mix(kSteel, kSnow, 0.15), kPanel, 0.95, 0.95);
    Rounded(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 8.5);
    Set(cr, kWarm);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Set(cr, kSnow);
    DrawText(cr, label, 20, true, x, mid - th / 2.0, w, true);
}

// The help picture: the night's cover over the screen, dense enough to
// hide the pause menu's highlight that stays drawn under it, a line under each
// of the help's text rows (their y in "rows"), and beside each text the key
// or button that does it: "keys<frame>" lists them as "<row><side>=<name>"
// separated by ";", side L for the left column (the cap stands between the
// column and the middle), R for the right one, C for a text that starts in
// the middle (the cap ends just before it).
void Help(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const Rgb night = Hex("#05050c");
    cairo_rectangle(cr, 0, 0, s.width, s.height);
    Set(cr, night, 0.92);
    cairo_fill(cr);
    for (const std::string& row : Split(s.art.Text("rows"))) {
        const double y = std::atof(row.c_str());
        cairo_rectangle(cr, 60, y + 62, s.width - 120, 1.5);
        Set(cr, kSteelLight, 0.5);
        cairo_fill(cr);
    }
    std::string keys = s.art.Text("keys" + std::to_string(frame));
    size_t at = 0;
    while (at < keys.size()) {
        size_t end = keys.find(';', at);
        if (end == std::string::npos) end = keys.size();
        const std::string item = keys.substr(at, end - at);
        at = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq < 2) continue;
        const double y = std::atof(item.substr(0, eq - 1).c_str()), mid = y + 15;
        const char side = item[eq - 1];
        const std::string label = item.substr(eq + 1);
        if (side == 'L') KeyCap(cr, label, 640, mid, false);
        else if (side == 'R') KeyCap(cr, label, 1280, mid, false);
        else if (side == 'C') KeyCap(cr, label, 900, mid, true);
    }
}

// The saving wheel: a ring of dots fading round (the game turns it).
void Wheel(cairo_t* cr, const SpriteEntry& s)
{
    const double cx = s.xOrigin + 0.5, cy = s.yOrigin + 0.5;
    const double r = std::min(s.width, s.height) / 2.0 - 3.5;
    const int dots = 10;
    for (int k = 0; k < dots; ++k) {
        const double a = 2 * M_PI * k / dots;
        cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a), 1.2 + 1.6 * k / dots, 0, 2 * M_PI);
        Set(cr, Mix(kSteelLight, kSnow, double(k) / dots), 0.25 + 0.75 * k / dots);
        cairo_fill(cr);
    }
}

} // namespace interface_art

bool Art_IsInterfaceStyle(const std::string& style)
{
    return style == "icon" || style == "pin" || style == "panel" || style == "status_light" || style == "wheel" ||
           style == "pulse" || style == "help";
}

bool Art_PaintInterface(cairo_t* cr, const SpriteEntry& s, int frame)
{
    using namespace interface_art;
    const std::string& style = s.art.style;
    if (style == "icon") Icon(cr, s, frame);
    else if (style == "pin") Pin(cr, s, frame);
    else if (style == "panel") Panel(cr, s, frame);
    else if (style == "status_light") StatusLight(cr, s, frame);
    else if (style == "wheel") Wheel(cr, s);
    else if (style == "pulse") Pulse(cr, s, frame);
    else if (style == "help") Help(cr, s, frame);
    else return false;
    return true;
}

} // namespace pack

/*
 * Paints each part of a rig with cairo and packs the results onto one atlas page with its
 * describing text. RigArt_Paint looks up a painter by the part's shape name, PaintPart runs it on
 * a surface of the part's own size and converts the pixels, and the last steps place, copy and
 * describe the pictures, matching them to parts by index. The painters share one signature and
 * take optional settings from the part's maps with a fallback, so a shape and a size are enough to
 * paint a part.
 */
#include "pack/RigArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "pack/Art.h"
#include "pack/Pages.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace rig_art {

constexpr int kPageWidth = 1024;
constexpr int kMaxPageHeight = 4096;
// The atlas text asks for linear filtering, so a transparent gap keeps a neighbour's pixels from
// blending into a part's edge.
constexpr int kPadding = 2;

struct Rgb {
    double r = 1, g = 1, b = 1;
};

// Reads "#rrggbb" into channels from 0 to 1: "#ff8000" gives 1, 128/255 and 0. A missing key,
// another length or no leading # gives the fallback; the six characters after it must be hex
// digits.
Rgb Colour(const RigPart& p, const char* key, Rgb fallback)
{
    auto it = p.colours.find(key);
    if (it == p.colours.end() || it->second.size() != 7 || it->second[0] != '#') return fallback;
    const unsigned v = unsigned(std::stoul(it->second.substr(1), nullptr, 16));
    return {double((v >> 16) & 0xFF) / 255.0, double((v >> 8) & 0xFF) / 255.0, double(v & 0xFF) / 255.0};
}

Rgb Shade(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Number(const RigPart& p, const char* key, double fallback)
{
    auto it = p.numbers.find(key);
    return it == p.numbers.end() ? fallback : it->second;
}

std::string Text(const RigPart& p, const char* key, const std::string& fallback)
{
    auto it = p.texts.find(key);
    return it == p.texts.end() ? fallback : it->second;
}

void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Adds a path only; the caller fills or strokes it. cairo joins each arc to the one before with a
// straight line, which makes the sides. The radius is held to half the shorter side, so a request
// that is too large gives round ends.
void Rounded(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Scales a unit circle. The scale is undone before the caller strokes, so the outline keeps an
// even width, while the path survives cairo_restore. Neither radius may be zero, since cairo
// rejects a zero scale.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fill with a light edge on the top (the back of a bone pointing down, the
// rear of one pointing up) and a shadow on the bottom, then the outline.
void FillShaded(cairo_t* cr, Rgb fill, Rgb line, double w, double h, double lineWidth)
{
    // The gradient spans the whole picture height, not the shape, so a shape low in the picture
    // gets the darker tones. A grey fill of 0.5 runs from 0.59 through 0.5 to 0.36.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb light = Mix(fill, {1, 1, 1}, 0.18), dark = Shade(fill, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    (void)w;
    Set(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void PaintLimb(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb fill = Colour(p, "fill", {0.5, 0.5, 0.5});
    const Rgb line = Colour(p, "line", Shade(fill, 0.55));
    // The stroke reaches half its width outside the path, so insetting the path by a full line
    // width keeps the outline inside the picture. A height of 40 gives 2.4 pixels; 20 would give
    // 1.2 and is raised to 1.5.
    const double lw = std::max(1.5, h * 0.06);
    Rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, Number(p, "radius", h / 2));
    FillShaded(cr, fill, line, w, h, lw);
    // A cuff or a knee patch: a band of the trim colour.
    if (p.colours.count("trim")) {
        // The key alone turns the band on; a malformed value still paints it, in the fill colour.
        // At a width of 100 the defaults cover 85 to 95. The outline is traced again for the clip
        // because FillShaded has used up the path.
        const double at = Number(p, "trim_at", 0.85), band = Number(p, "trim_width", 0.1);
        cairo_save(cr);
        Rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, Number(p, "radius", h / 2));
        cairo_clip(cr);
        cairo_rectangle(cr, w * at, 0, w * band, h);
        Set(cr, Colour(p, "trim", fill));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The torso: narrower at the hips (x = 0) than at the shoulders (x = w).
void PaintTorso(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb fill = Colour(p, "fill", {0.5, 0.5, 0.5});
    const Rgb line = Colour(p, "line", Shade(fill, 0.55));
    const double lw = std::max(1.5, h * 0.035);
    const double hip = h * Number(p, "hip", 0.78), r = h * 0.22;
    // Half of the height lost at the hips goes to each side: a height of 100 with hip 0.78 gives
    // 78 and 11, so the hip edge runs from 11 + lw to 89 - lw.
    const double top = (h - hip) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, lw, top + lw);
    cairo_line_to(cr, w - r, lw);
    cairo_curve_to(cr, w - lw, lw, w - lw, lw, w - lw, r);
    cairo_line_to(cr, w - lw, h - r);
    cairo_curve_to(cr, w - lw, h - lw, w - lw, h - lw, w - r, h - lw);
    cairo_line_to(cr, lw, h - top - lw);
    cairo_close_path(cr);
    cairo_save(cr);
    FillShaded(cr, fill, line, w, h, lw);
    cairo_restore(cr);
    // The clip keeps the belt from sticking out past the slanted sides. Belt, seam and badge are
    // painted in this order, so a later one covers an earlier one.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, lw, top + lw);
    cairo_line_to(cr, w - lw, lw);
    cairo_line_to(cr, w - lw, h - lw);
    cairo_line_to(cr, lw, h - top - lw);
    cairo_close_path(cr);
    cairo_clip(cr);
    if (p.colours.count("trim")) {  // a belt at the hips
        Set(cr, Colour(p, "trim", fill));
        cairo_rectangle(cr, w * 0.06, 0, w * 0.1, h);
        cairo_fill(cr);
    }
    if (p.colours.count("detail")) {  // a zip or a seam down the front
        Set(cr, Colour(p, "detail", line));
        cairo_set_line_width(cr, lw);
        cairo_move_to(cr, w * 0.16, h * 0.62);
        cairo_line_to(cr, w - lw * 2, h * 0.62);
        cairo_stroke(cr);
    }
    if (p.colours.count("patch")) {  // a badge on the chest, front side
        Set(cr, Colour(p, "patch", fill));
        Rounded(cr, w * 0.62, h * 0.68, w * 0.16, h * 0.16, 2);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A head seen from the side, looking towards the bottom row: the face, an
// eye, the nose and the mouth on the front.
void PaintHead(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb skin = Colour(p, "fill", {0.85, 0.7, 0.6});
    const Rgb line = Colour(p, "line", Shade(skin, 0.55));
    const double lw = std::max(1.5, h * 0.04);
    Ellipse(cr, w * 0.5, h * 0.5, w / 2 - lw, h / 2 - lw);
    FillShaded(cr, skin, line, w, h, lw);
    // Nose: a small bump past the front edge of the face.
    Ellipse(cr, w * 0.48, h - lw * 2.2, w * 0.07, h * 0.06);
    Set(cr, Shade(skin, 0.92));
    cairo_fill(cr);
    const Rgb eye = Colour(p, "eye", {0.1, 0.1, 0.12});
    Ellipse(cr, w * 0.6, h * 0.78, w * 0.05, h * 0.05);
    Set(cr, eye);
    cairo_fill(cr);
    // Brow and mouth.
    cairo_set_line_width(cr, lw);
    Set(cr, Shade(skin, 0.6));
    // x runs up the head from the neck, so the brow and the mouth, which lie across the face, are
    // upright strokes here, the brow at 0.7 and the mouth at 0.3.
    cairo_move_to(cr, w * 0.7, h * 0.7);
    cairo_line_to(cr, w * 0.7, h * 0.86);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.3, h * 0.8);
    cairo_line_to(cr, w * 0.3, h * 0.9);
    cairo_stroke(cr);
    if (p.colours.count("beard")) {
        Set(cr, Colour(p, "beard", line));
        cairo_move_to(cr, w * 0.05, h * 0.45);
        cairo_curve_to(cr, w * 0.1, h * 1.0, w * 0.35, h * 1.0, w * 0.42, h * 0.8);
        cairo_line_to(cr, w * 0.2, h * 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Hair, a cap or a hood over the head's back and crown ("style": short,
// long, bun, crop, hood).
void PaintHair(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb hair = Colour(p, "fill", {0.25, 0.2, 0.15});
    const Rgb line = Colour(p, "line", Shade(hair, 0.6));
    const double lw = std::max(1.5, h * 0.04);
    // Only hood, crop, bun and long are tested for; any other text, short included, paints the
    // plain crown.
    const std::string style = Text(p, "style", "short");
    cairo_new_path(cr);
    if (style == "hood") {
        // Covers all but the face; a visor across the front.
        Ellipse(cr, w * 0.5, h * 0.5, w / 2 - lw, h / 2 - lw);
        FillShaded(cr, hair, line, w, h, lw);
        Set(cr, Colour(p, "visor", {0.3, 0.55, 0.7}), 0.85);
        Rounded(cr, w * 0.38, h * 0.62, w * 0.44, h * 0.34, h * 0.1);
        cairo_fill(cr);
        Set(cr, {1, 1, 1}, 0.5);
        cairo_rectangle(cr, w * 0.62, h * 0.66, w * 0.08, h * 0.22);
        cairo_fill(cr);
        return;
    }
    // The crown: the far half of the head (x above the middle) and the rear.
    const double reach = style == "crop" ? 0.62 : 0.5;
    // The clip is the ellipse PaintHead draws for the same size, so the hair ends where the head
    // does. It is lifted before the bun and the long lock, which reach outside that ellipse.
    cairo_save(cr);
    Ellipse(cr, w * 0.5, h * 0.5, w / 2 - lw, h / 2 - lw);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.72);
    cairo_curve_to(cr, w * 0.78, h * 0.7, w * reach, h * 0.55, w * 0.45, h * 0.3);
    cairo_line_to(cr, w * (style == "long" ? 0.0 : 0.35), 0);
    cairo_close_path(cr);
    Set(cr, hair);
    cairo_fill(cr);
    cairo_restore(cr);
    if (style == "bun") {
        Ellipse(cr, w * 0.82, h * 0.14, w * 0.16, h * 0.14);
        FillShaded(cr, hair, line, w, h, lw);
    } else if (style == "long") {
        Rounded(cr, lw, lw, w * 0.55, h * 0.32, h * 0.12);
        FillShaded(cr, hair, line, w, h, lw);
    }
}

void PaintOval(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb fill = Colour(p, "fill", {0.5, 0.5, 0.5});
    const double lw = std::max(1.5, std::min(w, h) * 0.06);
    Ellipse(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    FillShaded(cr, fill, Colour(p, "line", Shade(fill, 0.55)), w, h, lw);
}

void PaintBox(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb fill = Colour(p, "fill", {0.5, 0.5, 0.5});
    // Painters are given the size in pixels and never the scale, so line_width and radius are
    // pixels at any scale, while fractions such as trim_at grow with the picture.
    const double lw = std::max(1.5, Number(p, "line_width", std::min(w, h) * 0.04));
    Rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, Number(p, "radius", 6));
    FillShaded(cr, fill, Colour(p, "line", Shade(fill, 0.55)), w, h, lw);
    // Slats (a crate) or ribs (a hull): lines across, "stripes" of them.
    const int stripes = int(Number(p, "stripes", 0));
    if (stripes > 0) {
        Set(cr, Colour(p, "detail", Shade(fill, 0.7)));
        cairo_set_line_width(cr, lw);
        for (int k = 1; k <= stripes; ++k) {
            // The divisor is one more than the count, so the gaps are equal and no line lies on an
            // edge: 3 stripes on a width of 200 fall at 50, 100 and 150.
            const double x = w * k / (stripes + 1);
            cairo_move_to(cr, x, lw * 2);
            cairo_line_to(cr, x, h - lw * 2);
        }
        cairo_stroke(cr);
    }
    if (p.colours.count("trim")) {  // a warm light strip along the middle
        Set(cr, Colour(p, "trim", fill));
        Rounded(cr, w * 0.1, h * 0.45, w * 0.8, h * 0.1, h * 0.05);
        cairo_fill(cr);
    }
}

// An axe along its handle: the head at the far end, the edge to the front.
void PaintAxe(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb wood = Colour(p, "fill", {0.48, 0.36, 0.24});
    const Rgb steel = Colour(p, "detail", {0.62, 0.66, 0.7});
    const double lw = std::max(1.5, h * 0.05);
    Rounded(cr, lw, h * 0.44, w - 2 * lw, h * 0.14, h * 0.07);
    FillShaded(cr, wood, Shade(wood, 0.55), w, h, lw);
    // Painted after the handle to cover it where they cross. The gradient still spans the full
    // height, so the blade, which starts at 0.4, runs from about the plain steel tone to the dark
    // one.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.78, h * 0.4);
    cairo_line_to(cr, w * 0.96, h * 0.4);
    cairo_line_to(cr, w - lw, h - lw);
    cairo_curve_to(cr, w * 0.9, h * 0.96, w * 0.78, h * 0.96, w * 0.7, h - lw);
    cairo_close_path(cr);
    FillShaded(cr, steel, Shade(steel, 0.5), w, h, lw);
}

// Glass: a tinted pane with a highlight and a frame.
void PaintGlass(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb tint = Colour(p, "fill", {0.7, 0.85, 0.95});
    const double lw = std::max(2.0, Number(p, "line_width", 4));
    Rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, Number(p, "radius", 10));
    Set(cr, tint, Number(p, "alpha", 0.25));
    cairo_fill_preserve(cr);
    Set(cr, Colour(p, "line", Shade(tint, 0.5)));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    Set(cr, {1, 1, 1}, 0.35);
    cairo_rectangle(cr, w * 0.1, h * 0.12, w * 0.8, h * 0.06);
    cairo_fill(cr);
}

// A round lamp with a soft glow.
void PaintLamp(cairo_t* cr, const RigPart& p, double w, double h)
{
    const Rgb c = Colour(p, "fill", {1, 0.63, 0.25});
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    // Past its last stop a cairo gradient goes on with that stop's colour, here of alpha 0, so
    // painting the whole surface leaves the corners clear.
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

using Painter = void (*)(cairo_t*, const RigPart&, double, double);

// The one list of shapes, built at the first call. RigArt_KnownShape and RigArt_Paint both read
// it, so a new shape needs just a painter and an entry here.
const std::map<std::string, Painter>& Painters()
{
    static const std::map<std::string, Painter> painters = {
        {"limb", PaintLimb}, {"torso", PaintTorso}, {"head", PaintHead}, {"hair", PaintHair},   {"oval", PaintOval},
        {"box", PaintBox},   {"axe", PaintAxe},     {"glass", PaintGlass}, {"lamp", PaintLamp},
    };
    return painters;
}

Picture PaintPart(const RigPart& p, double scale, Painter painter)
{
    const int w = std::max(1, int(std::ceil(p.width * scale))), h = std::max(1, int(std::ceil(p.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    painter(cr, p, double(w), double(h));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Picture out;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x];  // premultiplied ARGB
            const uint32_t a = v >> 24;
            uint8_t* o = &out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // cairo stores colour multiplied by alpha, and PNG wants it plain. Adding a / 2 rounds
            // to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is handled first
            // to avoid dividing by zero.
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((v >> 16) & 0xFF);
            o[1] = un((v >> 8) & 0xFF);
            o[2] = un(v & 0xFF);
            o[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

} // namespace rig_art

bool RigArt_KnownShape(const std::string& shape) { return rig_art::Painters().count(shape) != 0; }

bool RigArt_Paint(const std::vector<RigPart>& parts, double scale, RigAtlas& out, std::string& error)
{
    // Written as a negated test so that a NaN fails too, here and in the size check below. The
    // comma sets the message and then returns false.
    if (!(scale > 0 && scale <= 4)) return error = "a rig's paint scale must lie in (0, 4]", false;
    std::vector<Picture> pictures;
    std::set<std::string> names;
    for (const RigPart& p : parts) {
        auto painter = rig_art::Painters().find(p.shape);
        if (painter == rig_art::Painters().end()) return error = "the part " + p.name + " has the unknown shape " + p.shape, false;
        if (!names.insert(p.name).second) return error = "the part " + p.name + " is given twice", false;
        // A part may be at most 1024 - 4 = 1020 pixels wide, so it fits a fresh row with both
        // borders.
        if (!(p.width > 0 && p.height > 0 && p.width * scale <= rig_art::kPageWidth - 2 * rig_art::kPadding && p.height * scale <= 1024))
            return error = "the part " + p.name + " has a bad size", false;
        pictures.push_back(rig_art::PaintPart(p, scale, painter->second));
    }
    // Rows left to right, a new row when the page's width is used up.
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots;
    int x = rig_art::kPadding, y = rig_art::kPadding, rowHeight = 0, usedWidth = 0;
    for (const Picture& pic : pictures) {
        // x is the next free left edge, with the gap already added. After a part 600 wide x is
        // 604, and one 500 wide would need 1106, so it opens a new row below the tallest part of
        // this one.
        if (x + pic.width + rig_art::kPadding > rig_art::kPageWidth) {
            x = rig_art::kPadding;
            y += rowHeight + rig_art::kPadding;
            rowHeight = 0;
        }
        spots.push_back({x, y});
        x += pic.width + rig_art::kPadding;
        usedWidth = std::max(usedWidth, x);
        rowHeight = std::max(rowHeight, pic.height);
    }
    // Rounds up to a multiple of 4, so 606 becomes 608. With no parts at all the page is a clear 4
    // by 4 and the text has only its header.
    const int width = std::max(4, (usedWidth + 3) / 4 * 4);
    const int height = std::max(4, (y + rowHeight + rig_art::kPadding + 3) / 4 * 4);
    if (height > rig_art::kMaxPageHeight) return error = "a rig's parts do not fit on one page", false;
    Picture page;
    page.width = width;
    page.height = height;
    page.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    std::string text = "\npage.png\nsize: " + std::to_string(width) + "," + std::to_string(height) +
                       "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& pic = pictures[k];
        for (int row = 0; row < pic.height; ++row)
            std::copy_n(&pic.rgba[size_t(row) * size_t(pic.width) * 4], size_t(pic.width) * 4,
                        &page.rgba[(size_t(spots[k].y + row) * size_t(width) + size_t(spots[k].x)) * 4]);
        const std::string size = std::to_string(pic.width) + ", " + std::to_string(pic.height);
        // The region leaves the gap out. Nothing is trimmed or turned, so size and orig are the
        // same and the offset is 0.
        text += parts[k].name + "\n  rotate: false\n  xy: " + std::to_string(spots[k].x) + ", " +
                std::to_string(spots[k].y) + "\n  size: " + size + "\n  orig: " + size +
                "\n  offset: 0, 0\n  index: -1\n";
    }
    out.png = Png_Encode(page);
    if (out.png.empty()) return error = "a rig's page could not be encoded", false;
    out.text = std::move(text);
    out.width = width;
    out.height = height;
    return true;
}

} // namespace pack

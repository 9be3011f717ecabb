#include "pack/Art_Facilities.h"

#include <sstream>
#include <vector>

#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace facility_art {

using namespace art_kit;

using namespace palette;

Rgb ColourOf(const SpriteEntry& s, Rgb fallback) { return Hex(s.art.Text("colour"), fallback); }

// A snow cap along the top of a shape from x0 to x1 at y, with a soft
// shadow under its lip.
void SnowCap(cairo_t* cr, double x0, double x1, double y, double depth, uint32_t seed)
{
    const double step = std::max(3.0, (x1 - x0) / 14);
    cairo_move_to(cr, x0 - 1, y + depth * 0.4);
    cairo_curve_to(cr, x0, y - depth * 0.5, x0 + step, y - depth * 0.6, x0 + step * 1.5, y - depth * 0.55);
    for (double x = x0 + step * 1.5; x < x1 - step; x += step)
        cairo_line_to(cr, x, y - depth * (0.45 + 0.2 * Noise(uint32_t(x), seed)));
    cairo_curve_to(cr, x1 - step * 0.5, y - depth * 0.6, x1 + 1, y - depth * 0.3, x1 + 1, y + depth * 0.3);
    for (double x = x1; x > x0; x -= step)
        cairo_line_to(cr, x, y + depth * (0.3 + 0.5 * Noise(uint32_t(x) + 7, seed)));
    cairo_close_path(cr);
    FillVertical(cr, y - depth * 0.6, y + depth * 0.8, kSnow, kSnowShade);
}

// Rivets in a row.
void Rivets(cairo_t* cr, double x0, double x1, double y, int count)
{
    for (int k = 0; k < count; ++k) {
        const double x = count == 1 ? (x0 + x1) / 2 : x0 + (x1 - x0) * k / (count - 1);
        cairo_arc(cr, x, y, 1.3, 0, 2 * M_PI);
        Set(cr, kSteelLight, 0.9);
        cairo_fill(cr);
    }
}

// A metal body: a rounded box shaded darker towards the bottom and along
// its right side, seams across it and a bright top edge.
void Body(cairo_t* cr, double x, double y, double w, double h, Rgb c, int seams)
{
    Rounded(cr, x, y, w, h, std::min(6.0, std::min(w, h) / 6));
    FillVertical(cr, y, y + h, Mix(c, kSnow, 0.18), Shade(c, 0.62));
    // The side away from the light.
    cairo_rectangle(cr, x + w * 0.8, y + 1, w * 0.2 - 1, h - 2);
    Set(cr, kNear, 0.18);
    cairo_fill(cr);
    for (int k = 1; k <= seams; ++k) {
        const double sy = y + h * k / (seams + 1);
        cairo_rectangle(cr, x + 2, sy, w - 4, 1.2);
        Set(cr, kNear, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 2, sy + 1.2, w - 4, 0.8);
        Set(cr, kSnow, 0.12);
        cairo_fill(cr);
        if (w > 40) Rivets(cr, x + 6, x + w - 6, sy - 3, std::max(2, int(w / 30)));
    }
    cairo_rectangle(cr, x + 3, y + 1, w - 6, 1.5);
    Set(cr, kSnow, 0.35);
    cairo_fill(cr);
}

// A row of lamps of which the first lit are warm: frame k of the level
// pictures lights k + 1.
void Lamps(cairo_t* cr, double x0, double x1, double y, int count, int lit)
{
    const double r = std::clamp((x1 - x0) / count * 0.22, 2.0, 5.0);
    for (int k = 0; k < count; ++k) {
        const double x = x0 + (x1 - x0) * (k + 0.5) / count;
        if (k < lit) Glow(cr, x, y, r * 2.6, kWarm, 0.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        Set(cr, k < lit ? kWarmLight : kSteelDark);
        cairo_fill(cr);
    }
}

// Slits of a vent.
void Vent(cairo_t* cr, double x, double y, double w, double h)
{
    const int slits = std::max(2, int(h / 5));
    for (int k = 0; k < slits; ++k) {
        Rounded(cr, x, y + h * k / slits, w, std::max(1.0, h / slits * 0.45), 1);
        Set(cr, kNear, 0.55);
        cairo_fill(cr);
    }
}

// A pipe standing up the picture, lit from the left as a round body is.
void Upright(cairo_t* cr, double x, double y, double w, double h, Rgb c)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb light = Mix(c, kSnow, 0.3), dark = Shade(c, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The feed pipe of a machine: down from a flange under the ceiling at the
// top of the picture to a collar on the machine's top at its foot, with
// couplings along it and a valve wheel part way down.
void Feeder(cairo_t* cr, const SpriteEntry& s)
{
    const Rgb c = ColourOf(s, kSteel);
    const double W = s.width, H = s.height, cx = W / 2, pw = W * 0.34;
    // The flange under the ceiling, and the collar on the machine.
    Upright(cr, cx - W * 0.42, 0, W * 0.84, 10, Shade(c, 0.8));
    Upright(cr, cx - pw / 2, 8, pw, H - 22, c);
    Rounded(cr, cx - W * 0.4, H - 16, W * 0.8, 14, 3);
    FillVertical(cr, H - 16, H - 2, Mix(c, kSnow, 0.2), Shade(c, 0.55));
    Rivets(cr, cx - W * 0.3, cx + W * 0.3, H - 9, 3);
    // Couplings: a wider band every 60 pixels or so.
    const int joints = std::max(1, int((H - 40) / 60));
    for (int k = 1; k <= joints; ++k) {
        const double jy = 8 + (H - 30) * k / (joints + 1);
        Upright(cr, cx - pw / 2 - 3, jy - 4, pw + 6, 8, Shade(c, 0.85));
        cairo_rectangle(cr, cx - pw / 2 - 3, jy - 4, pw + 6, 1);
        Set(cr, kSnow, 0.25);
        cairo_fill(cr);
    }
    // The valve: a stem to the left and its wheel, red as valves are.
    const double vy = H * 0.62, wr = W * 0.2;
    cairo_rectangle(cr, cx - pw / 2 - wr * 0.8, vy - 2, wr * 0.8, 4);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(2.0, wr * 0.25));
    cairo_arc(cr, cx - pw / 2 - wr * 0.8, vy, wr * 0.75, 0, 2 * M_PI);
    Set(cr, Hex("#a8322c"));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 3; ++k) {
        const double a = k * M_PI / 3;
        cairo_move_to(cr, cx - pw / 2 - wr * 0.8 - std::cos(a) * wr * 0.75, vy - std::sin(a) * wr * 0.75);
        cairo_line_to(cr, cx - pw / 2 - wr * 0.8 + std::cos(a) * wr * 0.75, vy + std::sin(a) * wr * 0.75);
    }
    cairo_stroke(cr);
    // Frost on the cold pipe's lit side.
    cairo_rectangle(cr, cx - pw / 2 + 2, 12, pw * 0.18, H - 32);
    Set(cr, kSnow, 0.18);
    cairo_fill(cr);
}

// A machine of the base: "kind" "cabinet" (a box on feet), "tower" (a tall
// drum), "pipe" (a long radiator), "feeder" (a feed pipe down into a
// machine), "furnace" (a stove whose frame 1 burns), "mast" (a lattice mast
// with a dish), "shed" (a roof over stacked logs).
// Level pictures ("lamps" 1) light one more lamp per frame; a cabinet's
// lamps sit a fifth down its body, or "lamp_row" of the way down.
void Machine(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string kind = s.art.Text("kind", "cabinet");
    const Rgb c = ColourOf(s, kSteel);
    const double W = s.width, H = s.height;
    const uint32_t seed = HashText(s.name);
    const bool lamps = s.art.Number("lamps", 0) > 0 && s.frames > 1;
    const double m = std::max(1.0, std::min(W, H) * 0.05);
    if (kind == "feeder") {
        Feeder(cr, s);
    } else if (kind == "cabinet" || kind == "furnace") {
        const double cap = H * 0.1, feet = H * 0.06;
        const double x = m, y = m + cap * 0.6, w = W - 2 * m, h = H - y - feet - m;
        for (double fx : {x + w * 0.12, x + w * 0.78}) {
            cairo_rectangle(cr, fx, y + h - 1, w * 0.1, feet + 1);
            Set(cr, kSteelDark);
            cairo_fill(cr);
        }
        Body(cr, x, y, w, h, c, kind == "furnace" ? 1 : 2);
        if (kind == "furnace") {
            // The chimney, and the firebox: cold in frame 0, burning in 1.
            cairo_rectangle(cr, x + w * 0.62, 0, w * 0.16, y + 2);
            FillVertical(cr, 0, y, kSteelDark, kSteel);
            const double fx = x + w * 0.2, fy = y + h * 0.55, fw = w * 0.6, fh = h * 0.3;
            Rounded(cr, fx, fy, fw, fh, 4);
            Set(cr, frame > 0 ? kWarmDeep : kNear);
            cairo_fill(cr);
            if (frame > 0) {
                Glow(cr, fx + fw / 2, fy + fh * 0.7, fw * 0.6, kWarmLight, 0.95);
                for (int k = 0; k < 4; ++k) {
                    const double tx = fx + fw * (0.2 + 0.2 * k), th = fh * (0.45 + 0.4 * Noise(uint32_t(k), seed));
                    cairo_move_to(cr, tx - fw * 0.08, fy + fh - 2);
                    cairo_curve_to(cr, tx - fw * 0.06, fy + fh - th * 0.6, tx, fy + fh - th * 0.8, tx, fy + fh - th);
                    cairo_curve_to(cr, tx + fw * 0.02, fy + fh - th * 0.6, tx + fw * 0.08, fy + fh - th * 0.4, tx + fw * 0.08, fy + fh - 2);
                    cairo_close_path(cr);
                }
                Set(cr, kWarmLight, 0.9);
                cairo_fill(cr);
            }
            cairo_set_line_width(cr, 2);
            for (int k = 1; k < 4; ++k) {
                cairo_move_to(cr, fx + fw * k / 4, fy);
                cairo_line_to(cr, fx + fw * k / 4, fy + fh);
            }
            Set(cr, kSteelDark);
            cairo_stroke(cr);
        } else {
            Vent(cr, x + w * 0.12, y + h * 0.62, w * 0.4, h * 0.22);
            // A small screen.
            Rounded(cr, x + w * 0.58, y + h * 0.58, w * 0.25, h * 0.14, 2);
            Set(cr, Mix(kForest, kWarm, frame > 0 && !lamps ? 0.5 : 0.1));
            cairo_fill(cr);
        }
        if (lamps) Lamps(cr, x + w * 0.1, x + w * 0.9, y + h * s.art.Number("lamp_row", 0.2), s.frames, frame + 1);
        SnowCap(cr, x, x + w, y, cap, seed);
    } else if (kind == "tower") {
        const double x = W * 0.15, w = W * 0.7, y = m + H * 0.04, h = H - y - m;
        Body(cr, x, y, w, h, c, std::max(2, int(h / 45)));
        cairo_rectangle(cr, x + w * 0.15, y + h * 0.1, w * 0.12, h * 0.8);
        Set(cr, kSnow, 0.1);
        cairo_fill(cr);
        Vent(cr, x + w * 0.3, y + h * 0.7, w * 0.4, h * 0.15);
        if (lamps) Lamps(cr, x + w * 0.2, x + w * 0.8, y + h * 0.12, s.frames, frame + 1);
        else if (s.frames > 1) Lamps(cr, x + w * 0.35, x + w * 0.65, y + h * 0.12, 1, frame);
        SnowCap(cr, x, x + w, y, H * 0.03 + 3, seed);
    } else if (kind == "pipe") {
        const double y = H * 0.25, h = H * 0.6;
        Body(cr, m, y, W - 2 * m, h, c, 0);
        const int fins = std::max(4, int(W / 14));
        for (int k = 0; k < fins; ++k) {
            const double fx = m + 6 + (W - 2 * m - 12) * k / fins;
            Rounded(cr, fx, y + 4, (W - 2 * m) / fins * 0.5, h - 8, 2);
            FillVertical(cr, y, y + h, Mix(c, kSnow, 0.25), Shade(c, 0.5));
        }
        if (s.frames > 1) Lamps(cr, W - m - 16, W - m - 4, y - 4 > 4 ? y - 4 : y + 4, 1, frame);
        SnowCap(cr, m, W - m, y, H * 0.2, seed);
    } else if (kind == "mast") {
        // A lattice mast rising from a hut, a dish and a whip aerial on top.
        const double baseY = H - m, hutH = H * 0.22, cx = W * 0.55;
        Body(cr, W * 0.2, baseY - hutH, W * 0.6, hutH, c, 1);
        SnowCap(cr, W * 0.2, W * 0.8, baseY - hutH, 6, seed);
        const double top = H * 0.08, half = W * 0.1;
        cairo_set_line_width(cr, 2.5);
        Set(cr, kSteelDark);
        cairo_move_to(cr, cx - half, baseY - hutH);
        cairo_line_to(cr, cx - 2, top);
        cairo_move_to(cr, cx + half, baseY - hutH);
        cairo_line_to(cr, cx + 2, top);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2);
        const int rungs = 10;
        for (int k = 0; k < rungs; ++k) {
            const double t0 = double(k) / rungs, t1 = double(k + 1) / rungs;
            const double y0 = baseY - hutH + (top - baseY + hutH) * t0, y1 = baseY - hutH + (top - baseY + hutH) * t1;
            const double w0 = half - (half - 2) * t0, w1 = half - (half - 2) * t1;
            cairo_move_to(cr, cx - w0, y0);
            cairo_line_to(cr, cx + w1, y1);
            cairo_move_to(cr, cx + w0, y0);
            cairo_line_to(cr, cx - w1, y1);
        }
        cairo_stroke(cr);
        Ellipse(cr, cx - W * 0.2, top + H * 0.18, W * 0.16, W * 0.1);
        FillVertical(cr, top + H * 0.1, top + H * 0.26, kSnow, kSteelLight);
        cairo_move_to(cr, cx, top);
        cairo_line_to(cr, cx, 2);
        Set(cr, kSteelDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Glow(cr, cx, 4, 6, Hex("#d91f29"), 0.9);
        if (lamps) Lamps(cr, W * 0.26, W * 0.74, baseY - hutH * 0.45, s.frames, frame + 1);
    } else if (kind == "shed") {
        // Posts and a roof over stacked logs; the stack grows with the level.
        const double roofY = H * 0.12, floorY = H - m, x0 = W * 0.08, x1 = W * 0.92;
        for (double px : {x0 + 4, x1 - 12}) {
            cairo_rectangle(cr, px, roofY, 8, floorY - roofY);
            FillVertical(cr, roofY, floorY, kWood, Shade(kWood, 0.6));
        }
        const int rows = lamps ? 2 + frame : 4;
        const double r = (x1 - x0 - 24) / 14;
        // "bay" ("from to bottom": columns, and the row it ends on): the game
        // stacks the pile itself there, as high as the wood goes; the
        // picture keeps that bay empty, its back boards in shade.
        // A frame shows levels 2·frame and 2·frame + 1: the bay is as tall
        // as the higher one's pile ("bay_per_level" rows a level).
        std::istringstream bayText(s.art.Text("bay"));
        double bay0 = -1, bay1 = -1, bayBottom = -1;
        double bayTop = 0;
        if (bayText >> bay0 >> bay1 >> bayBottom) {
            bayTop = std::max(roofY + H * 0.06, bayBottom - s.art.Number("bay_per_level", 22) * (2 * frame + 1));
            cairo_rectangle(cr, bay0, bayTop, bay1 - bay0, bayBottom - bayTop);
            FillVertical(cr, bayTop, bayBottom, Shade(kWood, 0.5), Shade(kWood, 0.3));
            for (double by = bayTop + 18; by < bayBottom; by += 18) {
                cairo_rectangle(cr, bay0, by, bay1 - bay0, 1.5);
                Set(cr, Shade(kWood, 0.2), 0.6);
                cairo_fill(cr);
            }
        }
        for (int row = 0; row < rows && floorY - (row + 1) * 2 * r > roofY + 2 * r; ++row)
            for (int k = 0; k < 7 - (row % 2); ++k) {
                const double lx = x0 + 12 + r + k * 2 * r + (row % 2) * r, ly = floorY - r - row * 2 * r * 0.88;
                if (lx + r > bay0 && lx - r < bay1 && ly - r < bayBottom && ly + r > bayTop) continue;
                cairo_arc(cr, lx, ly, r * 0.95, 0, 2 * M_PI);
                Set(cr, Mix(kWood, kWarmLight, 0.25 + 0.2 * Noise(uint32_t(row * 16 + k), seed)));
                cairo_fill(cr);
                cairo_arc(cr, lx, ly, r * 0.95, 0, 2 * M_PI);
                Set(cr, Shade(kWood, 0.55));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                cairo_arc(cr, lx, ly, r * 0.35, 0, 2 * M_PI);
                cairo_stroke(cr);
            }
        cairo_move_to(cr, 0, roofY + H * 0.06);
        cairo_line_to(cr, W * 0.1, roofY - H * 0.04);
        cairo_line_to(cr, W * 0.9, roofY - H * 0.04);
        cairo_line_to(cr, W, roofY + H * 0.06);
        cairo_close_path(cr);
        FillVertical(cr, roofY - H * 0.04, roofY + H * 0.06, kSteelLight, kSteelDark);
        SnowCap(cr, W * 0.06, W * 0.94, roofY - H * 0.04, H * 0.05, seed);
        if (lamps) Lamps(cr, W * 0.2, W * 0.8, roofY + H * 0.06 + 5, s.frames, frame + 1);
    }
}

// A wrecked module of the ship lying in the snow: a ribbed drum on its
// side with portholes; "interior" 1 is its inside seen through the breach,
// dark with a warm glow.
void Module(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double W = s.width, H = s.height, m = 3;
    const uint32_t seed = HashText(s.name);
    const bool interior = s.art.Number("interior", 0) > 0;
    const Rgb c = ColourOf(s, kSteelLight);
    const double x = m, y = H * 0.1, w = W - 2 * m, h = H * 0.82;
    Rounded(cr, x, y, w, h, h * 0.35);
    if (interior) {
        FillVertical(cr, y, y + h, Shade(c, 0.35), kNear);
        Glow(cr, x + w * 0.5, y + h * 0.55, h * 0.6, kWarmDeep, 0.45);
        for (int k = 1; k < 6; ++k) {
            cairo_rectangle(cr, x + w * k / 6, y + h * 0.1, 3, h * 0.8);
            Set(cr, kSteelDark);
            cairo_fill(cr);
        }
        return;
    }
    FillVertical(cr, y, y + h, Mix(c, kSnow, 0.25), Shade(c, 0.5));
    const int ribs = std::max(2, int(w / 60));
    for (int k = 1; k < ribs; ++k) {
        const double rx = x + w * k / ribs;
        cairo_rectangle(cr, rx - 2, y + 2, 4, h - 4);
        FillVertical(cr, y, y + h, Mix(c, kSnow, 0.4), Shade(c, 0.35));
    }
    for (int k = 0; k < ribs; ++k) {
        const double px = x + w * (k + 0.5) / ribs, py = y + h * 0.42, pr = std::min(h * 0.12, w / ribs * 0.2);
        cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
        Set(cr, kSteelDark);
        cairo_fill(cr);
        cairo_arc(cr, px, py, pr * 0.7, 0, 2 * M_PI);
        Set(cr, frame > 0 || Noise(uint32_t(k), seed) < 0.4 ? kWarmLight : kForest, 0.9);
        cairo_fill(cr);
    }
    // A torn edge and soot where it broke off.
    cairo_move_to(cr, x + w, y + h * 0.1);
    for (int k = 0; k <= 8; ++k) cairo_line_to(cr, x + w - 6 - 14 * Noise(uint32_t(k), seed + 3), y + h * k / 8.0);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    Set(cr, kNear, 0.75);
    cairo_fill(cr);
    SnowCap(cr, x + h * 0.2, x + w - h * 0.2, y + 2, std::max(5.0, H * 0.07), seed);
    // Drifted snow along its foot.
    Ellipse(cr, x + w / 2, y + h, w * 0.55, H * 0.08);
    FillVertical(cr, y + h - H * 0.08, y + h + H * 0.08, kSnow, kSnowShade);
}

// A conifer felled over its frames: upright with a deepening notch, then
// leaning and lying beside its stump. Its foot is the origin; it falls to
// the side with more room.
void Tree(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double ox = s.xOrigin, oy = s.yOrigin;
    const int n = std::max(1, s.frames);
    const double side = ox > s.width - ox ? -1 : 1;
    const double room = side < 0 ? ox : s.width - ox;
    const double height = std::min(oy * 0.97, room * 0.97);
    const double fall = n > 2 && frame >= n - 2 ? (frame == n - 1 ? 1.0 : 0.45) : 0.0;
    const double notch = n > 2 ? std::min(1.0, double(frame) / std::max(1, n - 2)) : 0.0;
    const uint32_t seed = HashText(s.name);
    const double trunk = std::max(6.0, height * 0.045);
    // The stump stays where it stood.
    cairo_rectangle(cr, ox - trunk, oy - trunk * 1.4, trunk * 2, trunk * 1.4);
    FillVertical(cr, oy - trunk * 1.4, oy, kWood, Shade(kWood, 0.5));
    Ellipse(cr, ox, oy - trunk * 1.4, trunk, trunk * 0.3);
    Set(cr, fall > 0 ? Mix(kWood, kWarmLight, 0.4) : kSnow);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, ox, oy - trunk * 1.4);
    cairo_rotate(cr, side * fall * M_PI / 2 * 0.97);
    cairo_rectangle(cr, -trunk * 0.8, -height * 0.95, trunk * 1.6, height * 0.95);
    FillVertical(cr, -height, 0, Shade(kWood, 0.7), Shade(kWood, 0.45));
    if (notch > 0 && fall == 0) {
        cairo_move_to(cr, -side * trunk * 0.85, -trunk * 0.9);
        cairo_line_to(cr, -side * trunk * (0.85 - 1.2 * notch), -trunk * 0.45);
        cairo_line_to(cr, -side * trunk * 0.85, 0);
        cairo_close_path(cr);
        Set(cr, Mix(kWood, kWarmLight, 0.5));
        cairo_fill(cr);
    }
    // Tiers of branches, each a dark triangle with snow on its upper slope.
    // Branches towards the narrow side of the picture stay short, as on a
    // tree shaped by the wind.
    const double other = side < 0 ? s.width - ox : ox;
    const int tiers = 6;
    for (int k = 0; k < tiers; ++k) {
        const double t = double(k) / tiers;
        const double base = -height * (0.15 + 0.8 * t), top = base - height * 0.3;
        const double half = height * 0.26 * (1 - t * 0.8) * (0.9 + 0.2 * Noise(uint32_t(k), seed));
        // The two sides in the tree's own frame: "wide" towards the fall.
        const double wide = side * half, narrow = -side * std::min(half, std::max(trunk * 1.5, other - 3));
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, wide, base);
        cairo_curve_to(cr, wide * 0.4, base - height * 0.02, narrow * 0.4, base - height * 0.02, narrow, base);
        cairo_close_path(cr);
        FillVertical(cr, top, base, Mix(kForest, kMoss, 0.5), Shade(kForest, 0.7));
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, wide * 0.42, top + height * 0.13);
        cairo_line_to(cr, wide * 0.1, top + height * 0.15);
        cairo_line_to(cr, narrow * 0.38, top + height * 0.12);
        cairo_close_path(cr);
        Set(cr, kSnow, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Snow around the foot.
    Ellipse(cr, ox, oy, std::min(room, height * 0.35), trunk * 0.7);
    FillVertical(cr, oy - trunk, oy + trunk, kSnow, kSnowShade);
}

// A heap that grows with its frames (frame k of n: k / (n - 1) of the
// full heap; with "from" 1, (k + 1) / n): "material" "scrap" (steel and
// rust), "logs" (log ends) or "rock". With "rise" r the picture is a
// store's contents pushed up as it fills: the mound stays in the top rows
// and frame k stands on a block of scrap r x k pixels deep below it.
void Heap(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double W = s.width, H = s.height;
    const int n = std::max(1, s.frames);
    const bool fromOne = s.art.Number("from", 0) > 0;
    const double amount = n == 1 ? 1.0 : fromOne ? double(frame + 1) / n : double(frame) / (n - 1);
    const std::string material = s.art.Text("material", "scrap");
    const uint32_t seed = HashText(s.name) + (material == "logs" ? uint32_t(frame) * 31u : 0u);
    const double rise = std::max(0.0, s.art.Number("rise", 0));
    const double moundH = std::max(8.0, H - rise * (n - 1));
    const double baseY = moundH - 2, height = std::max(3.0, (moundH - 4) * (0.1 + 0.9 * amount));
    const double half = W * (0.25 + 0.23 * amount);
    const double cx = W / 2;
    if (material == "logs") {
        // "radius": logs of that size side by side, as a row of a stack.
        const double given = s.art.Number("radius", 0);
        const double r = given > 0 ? given : std::max(3.0, std::min(H * 0.24, W / 12));
        const int count = given > 0 ? std::max(2, int((W - 4) / (2 * r))) : std::max(2, int(W / (2 * r)) - 1);
        for (int k = 0; k < count; ++k) {
            const double lx = r + 2 + k * (W - 2 * r - 4) / std::max(1, count - 1);
            const double ly = H - r - 1 - (H - 2 * r - 2) * Noise(uint32_t(k), seed) * 0.8;
            cairo_rectangle(cr, lx - r, ly, 2 * r, H - ly);
            Set(cr, Shade(kWood, 0.55));
            cairo_fill(cr);
            cairo_arc(cr, lx, ly, r, 0, 2 * M_PI);
            Set(cr, Mix(kWood, kWarmLight, 0.3));
            cairo_fill(cr);
            cairo_arc(cr, lx, ly, r * 0.4, 0, 2 * M_PI);
            Set(cr, Shade(kWood, 0.6));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        return;
    }
    const Rgb body = material == "rock" ? Hex("#5c6e80") : kRust;
    if (rise > 0 && frame > 0) {
        // The block under the mound, with the ends of pieces in its face.
        const double depth = std::min(H - baseY, rise * frame + 2);
        cairo_rectangle(cr, cx - half, baseY - 1, 2 * half, depth);
        FillVertical(cr, baseY, baseY + depth, Shade(body, 0.8), Shade(body, 0.45));
        for (int k = 0; k < int(depth / 6); ++k) {
            const double px = cx - half + 4 + (2 * half - 12) * Noise(uint32_t(k), seed + 6);
            const double py = baseY + 3 + (depth - 8) * Noise(uint32_t(k), seed + 7);
            const double pw = std::max(3.0, W * 0.05 * (0.5 + Noise(uint32_t(k), seed + 8)));
            Rounded(cr, px, py, pw, pw * 0.45, 1);
            Set(cr, Noise(uint32_t(k), seed + 9) < 0.5 ? kSteelLight : Mix(kRust, kWarmDeep, 0.3), 0.85);
            cairo_fill(cr);
        }
    }
    // The mound's outline, then pieces stuck in it.
    cairo_move_to(cr, cx - half, baseY);
    const int steps = 18;
    for (int k = 0; k <= steps; ++k) {
        const double t = double(k) / steps, px = cx - half + 2 * half * t;
        const double bump = std::sin(M_PI * t);
        cairo_line_to(cr, px, baseY - height * bump * (0.8 + 0.2 * Noise(uint32_t(k), seed)));
    }
    cairo_close_path(cr);
    FillVertical(cr, baseY - height, baseY, Mix(body, kSnow, 0.15), Shade(body, 0.5));
    const int pieces = int(6 + 18 * amount);
    for (int k = 0; k < pieces; ++k) {
        const double t = Noise(uint32_t(k), seed + 1), px = cx - half * 0.85 + 1.7 * half * t;
        const double top = baseY - height * std::sin(M_PI * (px - cx + half) / (2 * half)) * 0.8;
        const double py = top + (baseY - top) * Noise(uint32_t(k), seed + 2) * 0.7;
        const double pw = std::max(3.0, W * 0.04 * (0.5 + Noise(uint32_t(k), seed + 3)));
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, (Noise(uint32_t(k), seed + 4) - 0.5) * 1.6);
        Rounded(cr, -pw, -pw * 0.3, 2 * pw, pw * 0.6, 1);
        const Rgb pc = Noise(uint32_t(k), seed + 5) < 0.5 ? kSteelLight : Mix(kRust, kWarmDeep, 0.3);
        FillVertical(cr, -pw * 0.3, pw * 0.3, Mix(pc, kSnow, 0.2), Shade(pc, 0.6));
        cairo_restore(cr);
    }
    // Snow settled on its top.
    cairo_move_to(cr, cx - half * 0.7, baseY - height * 0.62);
    cairo_curve_to(cr, cx - half * 0.3, baseY - height * 1.02, cx + half * 0.3, baseY - height * 1.02, cx + half * 0.7,
                   baseY - height * 0.62);
    cairo_curve_to(cr, cx + half * 0.3, baseY - height * 0.8, cx - half * 0.3, baseY - height * 0.8, cx - half * 0.7,
                   baseY - height * 0.62);
    Set(cr, kSnow, 0.9);
    cairo_fill(cr);
    if (rise > 0) return;
    Ellipse(cr, cx, baseY, half * 1.05, std::max(2.0, H * 0.03));
    Set(cr, kSnowShade);
    cairo_fill(cr);
}

// A grave: a low mound of snow and earth with a marker standing at the
// origin; "marker" "cross", "stone" or "planks".
void Grave(cairo_t* cr, const SpriteEntry& s)
{
    const double ox = s.xOrigin, oy = s.yOrigin, W = s.width, H = s.height;
    const uint32_t seed = HashText(s.name);
    const double groundY = std::min(H - 4, oy + H * 0.4);
    Ellipse(cr, W / 2, groundY, W * 0.45, H * 0.16);
    FillVertical(cr, groundY - H * 0.16, groundY + H * 0.16, kSnow, kSnowShade);
    Ellipse(cr, W / 2, groundY - H * 0.03, W * 0.3, H * 0.08);
    FillVertical(cr, groundY - H * 0.11, groundY + H * 0.05, Mix(kRust, kSnow, 0.3), Shade(kRust, 0.7));
    const std::string marker = s.art.Text("marker", "cross");
    const double top = std::max(2.0, oy - H * 0.38), bottom = groundY - H * 0.04;
    if (marker == "stone") {
        cairo_move_to(cr, ox - W * 0.07, bottom);
        cairo_line_to(cr, ox - W * 0.07, top + W * 0.07);
        cairo_arc(cr, ox, top + W * 0.07, W * 0.07, M_PI, 0);
        cairo_line_to(cr, ox + W * 0.07, bottom);
        cairo_close_path(cr);
        FillVertical(cr, top, bottom, kSteelLight, kSteelDark);
        SnowCap(cr, ox - W * 0.06, ox + W * 0.06, top + 2, 6, seed);
    } else if (marker == "planks") {
        for (int k = -1; k <= 1; ++k) {
            cairo_save(cr);
            cairo_translate(cr, ox + k * W * 0.05, bottom);
            cairo_rotate(cr, k * 0.12);
            cairo_rectangle(cr, -W * 0.018, -(bottom - top) * (0.75 + 0.25 * Noise(uint32_t(k + 2), seed)), W * 0.036,
                            (bottom - top));
            FillVertical(cr, -(bottom - top), 0, kWood, Shade(kWood, 0.55));
            cairo_restore(cr);
        }
    } else {
        const double t = W * 0.022;
        cairo_rectangle(cr, ox - t, top, 2 * t, bottom - top);
        cairo_rectangle(cr, ox - W * 0.075, top + (bottom - top) * 0.22, W * 0.15, 2 * t);
        FillVertical(cr, top, bottom, kWood, Shade(kWood, 0.5));
        SnowCap(cr, ox - W * 0.075, ox + W * 0.075, top + (bottom - top) * 0.22, 5, seed);
    }
}

// Flames along a strip, their tongues moving from frame to frame; the
// last frame ("dead" 1) only glowing embers.
void Fire(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const double W = s.width, H = s.height;
    const bool dead = s.art.Number("dead", 0) > 0 && frame == s.frames - 1;
    const uint32_t seed = HashText(s.name);
    Rounded(cr, 1, H * 0.65, W - 2, H * 0.35 - 1, 2);
    Set(cr, dead ? Shade(kWarmDeep, 0.5) : kWarmDeep);
    cairo_fill(cr);
    if (dead) {
        for (int k = 0; k < 5; ++k) Glow(cr, W * (0.15 + 0.18 * k), H * 0.82, H * 0.3, Hex("#d91f29"), 0.5);
        return;
    }
    const int tongues = 5;
    for (int k = 0; k < tongues; ++k) {
        const double x = W * (k + 0.5) / tongues, h = H * (0.5 + 0.45 * Noise(uint32_t(k * 16 + frame), seed));
        const double lean = (Noise(uint32_t(k * 16 + frame), seed + 1) - 0.5) * W * 0.06;
        cairo_move_to(cr, x - W / tongues * 0.55, H - 1);
        cairo_curve_to(cr, x - W * 0.05, H - h * 0.5, x + lean, H - h * 0.8, x + lean, H - h);
        cairo_curve_to(cr, x + lean * 0.5, H - h * 0.6, x + W * 0.05, H - h * 0.4, x + W / tongues * 0.55, H - 1);
        cairo_close_path(cr);
    }
    FillVertical(cr, 0, H, kWarmLight, kWarm);
}

// A cold room's overlay: a pale ice-blue veil, frost growing in from its
// edges (the game fades it in while the room is unheated).
void Frost(cairo_t* cr, const SpriteEntry& s)
{
    const double W = s.width, H = s.height;
    const Rgb ice = Hex("#9fb8cc");
    cairo_rectangle(cr, 0, 0, W, H);
    Set(cr, ice, 0.45);
    cairo_fill(cr);
    const double band = std::min(W, H) * 0.22;
    const struct {
        double x0, y0, x1, y1;
    } edges[] = {{0, 0, 0, band}, {0, H, 0, H - band}, {0, 0, band, 0}, {W, 0, W - band, 0}};
    for (const auto& e : edges) {
        cairo_pattern_t* g = cairo_pattern_create_linear(e.x0, e.y0, e.x1, e.y1);
        cairo_pattern_add_color_stop_rgba(g, 0, kSnow.r, kSnow.g, kSnow.b, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, kSnow.r, kSnow.g, kSnow.b, 0);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Frost ferns reaching in from the edges.
    const uint32_t seed = HashText(s.name);
    const int ferns = int((W + H) / 40);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < ferns; ++k) {
        const double t = Noise(uint32_t(k), seed), along = Noise(uint32_t(k), seed + 1);
        double x = 0, y = 0, a = 0;
        if (t < 0.25) x = along * W, y = 0, a = M_PI / 2;
        else if (t < 0.5) x = along * W, y = H, a = -M_PI / 2;
        else if (t < 0.75) x = 0, y = along * H, a = 0;
        else x = W, y = along * H, a = M_PI;
        a += (Noise(uint32_t(k), seed + 2) - 0.5) * 0.9;
        const double length = band * (0.5 + 0.7 * Noise(uint32_t(k), seed + 3));
        for (int step = 0; step < 6; ++step) {
            const double nx = x + std::cos(a) * length / 6, ny = y + std::sin(a) * length / 6;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, nx, ny);
            for (double side : {-0.8, 0.8}) {
                cairo_move_to(cr, nx, ny);
                cairo_line_to(cr, nx + std::cos(a + side) * length / 10, ny + std::sin(a + side) * length / 10);
            }
            x = nx, y = ny;
            a += (Noise(uint32_t(k * 8 + step), seed + 4) - 0.5) * 0.5;
        }
        Set(cr, kSnow, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

} // namespace facility_art

bool Art_IsFacilityStyle(const std::string& style)
{
    return style == "machine" || style == "module" || style == "tree" || style == "heap" || style == "grave" ||
           style == "fire" || style == "frost";
}

bool Art_PaintFacility(cairo_t* cr, const SpriteEntry& s, int frame)
{
    using namespace facility_art;
    const std::string& style = s.art.style;
    if (style == "machine") Machine(cr, s, frame);
    else if (style == "module") Module(cr, s, frame);
    else if (style == "tree") Tree(cr, s, frame);
    else if (style == "heap") Heap(cr, s, frame);
    else if (style == "grave") Grave(cr, s);
    else if (style == "fire") Fire(cr, s, frame);
    else if (style == "frost") Frost(cr, s);
    else return false;
    return true;
}

} // namespace pack

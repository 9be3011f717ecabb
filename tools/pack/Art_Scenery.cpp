#include "pack/Art_Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pack {

namespace {

struct Rgb {
    double r, g, b;
};

// The palette (content/art/direction.md): values step from pale far panels
// to near-black foreground silhouettes.
constexpr Rgb kSkyTop{0.56, 0.66, 0.76}, kSkyLow{0.84, 0.88, 0.91};
constexpr Rgb kHaze{0.78, 0.84, 0.89}, kFarRock{0.60, 0.68, 0.76}, kFarSnow{0.86, 0.90, 0.93};
constexpr Rgb kSnow{0.89, 0.93, 0.95}, kSnowShade{0.76, 0.82, 0.87};
constexpr Rgb kMidRock{0.36, 0.43, 0.50}, kPine{0.17, 0.25, 0.27};
constexpr Rgb kSteel{0.23, 0.27, 0.32}, kSteelLight{0.36, 0.43, 0.49}, kSteelDark{0.14, 0.17, 0.20};
constexpr Rgb kWarm{1.00, 0.70, 0.36}, kWarmDeep{0.75, 0.45, 0.22};
constexpr Rgb kStone{0.08, 0.07, 0.09}, kRed{0.85, 0.12, 0.16};
constexpr Rgb kNear{0.05, 0.06, 0.08}, kNight{5 / 255.0, 5 / 255.0, 12 / 255.0};

constexpr double kGround = 2770;

// The room's layout, in room pixels.
struct Span {
    double from, to;
};
constexpr Span kForest{1815, 4506}, kWreck{4691, 5409}, kBase{7524, 11155}, kPlant{11489, 12940};
constexpr Span kOpenSnow{14336, 16384};
constexpr Span kRooms[] = {{7548, 8096}, {8206, 8746}, {8808, 10548}, {10643, 11086}};
constexpr double kRoomTop = 2390, kRoomBottom = 2805;

void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}
// A repeatable value in [0, 1) for an integer position and a seed.
double Noise1(int i, uint32_t seed) { return double(Mix(uint32_t(i) * 2654435761u ^ seed) >> 8) / double(1u << 24); }
// Smooth value noise along x (period in pixels), the same at the same
// room x whichever panel asks: neighbouring panels join.
double Smooth(double x, double period, uint32_t seed)
{
    const double p = x / period;
    const int i = int(std::floor(p));
    const double f = p - i, t = f * f * (3 - 2 * f);
    return Noise1(i, seed) * (1 - t) + Noise1(i + 1, seed) * t;
}

// A filled ridge from x0 to x1 (picture pixels), top at height(roomX)
// (picture pixels), down to the picture's bottom.
template <class F>
void Ridge(cairo_t* cr, int w, int h, double roomX0, F top, Rgb c, double a = 1)
{
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 8) cairo_line_to(cr, x, top(roomX0 + x));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Set(cr, c, a);
    cairo_fill(cr);
}

void VerticalGradient(cairo_t* cr, int w, double y0, double y1, Rgb c0, double a0, Rgb c1, double a1)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, c0.r, c0.g, c0.b, a0);
    cairo_pattern_add_color_stop_rgba(g, 1, c1.r, c1.g, c1.b, a1);
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A soft ellipse of light: white, alpha falling to 0 at its rim.
void Glow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, Rgb c = {1, 1, 1})
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 1.0), std::max(ry, 1.0));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// A rectangle of light whose edges soften over `soft` pixels.
void SoftRect(cairo_t* cr, double x, double y, double w, double h, double soft, double alpha)
{
    for (int k = 0; k < 6; ++k) {
        const double in = soft * k / 6;
        if (w - 2 * in <= 0 || h - 2 * in <= 0) break;
        cairo_rectangle(cr, x + in, y + in, w - 2 * in, h - 2 * in);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha / 6);
        cairo_fill(cr);
    }
}

// The picture's own placement: where its pixel (0, 0) stands in the room.
struct Place {
    double x, y;
};
Place PlaceOf(const SpriteEntry& s)
{
    return {s.art.Number("room_x", 0) - s.xOrigin, s.art.Number("room_y", 0) - s.yOrigin};
}

// --- the sky layers (1100 square, stretched 21 x 1.5 over the room) ------

void SkyLayer(cairo_t* cr, const SpriteEntry& s)
{
    const std::string kind = s.art.Text("layer", "distance");
    const int w = s.width, h = s.height;
    // Picture y -> room y is x 1.5; the far panels start at room 1220.
    const double horizon = 1220 / 1.5;
    if (kind == "distance") {
        // The sky by daylight over the room's dark, and the haze over the
        // far landscape; the first clouds show faintly through it.
        VerticalGradient(cr, w, 0, horizon, kSkyTop, 0.82, kSkyLow, 0.9);
        VerticalGradient(cr, w, horizon, h, kHaze, 0.55, kHaze, 0.0);
    } else if (kind == "darksky") {
        VerticalGradient(cr, w, 0, h, {0.10, 0.08, 0.14}, 0.95, {0.16, 0.12, 0.18}, 0.5);
    } else {
        VerticalGradient(cr, w, 0, h, kNight, 0.96, {0.06, 0.08, 0.16}, 0.85);
    }
}

// --- clouds (drawn x 3 at 0.6) -------------------------------------------

void Cloud(cairo_t* cr, const SpriteEntry& s, uint32_t seed)
{
    const int w = s.width, h = s.height;
    const int puffs = 9;
    for (int k = 0; k < puffs; ++k) {
        const double t = (k + 0.5) / puffs;
        const double cx = w * (0.1 + 0.8 * t), cy = h * (0.55 + 0.15 * (Noise1(k, seed) - 0.5));
        const double r = h * (0.22 + 0.22 * std::sin(M_PI * t)) * (0.8 + 0.4 * Noise1(k + 50, seed));
        Glow(cr, cx, cy, r * 1.6, r, 0.85, {0.97, 0.98, 1.0});
    }
    // A shaded underside.
    Glow(cr, w * 0.5, h * 0.78, w * 0.42, h * 0.14, 0.35, {0.70, 0.76, 0.84});
}

// --- far landscape --------------------------------------------------------

double FarRidge(double roomX) { return 260 + 220 * Smooth(roomX, 900, 11) + 90 * Smooth(roomX, 260, 12); }
double FarHills(double roomX) { return 560 + 90 * Smooth(roomX, 700, 21) + 30 * Smooth(roomX, 180, 22); }

void Landscape(cairo_t* cr, const SpriteEntry& s)
{
    const Place at = PlaceOf(s);
    const int w = s.width, h = s.height;
    // Heights below are from the panel's top; the picture starts lower.
    cairo_translate(cr, 0, s.yOrigin);
    // Mountains against the sky, snow on their crests, then the snow
    // plain reaching the picture's bottom.
    Ridge(cr, w, h, at.x, [&](double x) { return FarRidge(x); }, kFarRock);
    Ridge(cr, w, h, at.x, [&](double x) { return FarRidge(x) + 18; }, kFarSnow, 0.55);
    Ridge(cr, w, h, at.x, [&](double x) { return FarRidge(x) + 60 + 40 * Smooth(x, 120, 13); }, kFarRock, 0.8);
    Ridge(cr, w, h, at.x, [&](double x) { return FarHills(x); }, kSnowShade);
    Ridge(cr, w, h, at.x, [&](double x) { return FarHills(x) + 40; }, kFarSnow);
    // The plain meets the room's own snow colour at the picture's foot.
    VerticalGradient(cr, w, 760, h - s.yOrigin, kFarSnow, 1, kSnow, 1);
}

// The masks stand in front of the monolith's foot: the far hills again.
void MonolithMask(cairo_t* cr, const SpriteEntry& s)
{
    const Place at = PlaceOf(s);
    cairo_translate(cr, 0, s.yOrigin);
    const double shift = 150;  // drawn 150 lower than the panels
    const int h = s.height - s.yOrigin;
    Ridge(cr, s.width, h, at.x, [&](double x) { return FarHills(x) - shift + 10; }, kSnowShade);
    Ridge(cr, s.width, h, at.x, [&](double x) { return FarHills(x) - shift + 40; }, kFarSnow);
    VerticalGradient(cr, s.width, 760 - shift, h, kFarSnow, 1, kSnow, 1);
}

// --- the monolith group (drawn x 1.8) --------------------------------------

void Monolith(cairo_t* cr, const SpriteEntry& s, const std::string& part)
{
    const int w = s.width, h = s.height;
    if (part == "body") {
        // A tall black slab filling the picture's width.
        const double left = w * 0.08, right = w * 0.92;
        cairo_move_to(cr, left, h);
        cairo_line_to(cr, left + w * 0.02, h * 0.08);
        cairo_line_to(cr, (left + right) / 2, 0);
        cairo_line_to(cr, right - w * 0.02, h * 0.08);
        cairo_line_to(cr, right, h);
        cairo_close_path(cr);
        Set(cr, kStone);
        cairo_fill(cr);
        cairo_rectangle(cr, left + w * 0.03, h * 0.1, 3, h * 0.85);
        Set(cr, kRed, 0.55);
        cairo_fill(cr);
        // Broken rock about its foot.
        Ridge(cr, w, h, 0, [&](double x) { return h * 0.86 + 40 * Smooth(x, 60, 31); }, kStone, 0.9);
    } else if (part == "eye") {
        Glow(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0, 1, kRed);
        cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.18, 0, 2 * M_PI);
        Set(cr, {1, 0.55, 0.5});
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, 0, 0, w, h);
        Set(cr, kStone);
        cairo_fill(cr);
        cairo_rectangle(cr, 2, 2, w - 4, 3);
        Set(cr, kSteelDark);
        cairo_fill(cr);
    }
}

// --- middle ground ----------------------------------------------------------

// Pixel y of a room y for this picture.
struct Frame {
    Place at;
    double Y(double roomY) const { return roomY - at.y; }
    double X(double roomX) const { return roomX - at.x; }
};

// The first point of the grid from + k * step at or after x (k >= 0): each
// panel paints the same trees where it meets its neighbour.
double Grid(double x, double from, double step)
{
    return x <= from ? from : from + std::ceil((x - from) / step) * step;
}

void Tree(cairo_t* cr, const Frame& f, double roomX, double height, double width, Rgb c)
{
    const double x = f.X(roomX), base = f.Y(kGround + 8);
    cairo_move_to(cr, x, base - height);
    for (int tier = 0; tier < 4; ++tier) {
        const double y = base - height + height * (tier + 1) / 4.5;
        cairo_line_to(cr, x + width * (tier + 1) / 4.0, y);
        cairo_line_to(cr, x + width * tier / 8.0, y - 6);
    }
    cairo_line_to(cr, x + width * 0.1, base);
    cairo_line_to(cr, x - width * 0.1, base);
    for (int tier = 3; tier >= 0; --tier) {
        const double y = base - height + height * (tier + 1) / 4.5;
        cairo_line_to(cr, x - width * tier / 8.0, y - 6);
        cairo_line_to(cr, x - width * (tier + 1) / 4.0, y);
    }
    cairo_close_path(cr);
    Set(cr, c);
    cairo_fill(cr);
}

// The ground itself is the room's snow colour; a panel paints the snow
// line where its things stand on it.
void Ground(cairo_t* cr, const Frame& f, int w, int h, Rgb top, Rgb shade)
{
    Ridge(cr, w, h, f.at.x, [&](double x) { return f.Y(kGround + 14 * Smooth(x, 400, 41)); }, top);
    VerticalGradient(cr, w, f.Y(kGround + 6), f.Y(kGround + 60), shade, 0.8, shade, 0);
}

void Wreck(cairo_t* cr, const Frame& f, bool survival)
{
    // Torn modules and the radio mast lying under the hull.
    const double xs[] = {4700, 4880, 5110, 5230, 5420};
    for (int k = 0; k < 5; ++k) {
        const double x = f.X(xs[k]), w = 120 + 60 * Noise1(k, 51), hgt = 70 + 50 * Noise1(k, 52);
        cairo_save(cr);
        cairo_translate(cr, x, f.Y(kGround - 10));
        cairo_rotate(cr, (Noise1(k, 53) - 0.5) * 0.5);
        cairo_rectangle(cr, -w / 2, -hgt, w, hgt);
        Set(cr, survival ? kSteelDark : kSteel);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, f.X(4690), f.Y(kGround));
    cairo_line_to(cr, f.X(4705), f.Y(kGround - 330));
    cairo_line_to(cr, f.X(4720), f.Y(kGround));
    Set(cr, kSteelDark);
    cairo_fill(cr);
}

void BaseBack(cairo_t* cr, const Frame& f, bool survival)
{
    // The rooms' back walls, under the light boxes: warm inside, steel
    // frames between.
    cairo_rectangle(cr, f.X(kBase.from), f.Y(kRoomTop - 40), kBase.to - kBase.from, kRoomBottom - kRoomTop + 50);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    for (const Span& r : kRooms) {
        cairo_rectangle(cr, f.X(r.from), f.Y(kRoomTop), r.to - r.from, kRoomBottom - kRoomTop);
        Set(cr, survival ? kSteel : kSteelLight);
        cairo_fill(cr);
        // Floor and a shelf line.
        cairo_rectangle(cr, f.X(r.from), f.Y(kRoomBottom - 18), r.to - r.from, 18);
        Set(cr, kSteelDark);
        cairo_fill(cr);
        for (double x = r.from + 60; x < r.to - 40; x += 140) {
            cairo_rectangle(cr, f.X(x), f.Y(kRoomTop + 60), 60, 80);
            Set(cr, kWarmDeep, survival ? 0.2 : 0.45);
            cairo_fill(cr);
        }
    }
}

void PlantBack(cairo_t* cr, const Frame& f)
{
    cairo_rectangle(cr, f.X(kPlant.from), f.Y(2185), kPlant.to - kPlant.from, kGround - 2185);
    Set(cr, kSteel);
    cairo_fill(cr);
    cairo_rectangle(cr, f.X(kPlant.from + 120), f.Y(2060), 90, 140);
    Set(cr, kSteelDark);
    cairo_fill(cr);
}

void Wastes(cairo_t* cr, const Frame& f, int w, double roomX0)
{
    // Low broken rock and drifts, east of the open snow.
    Ridge(cr, w, int(f.Y(3240)), roomX0,
          [&](double x) { return f.Y(kGround - 40 - 160 * Smooth(x, 500, 61) * Smooth(x, 170, 62)); }, kMidRock);
}

void MiddleBack(cairo_t* cr, const SpriteEntry& s, bool survival)
{
    const Frame f{PlaceOf(s)};
    const int w = s.width, h = s.height;
    const double x0 = f.at.x, x1 = f.at.x + w;
    auto meets = [&](Span sp) { return sp.to > x0 && sp.from < x1; };
    if (x0 >= 16384) Wastes(cr, f, w, x0);
    if (meets({kForest.from - 200, kForest.to + 200}))
        for (double x = Grid(x0 - 200, kForest.from, 70); x < std::min(x1 + 200, kForest.to); x += 70) {
            const int i = int(x);
            Tree(cr, f, x + 40 * Noise1(i, 71), 260 + 200 * Noise1(i, 72), 120 + 40 * Noise1(i, 73),
                 Noise1(i, 74) < 0.5 ? kPine : kMidRock);
        }
    if (meets(kWreck)) Wreck(cr, f, survival);
    if (meets(kBase)) BaseBack(cr, f, survival);
    if (meets(kPlant)) PlantBack(cr, f);
    Ground(cr, f, w, h, kSnow, kSnowShade);
}

void Fence(cairo_t* cr, const Frame& f, double from, double to)
{
    for (double x = from; x < to; x += 180) {
        cairo_rectangle(cr, f.X(x), f.Y(kGround - 110), 10, 130);
        Set(cr, kSteelDark);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, f.X(from), f.Y(kGround - 100), to - from, 6);
    cairo_fill(cr);
}

void MiddleFront(cairo_t* cr, const SpriteEntry& s, bool survival)
{
    const Frame f{PlaceOf(s)};
    const int w = s.width, h = s.height;
    const double x0 = f.at.x, x1 = f.at.x + w;
    auto meets = [&](Span sp) { return sp.to > x0 && sp.from < x1; };
    if (meets(kBase)) {
        // Piles and the base's platform edge in front of the rooms.
        cairo_rectangle(cr, f.X(kBase.from - 40), f.Y(kRoomBottom), kBase.to - kBase.from + 80, 24);
        Set(cr, kSteelDark);
        cairo_fill(cr);
        Fence(cr, f, std::max(kBase.from - 300, x0), std::min(kBase.from, x1));
    }
    if (meets(kForest))
        for (double x = Grid(x0 - 300, kForest.from, 260); x < std::min(x1 + 300, kForest.to); x += 260)
            Tree(cr, f, x + 80 * Noise1(int(x), 81), 340 + 120 * Noise1(int(x), 82), 150, kPine);
    if (meets(kWreck) && survival) Fence(cr, f, kWreck.from, kWreck.to);
    // Snow drifts in front of everything.
    Ridge(cr, w, h, x0, [&](double x) { return f.Y(kGround + 40 + 30 * Smooth(x, 300, 83)); }, kSnow);
}

// The base's outer walls over the rooms; they fade when the camera goes in.
void Walls(cairo_t* cr, const SpriteEntry& s)
{
    const Frame f{PlaceOf(s)};
    for (const Span& r : kRooms) {
        cairo_rectangle(cr, f.X(r.from - 20), f.Y(kRoomTop - 50), r.to - r.from + 40, kRoomBottom - kRoomTop + 50);
        Set(cr, kSteel);
        cairo_fill(cr);
        cairo_rectangle(cr, f.X(r.from - 20), f.Y(kRoomTop - 50), r.to - r.from + 40, 14);
        Set(cr, kSnow);
        cairo_fill(cr);
        // Small windows along the facade.
        for (double x = r.from + 70; x < r.to - 60; x += 220) {
            cairo_rectangle(cr, f.X(x), f.Y(kRoomTop + 90), 70, 46);
            Set(cr, kWarm, 0.8);
            cairo_fill(cr);
        }
    }
    // The facade's big window (where the window light shines): a steel
    // frame, four panes lit warm from the room's lamps above, darker
    // towards the sill, parted by the bars whose shadows the window light
    // throws on the snow, and a sill of snow.
    const double wx = 9950, wy = 2530, ww = 620, wh = 230, frame = 10;
    cairo_rectangle(cr, f.X(wx), f.Y(wy), ww, wh);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    const double pane = (ww - 2 * frame - 3 * 16) / 4;
    for (int k = 0; k < 4; ++k) {
        const double px = wx + frame + k * (pane + 16), py = wy + frame, ph = wh - 2 * frame;
        cairo_rectangle(cr, f.X(px), f.Y(py), pane, ph);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, f.Y(py), 0, f.Y(py + ph));
        cairo_pattern_add_color_stop_rgba(g, 0, kWarm.r, kWarm.g, kWarm.b, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, kWarmDeep.r, kWarmDeep.g, kWarmDeep.b, 0.95);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The lamp's glow on the pane and a cross bar halfway down.
        Glow(cr, f.X(px + pane / 2), f.Y(py + ph * 0.25), pane * 0.6, ph * 0.35, 0.45, kWarm);
        cairo_rectangle(cr, f.X(px), f.Y(py + ph * 0.45), pane, 6);
        Set(cr, kSteelDark, 0.9);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, f.X(wx - 8), f.Y(wy + wh - 4), ww + 16, 10);
    Set(cr, kSnowShade);
    cairo_fill(cr);
}

// Warm day lights over the walls (outside) or in the rooms (inside).
void LightOverlay(cairo_t* cr, const SpriteEntry& s, bool inside)
{
    const Frame f{PlaceOf(s)};
    const double x0 = f.at.x, x1 = f.at.x + s.width;
    if (inside) {
        for (const Span& r : kRooms)
            if (r.to > x0 && r.from < x1)
                Glow(cr, f.X((r.from + r.to) / 2), f.Y(kRoomTop + 60), (r.to - r.from) * 0.6, 220, 0.5, kWarm);
    } else {
        for (const Span& r : kRooms)
            if (r.to > x0 && r.from < x1)
                for (double x = r.from + 105; x < r.to - 60; x += 220)
                    Glow(cr, f.X(x), f.Y(kRoomTop + 113), 90, 60, 0.7, kWarm);
        if (9950 < x1 && 10570 > x0) Glow(cr, f.X(10260), f.Y(2645), 420, 200, 0.55, kWarm);
    }
}

// --- separate scenery pieces ------------------------------------------------

void Hull(cairo_t* cr, const SpriteEntry& s, bool survival, bool light)
{
    const int w = s.width, h = s.height;
    if (light) {
        Glow(cr, w * 0.45, h * 0.6, w * 0.3, h * 0.25, 0.5, kWarm);
        return;
    }
    // A crashed hull, nose down to the west.
    cairo_move_to(cr, w * 0.02, h * 0.95);
    cairo_line_to(cr, w * 0.25, h * 0.35);
    cairo_line_to(cr, w * 0.9, h * 0.05);
    cairo_line_to(cr, w * 0.98, h * 0.3);
    cairo_line_to(cr, w * 0.55, h * 0.98);
    cairo_close_path(cr);
    Set(cr, survival ? kSteelDark : kSteel);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.25, h * 0.35);
    cairo_line_to(cr, w * 0.9, h * 0.05);
    cairo_set_line_width(cr, 10);
    Set(cr, kSnow);
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
        cairo_arc(cr, w * (0.4 + 0.1 * k), h * (0.55 - 0.08 * k), 16, 0, 2 * M_PI);
        Set(cr, kWarm, survival ? 0.15 : 0.7);
        cairo_fill(cr);
    }
}

void Building(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string part = s.art.Text("part", "middle");
    const int w = s.width, h = s.height;
    if (part == "back") {
        cairo_rectangle(cr, 0, h * 0.1, w, h * 0.9);
        Set(cr, kSteelDark);
        cairo_fill(cr);
    } else if (part == "middle") {
        for (int k = 0; k < 4; ++k) {
            cairo_rectangle(cr, w * (0.1 + 0.2 * k), h * 0.35, w * 0.12, h * 0.6);
            Set(cr, kSteelLight);
            cairo_fill(cr);
        }
    } else if (part == "front") {
        cairo_rectangle(cr, 0, 0, w, h * 0.2);
        Set(cr, kSteel);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 0, w, 12);
        Set(cr, kSnow);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, h * 0.2, w * 0.28, h * 0.8);
        Set(cr, kSteel);
        cairo_fill(cr);
    } else if (part == "light") {
        Glow(cr, w * 0.6, h * 0.55, w * 0.45, h * 0.4, frame == 0 ? 0.4 : 0.6, kWarm);
    } else if (part == "curtain") {
        if (frame == 0) {
            cairo_rectangle(cr, 0, 0, w, h);
            Set(cr, kSteel);
            cairo_fill(cr);
            for (double x = 20; x < w; x += 40) {
                cairo_rectangle(cr, x, 0, 4, h);
                Set(cr, kSteelDark);
                cairo_fill(cr);
            }
        } else {
            Glow(cr, w / 2.0, h * 0.6, w * 0.5, h * 0.45, 0.5, kWarm);
        }
    } else if (part == "monitors") {
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, 4 + k * (w - 8) / 3.0, 4, (w - 8) / 3.0 - 6, h - 8);
            Set(cr, kRed, 0.9);
            cairo_fill(cr);
        }
    } else if (part == "lab") {
        // The greenhouse's back wall: rows of plants that grow frame by
        // frame.
        cairo_rectangle(cr, 0, 0, w, h);
        Set(cr, kSteel);
        cairo_fill(cr);
        const double grown = double(frame + 1) / s.frames;
        for (int k = 0; k < 6; ++k) {
            cairo_rectangle(cr, 20 + k * (w - 40) / 6.0, h * (0.9 - 0.6 * grown), (w - 40) / 6.0 - 14, h * 0.6 * grown);
            Set(cr, {0.22, 0.29, 0.24});
            cairo_fill(cr);
        }
    } else if (part == "lamps") {
        // Status lamps: 0 broken (red), 1 working (warm), 2 and 3 the
        // repair blink.
        const Rgb c = frame == 0 ? kRed : frame == 1 ? kWarm : frame == 2 ? kWarmDeep : kSteelDark;
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, w * (0.2 + 0.3 * k), h / 2.0, std::min(w, h) * 0.2, 0, 2 * M_PI);
            Set(cr, c);
            cairo_fill(cr);
        }
    }
}

// --- foreground: near-black silhouettes ------------------------------------

void Foreground(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string part = s.art.Text("part", "bank");
    const int w = s.width, h = s.height;
    const uint32_t seed = uint32_t(s.index);
    if (part == "bank") {
        // Uniform across: it is stretched 20 to 30 times.
        VerticalGradient(cr, w, h * 0.35, h, kNear, 0.0, kNear, 1);
        cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
        Set(cr, kNear);
        cairo_fill(cr);
    } else if (part == "hang") {
        // Branches hanging into the view from above.
        for (int k = 0; k < 7; ++k) {
            const double x = w * Noise1(k, seed), len = h * (0.4 + 0.6 * Noise1(k + 9, seed));
            cairo_move_to(cr, x - 18, 0);
            cairo_line_to(cr, x + 18, 0);
            cairo_line_to(cr, x + 3, len);
            cairo_close_path(cr);
            Set(cr, kNear);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, w, h * 0.12);
        cairo_fill(cr);
    } else {
        // Rocks and dead trunks rising from the bank; the survival frame
        // carries a broken mast.
        Ridge(cr, w, h, double(seed) * 977, [&](double x) { return h * (0.45 + 0.3 * Smooth(x, 160, seed)); }, kNear);
        for (int k = 0; k < 3; ++k) {
            const double x = w * (0.15 + 0.3 * k + 0.1 * Noise1(k, seed));
            cairo_rectangle(cr, x, h * (0.05 + 0.2 * Noise1(k + 3, seed)), 14 + 10 * Noise1(k + 6, seed), h);
            Set(cr, kNear);
            cairo_fill(cr);
        }
        if (frame == 1) {
            cairo_move_to(cr, w * 0.5, h);
            cairo_line_to(cr, w * 0.62, 0);
            cairo_set_line_width(cr, 18);
            Set(cr, kNear);
            cairo_stroke(cr);
        }
    }
}

// --- light shapes: white with soft alpha ----------------------------------

void Light(cairo_t* cr, const SpriteEntry& s)
{
    const std::string shape = s.art.Text("shape", "glow");
    const int w = s.width, h = s.height;
    const double ox = s.xOrigin, oy = s.yOrigin;
    if (shape == "square") {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    } else if (shape == "window") {
        // The facade's window and the light it throws round it.
        SoftRect(cr, 0, 0, w, h, 40, 0.6);
        SoftRect(cr, w * 0.05, h * 0.1, w * 0.9, h * 0.75, 10, 0.4);
    } else if (shape == "shadow") {
        // The windows' light on the snow in front of the base, broken by the
        // window bars: a hint only. What lies under the base is not lit, and
        // a stronger light here would cut a pale hole in the night below
        // the floor. Black, so that the overlay's subtraction thins the
        // night there without changing its colour, which would show the
        // light's outline.
        Glow(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0.06, {0, 0, 0});
        for (int k = 1; k < 4; ++k) {
            cairo_rectangle(cr, w * k / 4.0 - 8, 0, 16, h);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
    } else if (shape == "hull") {
        // Light from the wreck's portholes and a little round them, on the
        // hull only: "hull_x", "hull_y", "hull_w", "hull_h" say where the
        // hull's picture lies relative to this one, and the portholes are
        // placed as that picture has them.
        const double hx = s.art.Number("hull_x", 0), hy = s.art.Number("hull_y", 0);
        const double hw = s.art.Number("hull_w", w), hh = s.art.Number("hull_h", h);
        Glow(cr, hx + hw * 0.6, hy + hh * 0.42, hw * 0.22, hh * 0.16, 0.3);
        for (int k = 0; k < 5; ++k) Glow(cr, hx + hw * (0.4 + 0.1 * k), hy + hh * (0.55 - 0.08 * k), 70, 60, 0.75);
    } else if (shape == "beam") {
        // A beam from the origin, fanning down and to the left.
        cairo_pattern_t* g = cairo_pattern_create_radial(ox, oy, 0, ox, oy, std::hypot(ox, h));
        // The control panel draws the same beam in red over the scene.
        const Rgb c = s.art.Number("red", 0) != 0 ? kRed : Rgb{1, 1, 1};
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.0);
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, 0, h * 0.75);
        cairo_line_to(cr, ox * 0.35, h);
        cairo_close_path(cr);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (shape == "flood") {
        // A floodlight hanging at the origin, lighting below and aside.
        Glow(cr, ox, oy, ox, h * 0.9, 0.85);
    } else {
        // A round glow about the origin (or the middle when the origin is
        // outside the picture).
        const bool inside = ox > 0 && oy > 0 && ox < w && oy < h;
        Glow(cr, inside ? ox : w / 2.0, inside ? oy : h / 2.0, w / 2.0, h / 2.0, s.art.Number("strength", 0.9));
    }
    // A light inside a building ends at its floor ("floor": rows from the
    // top), fading out over a few pixels, so the snow under it stays dark.
    const double floor = s.art.Number("floor", 0);
    if (floor > 0 && floor < h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, floor - 12, 0, floor);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_rectangle(cr, 0, floor - 12, w, h - floor + 12);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_destroy(g);
    }
}

// The monolith's red glow, drawn into the scene.
void RedGlow(cairo_t* cr, const SpriteEntry& s)
{
    Glow(cr, s.width / 2.0, s.height / 2.0, s.width / 2.0, s.height / 2.0, 0.9, kRed);
}

} // namespace

bool Art_IsSceneryStyle(const std::string& style)
{
    static const char* const kStyles[] = {"sky_layer", "cloud",     "landscape", "monolith_mask", "monolith",
                                          "middle_back", "middle_front", "walls", "light_overlay", "hull",
                                          "building",  "foreground", "light",     "red_glow"};
    for (const char* k : kStyles)
        if (style == k) return true;
    return false;
}

bool Art_PaintScenery(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string& style = s.art.style;
    const bool survival = s.art.Number("survival", 0) != 0;
    if (style == "sky_layer") SkyLayer(cr, s);
    else if (style == "cloud") Cloud(cr, s, uint32_t(s.index) * 97u);
    else if (style == "landscape") Landscape(cr, s);
    else if (style == "monolith_mask") MonolithMask(cr, s);
    else if (style == "monolith") Monolith(cr, s, s.art.Text("part", "body"));
    else if (style == "middle_back") MiddleBack(cr, s, survival);
    else if (style == "middle_front") MiddleFront(cr, s, survival);
    else if (style == "walls") Walls(cr, s);
    else if (style == "light_overlay") LightOverlay(cr, s, s.art.Text("where") == "inside");
    else if (style == "hull") Hull(cr, s, survival, s.art.Text("part") == "light");
    else if (style == "building") Building(cr, s, frame);
    else if (style == "foreground") Foreground(cr, s, frame);
    else if (style == "light") Light(cr, s);
    else if (style == "red_glow") RedGlow(cr, s);
    else return false;
    return true;
}

} // namespace pack

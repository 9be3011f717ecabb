/*
 * Paints the story pages, the credits and the skip button, one sprite frame per call, onto the
 * caller's cairo context. Art_PaintPage chooses by style; for a page, the "scene" text chooses one
 * painter, which stacks shared pieces such as skies, ridges, ships and walkers from back to front,
 * and a vignette and border go on last. Nothing but the context passes between the pieces, so
 * whatever is drawn later covers what came before, and a piece that changes line caps or
 * transforms has to put them back. Scatter is looked up by index and seed: a fixed seed holds a
 * pattern still from frame to frame, while a seed that includes the frame number makes it jump.
 */
#include "pack/Art_Pages.h"

#include <vector>

#include "pack/ArtKit.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace page_art {

using namespace art_kit;

using namespace palette;

// Covers the whole picture with an opaque gradient, so a scene has to call it before anything
// else. Page also falls back on it alone when the scene name is unknown.
void Sky(cairo_t* cr, double w, double h, Rgb top, Rgb low)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, top, low);
}

// A ridge of rock or snow from the left edge to the right, its top at
// base minus up to amp, down to bottom.
void Ridge(cairo_t* cr, double w, double base, double amp, double bottom, Rgb c, uint32_t seed, double step = 24)
{
    cairo_move_to(cr, 0, bottom);
    // Runs past w so the last point always lies beyond the right edge; stopping at w could leave a
    // gap there when w is no multiple of step.
    for (double x = 0; x <= w + step; x += step) {
        // n changes at every point, while m divides the index by four and truncates, so four
        // neighbours share it: with step 24, the points at 96, 120, 144 and 168 have indices 4 to
        // 7 and all read m at 1. That gives broad shoulders with small teeth on them. The weights
        // 0.35 and 0.65 add up to 1, which keeps the rise within amp while Noise stays between 0
        // and 1.
        const double n = Noise(uint32_t(x / step), seed), m = Noise(uint32_t(x / step / 4), seed + 1);
        cairo_line_to(cr, x, base - amp * (0.35 * n + 0.65 * m));
    }
    cairo_line_to(cr, w + step, bottom);
    cairo_close_path(cr);
    Set(cr, c);
    cairo_fill(cr);
}

// Scatters count dots over a w by h area from the top left corner; passing a smaller h confines
// them to the upper part. Dot k depends on k and the seed but not on count, so raising count adds
// dots without moving the earlier ones. FallsSilent relies on this for its stars.
void Flakes(cairo_t* cr, double w, double h, int count, uint32_t seed, double alpha, double size = 2.5)
{
    Set(cr, {1, 1, 1}, alpha);
    for (int k = 0; k < count; ++k) {
        // Without a new sub-path, cairo_arc would draw a line from the end of the previous dot to
        // the start of this one, and the fill would include the slivers between them.
        cairo_new_sub_path(cr);
        cairo_arc(cr, Noise(uint32_t(k), seed) * w, Noise(uint32_t(k), seed + 1) * h,
                  0.8 + Noise(uint32_t(k), seed + 2) * size, 0, 2 * M_PI);
    }
    // One fill for all the dots, so overlapping ones do not add up to a brighter patch when alpha
    // is below 1.
    cairo_fill(cr);
}

// Driven snow: short slanted streaks.
void Storm(cairo_t* cr, double w, double h, int count, uint32_t seed)
{
    Set(cr, {1, 1, 1}, 0.35);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < count; ++k) {
        const double x = Noise(uint32_t(k), seed) * w, y = Noise(uint32_t(k), seed + 1) * h;
        // Streaks are 10 to 40 pixels long for Noise between 0 and 1 and lean back up and to the
        // left, as if the snow were driven down to the right.
        const double l = 10 + Noise(uint32_t(k), seed + 2) * 30;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - l, y - l * 0.35);
    }
    cairo_stroke(cr);
}

// Lays puffs along a line from (x, y), each one step of (dx, dy) further on, a quarter of size
// larger and fainter than the last. With size 50, 10 puffs and a of 0.55, the last puff has k = 9,
// a size of 162.5 and an alpha of 0.55 * 2 / 11 = 0.1. Dividing by puffs + 1 keeps that last puff
// from vanishing.
void Smoke(cairo_t* cr, double x, double y, double size, int puffs, double dx, double dy, Rgb c, double a)
{
    for (int k = 0; k < puffs; ++k)
        Glow(cr, x + dx * k, y + dy * k, size * (1 + 0.25 * k), c, a * (1 - double(k) / (puffs + 1)));
}

// The crew's ship seen from the side, nose to the right, at (x, y) with
// length len, tilted by angle (radians, clockwise), engines glowing by
// flame (0 none, 1 full).
void Ship(cairo_t* cr, double x, double y, double len, double angle, double flame, bool lit = false)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // Everything below is in units of a ship 400 long with its middle at the origin, so line
    // widths scale as well: at len 640 the outline of 4 comes out 6.4 pixels wide.
    cairo_scale(cr, len / 400.0, len / 400.0);
    // Drawn before the hull so that the engine block hides its root. The tip lies at -330 - 220 *
    // flame, so a flame of 0.4 ends at -418 and a full one at -550; the gradient ends at the same
    // point and fades to nothing there.
    if (flame > 0) {  // the exhaust behind the engines
        cairo_move_to(cr, -190, -24);
        cairo_curve_to(cr, -260, -30, -300 - 160 * flame, -8, -330 - 220 * flame, 0);
        cairo_curve_to(cr, -300 - 160 * flame, 8, -260, 30, -190, 24);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(-190, 0, -330 - 220 * flame, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.3, kWarm.r, kWarm.g, kWarm.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, kWarmDeep.r, kWarmDeep.g, kWarmDeep.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the source pattern, so ours can be dropped once
        // the fill is done. Leaving this out would leak a pattern on each call.
        cairo_pattern_destroy(g);
        Glow(cr, -200, 0, 90 + 60 * flame, kWarm, 0.5);
    }
    // Fins.
    cairo_move_to(cr, -150, -40);
    cairo_line_to(cr, -200, -100);
    cairo_line_to(cr, -120, -100);
    cairo_line_to(cr, -60, -40);
    cairo_close_path(cr);
    cairo_move_to(cr, -150, 40);
    cairo_line_to(cr, -210, 96);
    cairo_line_to(cr, -130, 96);
    cairo_line_to(cr, -60, 40);
    cairo_close_path(cr);
    Set(cr, kSteelDark);
    // The path is kept so that the same outline can be stroked afterwards; a plain fill would
    // clear it.
    cairo_fill_preserve(cr);
    Set(cr, kNear);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Hull.
    cairo_move_to(cr, -200, -44);
    cairo_line_to(cr, 110, -54);
    cairo_curve_to(cr, 170, -54, 210, -20, 210, 0);
    cairo_curve_to(cr, 210, 20, 170, 50, 110, 50);
    cairo_line_to(cr, -200, 44);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -54, 0, 50);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.56, 0.64, 0.71);
    cairo_pattern_add_color_stop_rgb(g, 0.4, kSteelLight.r, kSteelLight.g, kSteelLight.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kSteelDark.r, kSteelDark.g, kSteelDark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Set(cr, kNear);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Plates, cockpit, portholes, engine block.
    Set(cr, kSteelDark, 0.8);
    cairo_set_line_width(cr, 2);
    for (double px = -120; px < 110; px += 70) {
        cairo_move_to(cr, px, -50);
        cairo_line_to(cr, px, 46);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 120, -40);
    cairo_curve_to(cr, 160, -40, 190, -20, 196, -6);
    cairo_line_to(cr, 130, -6);
    cairo_close_path(cr);
    Set(cr, lit ? kWarmLight : Hex("#9fc8de"));
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, -110 + k * 55, -8, 8, 0, 2 * M_PI);
        Set(cr, lit ? kWarmLight : kSteelDark);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, -214, -34, 20, 68);
    Set(cr, kNear);
    cairo_fill(cr);
    // Undoes the move, tilt and scale, so the scene goes on in picture pixels.
    cairo_restore(cr);
}

// A small figure in a snow suit, walking to the right, seen from the side;
// feet at (x, y), height h, legs at phase (0 to 1 of a stride).
void Walker(cairo_t* cr, double x, double y, double h, double phase, Rgb suit)
{
    // All measures are hundredths of the figure's height. The swing is zero at phase 0 and 0.5,
    // when the legs are together, and widest at 0.25 and 0.75: a figure 90 high then puts its feet
    // 12.6 pixels to either side of x.
    const double s = h / 100.0, swing = std::sin(phase * 2 * M_PI) * 14 * s;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The far leg and arm come first and darker, so the body and the near limbs cover them. Each
    // arm swings against the leg of its own side, at 0.8 of its reach.
    Set(cr, Shade(suit, 0.6));
    cairo_set_line_width(cr, 11 * s);
    cairo_move_to(cr, x, y - 48 * s);
    cairo_line_to(cr, x - swing, y - 4 * s);
    cairo_move_to(cr, x - 2 * s, y - 70 * s);
    cairo_line_to(cr, x + swing * 0.8 - 6 * s, y - 40 * s);
    cairo_stroke(cr);
    Set(cr, suit);
    cairo_move_to(cr, x, y - 48 * s);
    cairo_line_to(cr, x + swing, y - 4 * s);
    cairo_stroke(cr);
    Rounded(cr, x - 12 * s, y - 86 * s, 24 * s, 42 * s, 9 * s);
    Set(cr, suit);
    cairo_fill(cr);
    cairo_set_line_width(cr, 9 * s);
    cairo_move_to(cr, x + 2 * s, y - 76 * s);
    cairo_line_to(cr, x - swing * 0.8 + 4 * s, y - 46 * s);
    cairo_stroke(cr);
    cairo_arc(cr, x + 2 * s, y - 94 * s, 10 * s, 0, 2 * M_PI);  // the hood
    Set(cr, Shade(suit, 0.8));
    cairo_fill(cr);
    Ellipse(cr, x + 8 * s, y - 93 * s, 4 * s, 6 * s);
    Set(cr, Hex("#9fc8de"));
    cairo_fill(cr);
    Ellipse(cr, x, y + 1, 16 * s, 3 * s);  // shadow
    Set(cr, kSteelDark, 0.25);
    cairo_fill(cr);
    // The round cap was set without a cairo_save, so it is put back by hand; otherwise it would
    // carry over into strokes that the scene draws later. This sets the butt cap whatever the
    // caller had before.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The old research base: modules under drifts, windows lit or dark.
void Base(cairo_t* cr, double x, double y, double s, double warm)
{
    // Offsets and sizes in units of s, measured from the left end of the base at ground level y.
    // Neighbours overlap by 10 units, for example 0 + 260 against 250, so no gap shows between
    // them.
    struct Module {
        double dx, w, h;
    } modules[] = {{0, 260, 120}, {250, 320, 160}, {560, 220, 110}};
    for (const Module& m : modules) {
        Rounded(cr, x + m.dx * s, y - m.h * s, m.w * s, m.h * s, 10 * s);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - m.h * s, 0, y);
        cairo_pattern_add_color_stop_rgb(g, 0, kSteelLight.r, kSteelLight.g, kSteelLight.b);
        cairo_pattern_add_color_stop_rgb(g, 1, kSteelDark.r, kSteelDark.g, kSteelDark.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Set(cr, kNear);
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
        // Snow on the roof.
        Rounded(cr, x + m.dx * s - 6 * s, y - m.h * s - 14 * s, m.w * s + 12 * s, 26 * s, 12 * s);
        Set(cr, kSnow);
        cairo_fill(cr);
        // Windows stand 60 apart, and the limit keeps the last one, 28 wide, inside the wall. In
        // the first module they start at 30, 90, 150 and 210, and the last ends at 238 of 260.
        for (double wx = m.dx + 30; wx < m.dx + m.w - 40; wx += 60) {
            cairo_rectangle(cr, x + wx * s, y - m.h * s * 0.62, 28 * s, 20 * s);
            // warm runs from 0, dark windows without any glow, to 1, fully lit; values between mix
            // the two colours and dim the glow to match.
            Set(cr, warm > 0 ? Mix(kSteelDark, kWarmLight, warm) : kSteelDark);
            cairo_fill(cr);
            if (warm > 0) Glow(cr, x + (wx + 14) * s, y - m.h * s * 0.55, 50 * s, kWarm, 0.3 * warm);
        }
    }
    // The mast.
    Set(cr, kSteelDark);
    cairo_set_line_width(cr, 5 * s);
    cairo_move_to(cr, x + 420 * s, y - 160 * s);
    cairo_line_to(cr, x + 420 * s, y - 300 * s);
    cairo_stroke(cr);
    cairo_arc(cr, x + 420 * s, y - 300 * s, 7 * s, 0, 2 * M_PI);
    Set(cr, kRed);
    cairo_fill(cr);
}

// The monolith standing in the ice under the base; its eye open by open.
void DeepStone(cairo_t* cr, double cx, double top, double w, double h, double open)
{
    // The halo goes under the stone and strengthens with open, from an alpha of 0.18 when closed
    // to 0.48 when fully open.
    Glow(cr, cx, top + h * 0.35, w * 2.2, kRed, 0.18 + 0.3 * open);
    cairo_move_to(cr, cx - w * 0.5, top + h);
    cairo_line_to(cr, cx - w * 0.38, top + h * 0.08);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + w * 0.4, top + h * 0.1);
    cairo_line_to(cr, cx + w * 0.5, top + h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.22, 0.2, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0.4, kStone.r, kStone.g, kStone.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.02, 0.02, 0.03);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Runes down its face, faintly red.
    Set(cr, kRed, 0.25 + 0.35 * open);
    cairo_set_line_width(cr, std::max(1.5, w * 0.02));
    // Five shallow strokes between 0.55 and 0.9 of the height, below the eye. Their middle point
    // falls left and right of the centre by turns, so the signs are not all alike.
    for (int k = 0; k < 5; ++k) {
        const double y = top + h * (0.55 + k * 0.08);
        cairo_move_to(cr, cx - w * 0.12, y);
        cairo_line_to(cr, cx + w * 0.04 * (k % 2 ? 1 : -1), y + h * 0.03);
        cairo_line_to(cr, cx + w * 0.12, y);
    }
    cairo_stroke(cr);
    const double ex = cx, ey = top + h * 0.3, ew = w * 0.22, eh = h * 0.07;
    // Both lids bend by eh * open, so near zero the eye would shrink to an invisible sliver. Below
    // this limit a single curved line stands for the shut lid instead, with a width that does not
    // depend on open.
    if (open > 0.03) {
        cairo_move_to(cr, ex - ew, ey);
        cairo_curve_to(cr, ex - ew * 0.4, ey - eh * open, ex + ew * 0.4, ey - eh * open, ex + ew, ey);
        cairo_curve_to(cr, ex + ew * 0.4, ey + eh * open, ex - ew * 0.4, ey + eh * open, ex - ew, ey);
        cairo_close_path(cr);
        Set(cr, kRed);
        cairo_fill(cr);
        Ellipse(cr, ex, ey, ew * 0.22, eh * open * 0.8);
        Set(cr, Hex("#ffd8c8"));
        cairo_fill(cr);
        Glow(cr, ex, ey, ew * 1.6, kRed, 0.5 * open);
    } else {
        Set(cr, kRed, 0.8);
        cairo_set_line_width(cr, std::max(2.0, h * 0.006));
        cairo_move_to(cr, ex - ew, ey);
        cairo_curve_to(cr, ex - ew * 0.4, ey + eh * 0.25, ex + ew * 0.4, ey + eh * 0.25, ex + ew, ey);
        cairo_stroke(cr);
    }
}

// The ink border every panel has.
void Border(cairo_t* cr, double w, double h)
{
    // The stroke is centred on its path, so a width of 6 set in by 3 covers exactly the outer 6
    // pixels.
    cairo_rectangle(cr, 3, 3, w - 6, h - 6);
    Set(cr, kNear);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void Finish(cairo_t* cr, double w, double h)
{
    // The corners darken a little, as on a printed page.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.45, w / 2, h / 2, std::hypot(w, h) * 0.6);
    // Clear up to 0.45 of the shorter side and darkest at 0.6 of the diagonal, which is further
    // out than the corners at 0.5. On a 400 by 300 page the circles are 135 and 300 and a corner
    // lies at 250, so it gets about 0.7 of the 0.35 alpha.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    Border(cr, w, h);
}

// Intro 1: the ship falls through the storm towards the ice.
void ShipFalls(cairo_t* cr, double w, double h, int frame)
{
    Sky(cr, w, h, Hex("#1c2630"), Hex("#8a94a0"));
    Glow(cr, w * 0.8, h * 0.7, w * 0.4, kWarmDeep, 0.25);
    Ridge(cr, w, h * 0.72, 140, h, kFarRock, 21);
    Ridge(cr, w, h * 0.8, 60, h, Hex("#b8c8d6"), 22);
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    FillVertical(cr, h * 0.82, h, kSnowShade, kSnow);
    // The frame number itself drives the fall: each frame moves the ship 0.2 of the width to the
    // right and 0.22 of the height down, and tilts it 0.08 radians further.
    const double t = frame;
    const double x = w * (0.38 + 0.2 * t), y = h * (0.3 + 0.22 * t);
    // The smoke trail from the upper left.
    Smoke(cr, x - 90, y - 50, 50, 10, -70, -40, Hex("#3a3a40"), 0.55);
    Ship(cr, x, y, 420, 0.35 + 0.08 * t, 0.4);
    // Fire along its belly.
    Glow(cr, x + 30, y + 40, 110 + 50 * t, kWarm, 0.6);
    Glow(cr, x + 30, y + 40, 50 + 30 * t, Hex("#fff0c0"), 0.7);
    // The seed changes with the frame so the streaks flicker, while the ridges keep their seeds
    // and stand still.
    Storm(cr, w, h, 260, 31 + uint32_t(frame));
}

// Intro 2: three walk away from the smoking wreck.
void WalkAway(cairo_t* cr, double w, double h, int frame)
{
    Sky(cr, w, h, Hex("#6a7a8c"), Hex("#c7d6e3"));
    Ridge(cr, w, h * 0.55, 120, h, kFarRock, 41);
    cairo_rectangle(cr, 0, h * 0.58, w, h * 0.42);
    FillVertical(cr, h * 0.58, h, kSnowShade, kSnow);
    // The wreck, nose in the snow, and its smoke.
    Smoke(cr, w * 0.2, h * 0.42, 70, 9, 30, -50, Hex("#505058"), 0.45);
    // The wreck is drawn before the drift, which then buries its belly; the other way round it
    // would lie on top of the snow.
    Ship(cr, w * 0.2, h * 0.6, 520, 0.28, 0);
    Glow(cr, w * 0.17, h * 0.62, 60, kWarm, 0.5);
    // A drift over its belly, sloping down into the plain: its foot runs
    // out along the ground, and its shade fades into the plain's own.
    cairo_move_to(cr, 0, h * 0.7);
    cairo_curve_to(cr, w * 0.15, h * 0.62, w * 0.3, h * 0.64, w * 0.46, h * 0.74);
    cairo_curve_to(cr, w * 0.54, h * 0.8, w * 0.6, h * 0.93, w * 0.68, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* drift = cairo_pattern_create_linear(0, h * 0.62, 0, h);
    cairo_pattern_add_color_stop_rgb(drift, 0, kSnow.r, kSnow.g, kSnow.b);
    cairo_pattern_add_color_stop_rgb(drift, 0.5, kSnowShade.r, kSnowShade.g, kSnowShade.b);
    const Rgb foot = Mix(kSnowShade, kSnow, 0.8);
    cairo_pattern_add_color_stop_rgb(drift, 1, foot.r, foot.g, foot.b);
    cairo_set_source(cr, drift);
    cairo_fill(cr);
    cairo_pattern_destroy(drift);
    // Footprints from the wreck to the walkers.
    const double lead = w * (0.56 + 0.03 * frame);
    Set(cr, kSnowShade);
    // The start is fixed and only the end moves with lead, so the earlier prints stay where they
    // are as the walkers advance. The last walker is 220 pixels behind lead, so stopping at 240
    // keeps the prints behind all three.
    for (double x = w * 0.34; x < lead - 240; x += 26) {
        // A step of 26 raises int(x) / 26 by one each time, so the prints fall by turns 6 pixels
        // below and above the line, like left and right feet.
        Ellipse(cr, x, h * 0.8 + ((int(x) / 26) % 2 ? 6 : -6), 8, 3);
        cairo_fill(cr);
    }
    const Rgb suits[3] = {Hex("#b85a2a"), Hex("#3a6a8a"), Hex("#8a7a3a")};
    for (int k = 0; k < 3; ++k)
        Walker(cr, lead - k * 110, h * 0.8 + k * 6, 150 - k * 8, (frame + k * 0.5) / 3.0, suits[k]);
    Flakes(cr, w, h, 300, 43, 0.8);
}

// Intro 3: the base half under the snow, at dusk.
void BaseFound(cairo_t* cr, double w, double h)
{
    Sky(cr, w, h, Hex("#2a3440"), Hex("#c8a890"));
    Glow(cr, w * 0.25, h * 0.62, w * 0.3, kWarm, 0.25);
    Ridge(cr, w, h * 0.58, 160, h, Hex("#7d91a6"), 51);
    Base(cr, w * 0.42, h * 0.72, 1.3, 0);
    // This ridge and the next come after the base and rise above its ground line at 0.72 of the
    // height, which is what sinks the modules into the snow.
    Ridge(cr, w, h * 0.74, 70, h, kSnowShade, 52, 16);
    Ridge(cr, w, h * 0.8, 40, h, kSnow, 53, 16);
    // Three small figures at the door.
    const Rgb suits[3] = {Hex("#b85a2a"), Hex("#3a6a8a"), Hex("#8a7a3a")};
    for (int k = 0; k < 3; ++k) Walker(cr, w * 0.32 + k * 44, h * 0.8, 70, k * 0.3, suits[k]);
    Flakes(cr, w, h, 220, 54, 0.7);
}

// Intro 4: the furnace burns in the base; under the ice the stone wakes.
void UnderTheIce(cairo_t* cr, double w, double h, int frame)
{
    // The line between the room above and the ice below; both halves are measured from it, so
    // moving it shifts the furnace and the ice together.
    const double ground = h * 0.42;
    // The base's room, the furnace in its middle.
    cairo_rectangle(cr, 0, 0, w, ground);
    FillVertical(cr, 0, ground, Hex("#2a2420"), Hex("#4a3e32"));
    const double fx = w * 0.5, fy = ground - 20;
    Glow(cr, fx, fy - 90, w * 0.35, kWarm, 0.45);
    Rounded(cr, fx - 130, fy - 240, 260, 240, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(fx - 130, 0, fx + 130, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.48, 0.42, 0.34);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.17, 0.14);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rounded(cr, fx - 80, fy - 150, 160, 110, 12);
    Set(cr, kNear);
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {  // flames in the grate
        // Multiplying the frame by 5, the number of flames, gives each frame its own five indices:
        // 0 to 4, then 5 to 9. The flames change height without one taking over its neighbour's.
        const double x = fx - 60 + k * 30, fl = 40 + 30 * Noise(uint32_t(k + frame * 5), 61);
        cairo_move_to(cr, x - 16, fy - 42);
        cairo_curve_to(cr, x - 14, fy - 42 - fl * 0.6, x, fy - 42 - fl * 0.8, x + 2, fy - 42 - fl);
        cairo_curve_to(cr, x + 6, fy - 42 - fl * 0.6, x + 16, fy - 60, x + 14, fy - 42);
        cairo_close_path(cr);
        Set(cr, k % 2 ? kWarm : kWarmLight);
        cairo_fill(cr);
    }
    Glow(cr, fx, fy - 90, 110, Hex("#fff0c0"), 0.5);
    // Reaches from 420 to 240 above the furnace's foot and so ends exactly at its top edge.
    cairo_rectangle(cr, fx - 26, fy - 420, 52, 180);  // the flue
    Set(cr, Hex("#3a3028"));
    cairo_fill(cr);
    // Walls and the floor.
    cairo_rectangle(cr, 0, ground - 16, w, 16);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    // The ice below, darker with depth, cracked.
    cairo_rectangle(cr, 0, ground, w, h - ground);
    FillVertical(cr, ground, h, kIce, kNight);
    Set(cr, Hex("#9fb4c6"), 0.3);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 24; ++k) {
        const double x = Noise(uint32_t(k), 62) * w, y = ground + Noise(uint32_t(k), 63) * (h - ground) * 0.6;
        cairo_move_to(cr, x, y);
        // Subtracting 0.5 centres the noise, so the cracks lean either way, by up to 30 pixels
        // here and 45 at the next point.
        cairo_line_to(cr, x + 60 * (Noise(uint32_t(k), 64) - 0.5), y + 40);
        cairo_line_to(cr, x + 90 * (Noise(uint32_t(k), 65) - 0.5), y + 90);
    }
    cairo_stroke(cr);
    // The stone starts at 0.6 of the height and is 0.5 tall, so its foot lies below the picture.
    // The eye opens with the frame: 0.25, 0.6, 0.95.
    DeepStone(cr, w * 0.5, h * 0.6, 150, h * 0.5, 0.25 + 0.35 * frame);
}

// Outro 1: the crane sets the last module on the ship (frame 3 locked, lit).
void LastModule(cairo_t* cr, double w, double h, int frame)
{
    Sky(cr, w, h, Hex("#4a6078"), Hex("#d6e0e8"));
    Ridge(cr, w, h * 0.6, 150, h, kFarRock, 71);
    cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
    FillVertical(cr, h * 0.7, h, kSnowShade, kSnow);
    // The ship on its legs.
    const double sx = w * 0.42, sy = h * 0.56;
    Set(cr, kSteelDark);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, sx - 140, sy + 30);
    cairo_line_to(cr, sx - 180, h * 0.74);
    cairo_move_to(cr, sx + 120, sy + 30);
    cairo_line_to(cr, sx + 160, h * 0.74);
    cairo_stroke(cr);
    Ship(cr, sx, sy, 640, 0, 0, frame == 3);
    // The crane and the module on its hook.
    const double cx = w * 0.72;
    Set(cr, Hex("#c8a040"));
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, cx, h * 0.74);
    cairo_line_to(cr, cx, h * 0.12);
    cairo_line_to(cr, sx + 20, h * 0.12);
    cairo_stroke(cr);
    // Frames 0 to 3 lower the module in thirds, and later frames leave it down. On a page 1000
    // high, sy is 560 and my goes from 200 through about 297 and 393 to 490.
    const double drop = std::min(1.0, frame / 3.0);
    const double my = h * 0.2 + (sy - 70 - h * 0.2) * drop;
    Set(cr, kNear);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, sx + 20, h * 0.12);
    cairo_line_to(cr, sx + 20, my - 40);
    cairo_stroke(cr);
    // The box is centred on the cable at sx + 20. At full drop its lower edge is at sy - 54,
    // somewhat inside the hull, so it looks seated rather than balanced on top.
    Rounded(cr, sx - 40, my - 40, 120, 56, 8);
    cairo_set_source_rgb(cr, kSteelPale.r, kSteelPale.g, kSteelPale.b);
    cairo_fill_preserve(cr);
    Set(cr, kNear);
    cairo_stroke(cr);
    if (frame == 3) {  // sparks where it locks
        for (int k = 0; k < 14; ++k) {
            // Angles cover half a turn and the sine is subtracted because y grows downwards, so
            // the sparks fly up and sideways but never down.
            const double a = Noise(uint32_t(k), 72) * M_PI, l = 20 + Noise(uint32_t(k), 73) * 40;
            Set(cr, kWarmLight, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, sx + 20, my + 16);
            cairo_line_to(cr, sx + 20 + std::cos(a) * l, my + 16 - std::sin(a) * l);
            cairo_stroke(cr);
        }
        Glow(cr, sx + 20, my + 16, 60, kWarm, 0.6);
    }
    // The crew watching, small, on the right.
    const Rgb suits[3] = {Hex("#b85a2a"), Hex("#3a6a8a"), Hex("#8a7a3a")};
    for (int k = 0; k < 3; ++k) Walker(cr, w * 0.82 + k * 50, h * 0.86, 90, 0.25, suits[k]);
    Flakes(cr, w, h, 160, 74 + uint32_t(frame), 0.7);
}

// Outro 2: the engines wake; frame 1 the flare as they catch.
void EnginesWake(cairo_t* cr, double w, double h, int frame)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, kSteelDark, kNear);
    for (int k = 0; k < 3; ++k) {
        const double cx = w * (0.25 + k * 0.25), cy = h * 0.5;
        Ellipse(cr, cx, cy, w * 0.11, h * 0.28);
        Set(cr, kSteelLight);
        cairo_fill(cr);
        Ellipse(cr, cx, cy, w * 0.085, h * 0.23);
        Set(cr, kNear);
        cairo_fill(cr);
        // Frame 0 is a dim warm glow; any later frame is the flare, with a wider halo, a pale core
        // and an added tint.
        const double heat = frame ? 1.0 : 0.55;
        Glow(cr, cx, cy, w * 0.09 * (1 + heat), kWarm, 0.8 * heat);
        Glow(cr, cx, cy, w * 0.04, frame ? Hex("#e8f6ff") : kWarmLight, 0.9);
        if (frame) Glow(cr, cx, cy, w * 0.06, kGlitch, 0.5);
    }
    // Rivets along the housing.
    Set(cr, kSteelPale);
    for (int k = 0; k < 14; ++k) {
        cairo_arc(cr, w * (k + 0.5) / 14, h * 0.1, 4, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, w * (k + 0.5) / 14, h * 0.9, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Outro 4: the ship lifts off; frame 0 on the ice in a cloud of snow,
// frame 1 high above it.
void LiftOff(cairo_t* cr, double w, double h, int frame)
{
    Sky(cr, w, h, Hex("#1c2630"), Hex("#b0c0d0"));
    Ridge(cr, w, h * 0.82, 80, h, kFarRock, 81);
    cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
    FillVertical(cr, h * 0.86, h, kSnowShade, kSnow);
    const double y = frame ? h * 0.22 : h * 0.7;
    if (frame) {  // the trail down to the ground
        // The ship is 300 long, a scale of 0.75, so its engine block ends 214 * 0.75 = 160.5
        // pixels below its middle. Starting at 160 joins the trail to it; a change of the length
        // needs a change here too.
        cairo_move_to(cr, w * 0.46, y + 160);
        cairo_line_to(cr, w * 0.4, h * 0.9);
        cairo_line_to(cr, w * 0.6, h * 0.9);
        cairo_line_to(cr, w * 0.54, y + 160);
        cairo_close_path(cr);
        FillVertical(cr, y + 160, h * 0.9, {1, 0.9, 0.7}, kSnow, 0.8, 0.2);
    }
    // The two clouds start at either side and drift towards each other, 60 pixels a puff, so they
    // close under the ship.
    Smoke(cr, w * 0.3, h * 0.86, 90, 5, 60, 0, kSnow, 0.6);
    Smoke(cr, w * 0.7, h * 0.86, 90, 5, -60, 0, kSnow, 0.6);
    // Positive angles turn clockwise, so minus a quarter turn points the nose, drawn to the right,
    // straight up.
    Ship(cr, w * 0.5, y, 300, -M_PI / 2, frame ? 1.0 : 0.5, true);
}

// Outro 5: Varnholt from afar at nightfall; frame 1 the ship's light
// crossing the sky, 2-3 the stars coming out.
void FallsSilent(cairo_t* cr, double w, double h, int frame)
{
    Sky(cr, w, h, Hex("#0c1420"), Hex("#5a6a80"));
    // Frame 2 has 160 stars and frame 3 has 240. The seed is the same, so the first 160 keep their
    // places and 80 join them. They are drawn before the ridges, which hide the low ones.
    if (frame >= 2) Flakes(cr, w, h * 0.5, 80 * frame, 91, 0.7, 1.2);
    Ridge(cr, w, h * 0.6, 180, h, Hex("#3a4a5c"), 92);
    Ridge(cr, w, h * 0.7, 80, h, Hex("#8090a4"), 93, 16);
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
    FillVertical(cr, h * 0.74, h, Hex("#8090a4"), Hex("#b8c8d6"));
    Base(cr, w * 0.2, h * 0.76, 0.35, 1.0);
    // The monolith, dark on the plain.
    cairo_move_to(cr, w * 0.7, h * 0.76);
    cairo_line_to(cr, w * 0.705, h * 0.6);
    cairo_line_to(cr, w * 0.712, h * 0.59);
    cairo_line_to(cr, w * 0.72, h * 0.76);
    cairo_close_path(cr);
    Set(cr, kStone);
    cairo_fill(cr);
    if (frame == 1) {
        Set(cr, kWarmLight, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, w * 0.28, h * 0.66);
        cairo_curve_to(cr, w * 0.4, h * 0.4, w * 0.6, h * 0.22, w * 0.8, h * 0.12);
        cairo_stroke(cr);
        Glow(cr, w * 0.8, h * 0.12, 40, kWarmLight, 0.9);
    }
    Flakes(cr, w, h, 120, 94, 0.5);
}

// The credits, centred lines on a clear ground (the director draws them on
// black): a heading in warm light, entries in snow, one per "|"-separated
// line of the text; "#" starts a heading, "*" the title.
void Credits(cairo_t* cr, const SpriteEntry& s)
{
    const std::string text = s.art.Text("text");
    double y = s.art.Number("top", 80);
    // Cuts the text at each bar and moves y down by the height DrawText returns plus a gap.
    // "*Title||#Crew|Name" gives a title, an empty line, a heading and an entry. An empty text
    // counts as one empty line and draws nothing.
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find('|', from);
        if (to == std::string::npos) to = text.size();
        const std::string line = text.substr(from, to - from);
        from = to + 1;
        if (line.empty()) {
            y += 36;
        } else if (line[0] == '*') {
            Set(cr, kSnow);
            y += DrawText(cr, line.substr(1), 84, true, 0, y, s.width, true) + 10;
            cairo_rectangle(cr, s.width * 0.38, y, s.width * 0.24, 3);
            Set(cr, kWarm);
            cairo_fill(cr);
            y += 40;
        } else if (line[0] == '#') {
            Set(cr, kWarm);
            // The heading starts 24 below y but the advance adds 40 to its height, which leaves 24
            // pixels above it and 16 below, tying it to the entries that follow.
            y += DrawText(cr, line.substr(1), 40, true, 0, y + 24, s.width, true) + 40;
        } else {
            Set(cr, kSnow);
            y += DrawText(cr, line, 32, false, 40, y, s.width - 80, true) + 22;
        }
        if (to == text.size()) break;
    }
}

// The next button: a ring with a double arrow; frame 1 lit while hovered.
void Skip(cairo_t* cr, const SpriteEntry& s, int frame)
{
    // The 3 pixels taken off the radius leave room for the outer half of the 2.5 wide ring, which
    // the sprite's edge would otherwise cut.
    const double w = s.width, h = s.height, r = std::min(w, h) / 2 - 3;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    Set(cr, frame ? kWarm : Hex("#1a161b"), frame ? 1.0 : 0.75);
    cairo_fill_preserve(cr);
    Set(cr, frame ? Hex("#fff0d8") : kSnow);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Set(cr, frame ? kNear : kSnow);
    for (int k = 0; k < 2; ++k) {
        // Each arrow is 0.2 of the width and the second starts where the first ends, at 0.53, so
        // the tip of one touches the back of the next.
        const double x = w * (0.33 + k * 0.2);
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + w * 0.2, h * 0.5);
        cairo_line_to(cr, x, h * 0.7);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void Page(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string scene = s.art.Text("scene");
    const double w = s.width, h = s.height;
    if (scene == "ship_falls") ShipFalls(cr, w, h, frame);
    else if (scene == "walk_away") WalkAway(cr, w, h, frame);
    else if (scene == "base_found") BaseFound(cr, w, h);
    else if (scene == "under_the_ice") UnderTheIce(cr, w, h, frame);
    else if (scene == "last_module") LastModule(cr, w, h, frame);
    else if (scene == "engines_wake") EnginesWake(cr, w, h, frame);
    else if (scene == "eye_closes") {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, kIce, kNight);
        // The opening falls evenly to 0 at the last frame: with five frames 1, 0.75, 0.5, 0.25 and
        // 0. A single frame is drawn closed, which also avoids dividing by zero. At 1.4 times the
        // height the stone runs off the bottom, so the eye fills the view.
        DeepStone(cr, w * 0.5, h * 0.08, w * 0.42, h * 1.4, s.frames > 1 ? 1.0 - double(frame) / (s.frames - 1) : 0);
    } else if (scene == "lift_off") LiftOff(cr, w, h, frame);
    else if (scene == "falls_silent") FallsSilent(cr, w, h, frame);
    else Sky(cr, w, h, kSteel, kSteelDark);
    // Applied after every scene, the fallback included, so that nothing a scene draws covers the
    // border. The credits and the skip button do not pass through here and keep their clear
    // ground.
    Finish(cr, w, h);
}

} // namespace page_art

// Has to name the same styles as the branches of Art_PaintPage; a style added to one must be added
// to the other.
bool Art_IsPageStyle(const std::string& style)
{
    return style == "page" || style == "credits" || style == "skip";
}

// Returns false without touching the context when the style is not one of these three, so a caller
// can try another painter. The frame is not used for the credits, which look the same in each.
bool Art_PaintPage(cairo_t* cr, const SpriteEntry& s, int frame)
{
    const std::string& style = s.art.style;
    if (style == "page") page_art::Page(cr, s, frame);
    else if (style == "credits") page_art::Credits(cr, s);
    else if (style == "skip") page_art::Skip(cr, s, frame);
    else return false;
    return true;
}

} // namespace pack

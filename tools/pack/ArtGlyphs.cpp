/*
 * Paints small pictograms with cairo, looked up by name, in whatever colour the caller has set.
 * Draw finds the painter in the table that Glyphs holds, moves and scales the coordinates to the
 * wanted centre and radius, lets the painter fill, stroke and cut inside a separate group, and
 * lays the finished group over the picture. Some helpers only add to cairo's current path, and the
 * fill or stroke that follows uses that path up. So holes must be cut after the parts they go
 * through, and nothing may be left in the path before a cut. A new glyph needs one more table
 * entry, since Known and Draw both read the table.
 */
#include "pack/ArtGlyphs.h"

#include <cmath>
#include <functional>
#include <map>

#include "pack/ArtKit.h"

namespace pack::art_glyphs {

namespace {

using art_kit::Ellipse;
using art_kit::Rounded;

// Each glyph draws in a unit circle: x and y from -1 to 1.
using Painter = std::function<void(cairo_t*)>;

// The default line width as a fraction of the glyph's radius: at r = 50 pixels a line comes out
// 8.5 pixels wide.
constexpr double kLine = 0.17;

// Adds one separate segment to the current path and draws nothing yet. Callers add several and
// then call Stroke once.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Draws the whole current path and empties it. Round caps reach half the width past an open end,
// so at the default width a line ending at 0.9 covers up to 0.985. Width, cap and join stay set
// until an enclosing restore.
void Stroke(cairo_t* cr, double width = kLine)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Cuts a shape out of what is drawn already.
void Cut(cairo_t* cr, const std::function<void()>& path)
{
    cairo_save(cr);
    // CLEAR turns the filled area fully transparent whatever the source colour is. The restore
    // below brings the old operator back, so that a painter can go on drawing after a cut, as the
    // eye does with its pupil.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The callback must only build the path. Whatever was left in the path before the call would
    // be erased along with it.
    path();
    cairo_fill(cr);
    cairo_restore(cr);
}

// Adds the outline of a flame to the path, its tip at y = -0.95 * s (y grows downwards). It
// neither fills nor strokes, so that the same shape can serve as a solid, an outline or a hole.
void Flame(cairo_t* cr, double s)
{
    cairo_move_to(cr, 0, -0.95 * s);
    cairo_curve_to(cr, 0.25 * s, -0.45 * s, 0.75 * s, -0.2 * s, 0.6 * s, 0.35 * s);
    cairo_curve_to(cr, 0.5 * s, 0.8 * s, -0.5 * s, 0.8 * s, -0.6 * s, 0.35 * s);
    cairo_curve_to(cr, -0.7 * s, -0.05 * s, -0.35 * s, -0.2 * s, -0.3 * s, -0.5 * s);
    cairo_curve_to(cr, -0.1 * s, -0.35 * s, -0.05 * s, -0.6 * s, 0, -0.95 * s);
    cairo_close_path(cr);
}

void Gear(cairo_t* cr)
{
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // The outline goes round in 16 steps of 22.5 degrees: even steps are teeth at radius 0.88,
        // odd ones the gaps at 0.62.
        const double a = M_PI * i / teeth, rr = i % 2 ? 0.62 : 0.88;
        // Each step spans 11.25 degrees to either side of its middle, so one step ends at the
        // angle where the next begins and the flanks of the teeth run straight towards the centre.
        const double a0 = a - M_PI / teeth / 2, a1 = a + M_PI / teeth / 2;
        if (i == 0) cairo_move_to(cr, rr * std::cos(a0), rr * std::sin(a0));
        else cairo_line_to(cr, rr * std::cos(a0), rr * std::sin(a0));
        cairo_line_to(cr, rr * std::cos(a1), rr * std::sin(a1));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    Cut(cr, [cr] { cairo_arc(cr, 0, 0, 0.28, 0, 2 * M_PI); });
}

// A module of the ship on its side, with one window per module number.
void Module(cairo_t* cr, int windows)
{
    Rounded(cr, -0.9, -0.45, 1.8, 0.9, 0.4);
    cairo_fill(cr);
    Cut(cr, [cr, windows] {
        for (int k = 0; k < windows; ++k) {
            // Without a new sub-path, cairo_arc would add a line from the end of the last window
            // to the start of this one.
            cairo_new_sub_path(cr);
            // Centres the row on the hull: one window sits at 0, two at -0.25 and 0.25, three at
            // -0.5, 0 and 0.5. The 2.0 keeps the division from rounding down, which would push an
            // even row off centre. Four windows would reach 0.89, almost the hull's end at 0.9,
            // and a fifth would not fit.
            cairo_arc(cr, (k - (windows - 1) / 2.0) * 0.5, 0, 0.14, 0, 2 * M_PI);
        }
    });
}

// Built on the first call and kept for the rest of the run, so the reference stays valid. Names
// must be unique: of two entries with the same name the map keeps just one, without an error.
const std::map<std::string, Painter>& Glyphs()
{
    static const std::map<std::string, Painter> glyphs = {
        {"battery",
         [](cairo_t* cr) {
             Rounded(cr, -0.45, -0.65, 0.9, 1.5, 0.12);
             Stroke(cr, 0.14);
             // The terminal ends at -0.67, inside the case's outline, whose outer edge lies at
             // -0.72, so no gap shows between them.
             cairo_rectangle(cr, -0.18, -0.85, 0.36, 0.18);
             cairo_fill(cr);
             // Three charge bars from the bottom up, with tops at 0.5, 0.1 and -0.3. Each is 0.28
             // high, which leaves 0.12 between them.
             for (int k = 0; k < 3; ++k) cairo_rectangle(cr, -0.27, 0.5 - k * 0.4, 0.54, 0.28);
             cairo_fill(cr);
         }},
        {"battery_empty",
         [](cairo_t* cr) {
             Rounded(cr, -0.45, -0.65, 0.9, 1.5, 0.12);
             Stroke(cr, 0.14);
             cairo_rectangle(cr, -0.18, -0.85, 0.36, 0.18);
             cairo_fill(cr);
             Line(cr, -0.2, -0.25, 0.2, 0.25);
             Line(cr, 0.2, -0.25, -0.2, 0.25);
             Stroke(cr, 0.14);
         }},
        {"flask",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.2, -0.85);
             cairo_line_to(cr, -0.2, -0.2);
             cairo_line_to(cr, -0.7, 0.75);
             cairo_line_to(cr, 0.7, 0.75);
             cairo_line_to(cr, 0.2, -0.2);
             cairo_line_to(cr, 0.2, -0.85);
             // The path is left open, so the stroke draws no line across the mouth of the neck.
             Stroke(cr);
             // The liquid's corners lie within the width of the glass line (at y = 0.3 the wall is
             // at about -0.46, the liquid at -0.45), so the two join without a gap.
             cairo_move_to(cr, -0.45, 0.3);
             cairo_line_to(cr, -0.62, 0.68);
             cairo_line_to(cr, 0.62, 0.68);
             cairo_line_to(cr, 0.45, 0.3);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"barrel",
         [](cairo_t* cr) {
             Rounded(cr, -0.55, -0.8, 1.1, 1.6, 0.2);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 // The bands are wider than the barrel, 0.6 against 0.55 to each side, so the cuts
                 // go right through its edges.
                 cairo_rectangle(cr, -0.6, -0.35, 1.2, 0.1);
                 cairo_rectangle(cr, -0.6, 0.25, 1.2, 0.1);
             });
         }},
        {"fridge",
         [](cairo_t* cr) {
             Rounded(cr, -0.5, -0.9, 1.0, 1.8, 0.15);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 cairo_rectangle(cr, -0.5, -0.28, 1.0, 0.08);
                 cairo_rectangle(cr, 0.25, -0.75, 0.08, 0.35);
                 cairo_rectangle(cr, 0.25, -0.1, 0.08, 0.45);
             });
         }},
        {"fire", [](cairo_t* cr) {
             Flame(cr, 1.0);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 // Points are transformed as they are added, so the shifted flame stays in the
                 // path after the restore, ready for Cut to fill. The hole spans about -0.10 to
                 // 0.59 in y, which leaves a rim of about 0.1 under it.
                 cairo_save(cr);
                 cairo_translate(cr, 0, 0.3);
                 Flame(cr, 0.42);
                 cairo_restore(cr);
             });
         }},
        {"fire_out",
         [](cairo_t* cr) {
             Flame(cr, 1.0);
             Stroke(cr, 0.13);
             Line(cr, -0.8, 0.8, 0.8, -0.8);
             Stroke(cr);
         }},
        {"bolt",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0.2, -0.95);
             cairo_line_to(cr, -0.5, 0.1);
             cairo_line_to(cr, -0.02, 0.1);
             cairo_line_to(cr, -0.2, 0.95);
             cairo_line_to(cr, 0.5, -0.15);
             cairo_line_to(cr, 0.02, -0.15);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"log",
         [](cairo_t* cr) {
             // Only the first element names std::pair, and the braces after it take their type
             // from it, so it must stay spelled out. The lower centres are 0.76 apart and the
             // radii add up to 0.72, so the logs do not touch.
             for (auto [x, y] : {std::pair{-0.38, 0.4}, {0.38, 0.4}, {0.0, -0.28}}) {
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, x, y, 0.36, 0, 2 * M_PI);
             }
             cairo_fill(cr);
             Cut(cr, [cr] {
                 for (auto [x, y] : {std::pair{-0.38, 0.4}, {0.38, 0.4}, {0.0, -0.28}}) {
                     cairo_new_sub_path(cr);
                     cairo_arc(cr, x, y, 0.13, 0, 2 * M_PI);
                 }
             });
         }},
        {"heater",
         [](cairo_t* cr) {
             // The ribs start 0.34 apart and are 0.22 wide, which leaves gaps of 0.12; the last
             // one ends at 0.78, within the crossbars' 0.9.
             for (int k = 0; k < 5; ++k) Rounded(cr, -0.8 + k * 0.34, -0.6, 0.22, 1.2, 0.1);
             cairo_fill(cr);
             cairo_rectangle(cr, -0.9, 0.45, 1.8, 0.14);
             cairo_rectangle(cr, -0.9, -0.5, 1.8, 0.14);
             cairo_fill(cr);
         }},
        {"cross",
         [](cairo_t* cr) {
             cairo_rectangle(cr, -0.11, -0.9, 0.22, 1.7);
             cairo_rectangle(cr, -0.5, -0.5, 1.0, 0.22);
             // Both rectangles run the same way round, so under cairo's default winding rule the
             // place where they overlap stays filled.
             cairo_fill(cr);
             cairo_rectangle(cr, -0.7, 0.72, 1.4, 0.16);
             cairo_fill(cr);
         }},
        {"module1", [](cairo_t* cr) { Module(cr, 1); }},
        {"module2", [](cairo_t* cr) { Module(cr, 2); }},
        {"module3", [](cairo_t* cr) { Module(cr, 3); }},
        {"rocket",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, -0.95);
             cairo_curve_to(cr, 0.4, -0.6, 0.4, 0.0, 0.3, 0.45);
             cairo_line_to(cr, -0.3, 0.45);
             cairo_curve_to(cr, -0.4, 0.0, -0.4, -0.6, 0, -0.95);
             cairo_close_path(cr);
             cairo_fill(cr);
             cairo_move_to(cr, -0.3, 0.1);
             cairo_line_to(cr, -0.6, 0.6);
             cairo_line_to(cr, -0.3, 0.45);
             cairo_move_to(cr, 0.3, 0.1);
             cairo_line_to(cr, 0.6, 0.6);
             cairo_line_to(cr, 0.3, 0.45);
             // The fins are two open sub-paths; cairo_fill closes each with a straight line back
             // to its start.
             cairo_fill(cr);
             cairo_move_to(cr, -0.15, 0.55);
             cairo_line_to(cr, 0, 0.95);
             cairo_line_to(cr, 0.15, 0.55);
             cairo_fill(cr);
             Cut(cr, [cr] { cairo_arc(cr, 0, -0.3, 0.13, 0, 2 * M_PI); });
         }},
        {"capsule",
         [](cairo_t* cr) {
             Ellipse(cr, 0, 0, 0.5, 0.9);
             cairo_fill(cr);
             Cut(cr, [cr] { Ellipse(cr, 0, -0.3, 0.28, 0.3); });
         }},
        {"radio",
         [](cairo_t* cr) {
             Line(cr, 0, -0.1, -0.45, 0.9);
             Line(cr, 0, -0.1, 0.45, 0.9);
             Line(cr, -0.3, 0.55, 0.3, 0.55);
             Stroke(cr, 0.13);
             cairo_arc(cr, 0, -0.25, 0.13, 0, 2 * M_PI);
             cairo_fill(cr);
             for (double rr : {0.42, 0.72}) {
                 cairo_new_sub_path(cr);
                 // Cairo's angles grow clockwise on the screen, so negative ones lie above the
                 // centre. This wave spans -153 to -108 degrees, up and to the left, and the one
                 // below mirrors it from -72 to -27. The new sub-paths keep the stroke from
                 // linking the waves with lines.
                 cairo_arc(cr, 0, -0.25, rr, -M_PI * 0.85, -M_PI * 0.6);
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, 0, -0.25, rr, -M_PI * 0.4, -M_PI * 0.15);
             }
             Stroke(cr, 0.12);
         }},
        {"snowflake",
         [](cairo_t* cr) {
             for (int k = 0; k < 3; ++k) {
                 // Three lines through the centre, 60 degrees apart from the vertical on, make the
                 // six arms.
                 const double a = M_PI / 3 * k + M_PI / 2, c = std::cos(a), s = std::sin(a);
                 Line(cr, -0.9 * c, -0.9 * s, 0.9 * c, 0.9 * s);
                 for (int side : {-1, 1}) {
                     const double tx = side * 0.6 * c, ty = side * 0.6 * s;
                     for (double turn : {-0.6, 0.6}) {
                         // The direction of a twig: outwards along its arm, which is half a turn
                         // further for side -1, then bent by 0.66 radians (about 38 degrees) to
                         // either side. The twigs start at 0.6 and get to about 0.84 along the
                         // arm, short of its end at 0.9.
                         const double b = a + (side > 0 ? 0 : M_PI) + turn * 1.1;
                         Line(cr, tx, ty, tx + 0.3 * std::cos(b), ty + 0.3 * std::sin(b));
                     }
                 }
             }
             Stroke(cr, 0.12);
         }},
        {"thermometer",
         [](cairo_t* cr) {
             Rounded(cr, -0.18, -0.9, 0.36, 1.3, 0.18);
             Stroke(cr, 0.12);
             cairo_arc(cr, 0, 0.58, 0.32, 0, 2 * M_PI);
             cairo_fill(cr);
             // The column ends at 0.5, well inside the bulb, whose top is at 0.26, so the two run
             // into one shape.
             cairo_rectangle(cr, -0.07, 0.0, 0.14, 0.5);
             cairo_fill(cr);
             for (int k = 0; k < 3; ++k) cairo_rectangle(cr, 0.28, -0.7 + k * 0.3, 0.25, 0.08);
             cairo_fill(cr);
         }},
        {"person",
         [](cairo_t* cr) {
             cairo_arc(cr, 0, -0.5, 0.32, 0, 2 * M_PI);
             cairo_fill(cr);
             cairo_move_to(cr, -0.7, 0.9);
             // A curve does not reach its inner control points: with these at y = 0 the shoulders
             // rise only to 0.225, which keeps them clear of the head, whose lowest point is at
             // -0.18.
             cairo_curve_to(cr, -0.7, 0.0, 0.7, 0.0, 0.7, 0.9);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"skull",
         [](cairo_t* cr) {
             Ellipse(cr, 0, -0.15, 0.72, 0.65);
             cairo_rectangle(cr, -0.38, 0.3, 0.76, 0.5);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 Ellipse(cr, -0.3, -0.1, 0.18, 0.2);
                 Ellipse(cr, 0.3, -0.1, 0.18, 0.2);
                 // The gaps between the teeth run down to 0.8, the lower edge of the jaw, so they
                 // are open at the bottom.
                 cairo_rectangle(cr, -0.2, 0.55, 0.1, 0.25);
                 cairo_rectangle(cr, 0.1, 0.55, 0.1, 0.25);
             });
         }},
        {"heart",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, 0.85);
             // The control points at -1.2 and 1.2 lie outside the unit circle, but the curves
             // bulge only to about 0.69.
             cairo_curve_to(cr, -1.2, 0.0, -0.6, -1.0, 0, -0.4);
             cairo_curve_to(cr, 0.6, -1.0, 1.2, 0.0, 0, 0.85);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"hammer",
         [](cairo_t* cr) {
             cairo_save(cr);
             // The hammer is laid out upright and then turned 45 degrees anticlockwise, so the
             // head ends up at the upper left.
             cairo_rotate(cr, -M_PI / 4);
             cairo_rectangle(cr, -0.09, -0.35, 0.18, 1.25);
             Rounded(cr, -0.55, -0.8, 1.1, 0.42, 0.08);
             cairo_fill(cr);
             cairo_restore(cr);
         }},
        {"book",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, -0.55);
             cairo_curve_to(cr, -0.35, -0.8, -0.7, -0.75, -0.9, -0.6);
             cairo_line_to(cr, -0.9, 0.7);
             cairo_curve_to(cr, -0.7, 0.55, -0.35, 0.55, 0, 0.8);
             cairo_curve_to(cr, 0.35, 0.55, 0.7, 0.55, 0.9, 0.7);
             cairo_line_to(cr, 0.9, -0.6);
             cairo_curve_to(cr, 0.7, -0.75, 0.35, -0.8, 0, -0.55);
             cairo_close_path(cr);
             cairo_fill(cr);
             // The cut for the spine stops 0.05 short of the outline at both ends, so the two
             // pages stay joined.
             Cut(cr, [cr] { cairo_rectangle(cr, -0.04, -0.5, 0.08, 1.25); });
         }},
        {"moon",
         [](cairo_t* cr) {
             cairo_arc(cr, 0, 0, 0.8, 0, 2 * M_PI);
             cairo_fill(cr);
             // The cutting circle is 0.5 off the centre, up and to the right, and reaches past the
             // disc there, so the crescent is open on that side. At the lower left it is thickest,
             // 0.8 - (0.68 - 0.5) = 0.62.
             Cut(cr, [cr] { cairo_arc(cr, 0.4, -0.3, 0.68, 0, 2 * M_PI); });
         }},
        {"fork",
         [](cairo_t* cr) {
             Line(cr, -0.35, -0.85, -0.35, -0.2);
             Line(cr, -0.1, -0.85, -0.1, -0.2);
             Line(cr, -0.6, -0.85, -0.6, -0.2);
             Line(cr, -0.35, -0.2, -0.35, 0.9);
             Stroke(cr, 0.12);
             cairo_move_to(cr, -0.85, -0.25);
             cairo_curve_to(cr, -0.85, 0.0, 0.15, 0.0, 0.15, -0.25);
             Stroke(cr, 0.12);
             Ellipse(cr, 0.45, -0.4, 0.2, 0.48);
             cairo_fill(cr);
             Line(cr, 0.45, 0.0, 0.45, 0.9);
             Stroke(cr, 0.14);
         }},
        {"axe",
         [](cairo_t* cr) {
             Line(cr, -0.6, 0.85, 0.35, -0.7);
             Stroke(cr, 0.16);
             cairo_move_to(cr, 0.1, -0.85);
             cairo_curve_to(cr, 0.5, -0.85, 0.95, -0.5, 0.85, 0.05);
             cairo_line_to(cr, 0.3, -0.3);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"leaf",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.7, 0.7);
             cairo_curve_to(cr, -0.9, -0.3, -0.2, -0.9, 0.85, -0.85);
             cairo_curve_to(cr, 0.85, 0.2, 0.3, 0.9, -0.7, 0.7);
             cairo_close_path(cr);
             cairo_fill(cr);
             cairo_save(cr);
             // Cut always fills its path, so a vein drawn as a line has to set the operator itself
             // and stroke before the restore.
             cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
             Line(cr, -0.55, 0.55, 0.55, -0.55);
             Stroke(cr, 0.08);
             cairo_restore(cr);
         }},
        {"eye",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.95, 0);
             cairo_curve_to(cr, -0.4, -0.75, 0.4, -0.75, 0.95, 0);
             cairo_curve_to(cr, 0.4, 0.75, -0.4, 0.75, -0.95, 0);
             cairo_close_path(cr);
             cairo_fill(cr);
             Cut(cr, [cr] { cairo_arc(cr, 0, 0, 0.33, 0, 2 * M_PI); });
             // The pupil is drawn after the cut; drawn earlier, it would be erased with the hole
             // around it.
             cairo_arc(cr, 0, 0, 0.16, 0, 2 * M_PI);
             cairo_fill(cr);
         }},
        {"gear", [](cairo_t* cr) { Gear(cr); }},
        {"up",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, -0.9);
             cairo_line_to(cr, 0.75, -0.05);
             cairo_line_to(cr, 0.28, -0.05);
             cairo_line_to(cr, 0.28, 0.85);
             cairo_line_to(cr, -0.28, 0.85);
             cairo_line_to(cr, -0.28, -0.05);
             cairo_line_to(cr, -0.75, -0.05);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"wrench",
         [](cairo_t* cr) {
             cairo_save(cr);
             cairo_rotate(cr, M_PI / 4);
             cairo_rectangle(cr, -0.12, -0.35, 0.24, 1.2);
             cairo_arc(cr, 0, -0.55, 0.36, 0, 2 * M_PI);
             cairo_fill(cr);
             // Cut while the rotation still holds, so the slot tilts with the wrench. It starts at
             // -1.0, beyond the head's top at -0.91, which opens the jaw.
             Cut(cr, [cr] { cairo_rectangle(cr, -0.1, -1.0, 0.2, 0.5); });
             cairo_restore(cr);
         }},
        {"cloud",
         [](cairo_t* cr) {
             for (auto [x, y, rr] : {std::tuple{-0.45, 0.15, 0.38}, {0.05, -0.15, 0.5}, {0.5, 0.15, 0.36}}) {
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
             }
             // Fills in between the puffs and gives the cloud a flat base at 0.53, level with the
             // bottom of the left puff.
             cairo_rectangle(cr, -0.45, 0.1, 0.95, 0.43);
             cairo_fill(cr);
         }},
        {"sun",
         [](cairo_t* cr) {
             cairo_arc(cr, 0, 0, 0.42, 0, 2 * M_PI);
             cairo_fill(cr);
             for (int k = 0; k < 8; ++k) {
                 const double a = M_PI / 4 * k;
                 // Rays start at 0.6, and their round caps come in to 0.535, which leaves a clear
                 // ring around the disc of 0.42.
                 Line(cr, 0.6 * std::cos(a), 0.6 * std::sin(a), 0.9 * std::cos(a), 0.9 * std::sin(a));
             }
             Stroke(cr, 0.13);
         }},
        {"spade",
         [](cairo_t* cr) {
             Line(cr, 0, -0.9, 0, 0.1);
             Line(cr, -0.25, -0.9, 0.25, -0.9);
             Stroke(cr, 0.15);
             cairo_move_to(cr, -0.38, 0.05);
             cairo_line_to(cr, 0.38, 0.05);
             cairo_line_to(cr, 0.38, 0.5);
             cairo_curve_to(cr, 0.38, 0.8, 0, 0.95, 0, 0.95);
             cairo_curve_to(cr, 0, 0.95, -0.38, 0.8, -0.38, 0.5);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"ring",
         [](cairo_t* cr) {
             cairo_arc(cr, 0, 0, 0.8, 0, 2 * M_PI);
             Stroke(cr, 0.14);
             cairo_arc(cr, 0, 0, 0.25, 0, 2 * M_PI);
             cairo_fill(cr);
         }},
        {"warning",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0, -0.85);
             cairo_line_to(cr, 0.9, 0.75);
             cairo_line_to(cr, -0.9, 0.75);
             cairo_close_path(cr);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 cairo_rectangle(cr, -0.08, -0.35, 0.16, 0.6);
                 cairo_rectangle(cr, -0.08, 0.4, 0.16, 0.16);
             });
         }},
        {"x",
         [](cairo_t* cr) {
             Line(cr, -0.6, -0.6, 0.6, 0.6);
             Line(cr, 0.6, -0.6, -0.6, 0.6);
             Stroke(cr, 0.22);
         }},
        {"tick",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.65, 0.0);
             cairo_line_to(cr, -0.2, 0.5);
             cairo_line_to(cr, 0.7, -0.5);
             Stroke(cr, 0.22);
         }},
        {"back",
         [](cairo_t* cr) {
             cairo_move_to(cr, 0.6, 0.7);
             cairo_curve_to(cr, 0.6, -0.2, 0.2, -0.3, -0.4, -0.3);
             Stroke(cr, 0.2);
             // The arrowhead's base lies at x = -0.3 and the shaft ends at -0.4, so the head hides
             // the shaft's round end.
             cairo_move_to(cr, -0.85, -0.3);
             cairo_line_to(cr, -0.3, -0.75);
             cairo_line_to(cr, -0.3, 0.15);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"crown",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.8, 0.6);
             cairo_line_to(cr, -0.85, -0.5);
             cairo_line_to(cr, -0.4, -0.05);
             cairo_line_to(cr, 0, -0.7);
             cairo_line_to(cr, 0.4, -0.05);
             cairo_line_to(cr, 0.85, -0.5);
             cairo_line_to(cr, 0.8, 0.6);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"fan",
         [](cairo_t* cr) {
             for (int k = 0; k < 3; ++k) {
                 cairo_save(cr);
                 // Every blade is the same shape turned by a further 120 degrees; the save and
                 // restore keep the turns from adding up.
                 cairo_rotate(cr, 2 * M_PI * k / 3);
                 cairo_move_to(cr, 0, 0);
                 cairo_curve_to(cr, 0.35, -0.2, 0.75, -0.5, 0.9, -0.1);
                 cairo_curve_to(cr, 0.7, 0.15, 0.3, 0.15, 0, 0);
                 cairo_close_path(cr);
                 cairo_fill(cr);
                 cairo_restore(cr);
             }
             // The hub goes over the centre, where the three blades meet in sharp points.
             cairo_arc(cr, 0, 0, 0.2, 0, 2 * M_PI);
             cairo_fill(cr);
         }},
        {"mouse",
         [](cairo_t* cr) {
             Rounded(cr, -0.5, -0.85, 1.0, 1.7, 0.5);
             Stroke(cr, 0.12);
             Line(cr, 0, -0.85, 0, -0.2);
             Line(cr, -0.5, -0.2, 0.5, -0.2);
             Stroke(cr, 0.1);
             Rounded(cr, -0.07, -0.65, 0.14, 0.3, 0.07);
             cairo_fill(cr);
         }},
        {"pad",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.6, -0.45);
             cairo_line_to(cr, 0.6, -0.45);
             cairo_curve_to(cr, 0.95, -0.45, 1.05, 0.55, 0.75, 0.6);
             cairo_curve_to(cr, 0.5, 0.65, 0.4, 0.2, 0.2, 0.2);
             cairo_line_to(cr, -0.2, 0.2);
             cairo_curve_to(cr, -0.4, 0.2, -0.5, 0.65, -0.75, 0.6);
             cairo_curve_to(cr, -1.05, 0.55, -0.95, -0.45, -0.6, -0.45);
             cairo_close_path(cr);
             cairo_fill(cr);
             Cut(cr, [cr] {
                 cairo_rectangle(cr, -0.62, -0.2, 0.34, 0.1);
                 // Both bars of the direction cross are centred on (-0.45, -0.15).
                 cairo_rectangle(cr, -0.5, -0.32, 0.1, 0.34);
                 cairo_arc(cr, 0.45, -0.22, 0.08, 0, 2 * M_PI);
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, 0.6, -0.07, 0.08, 0, 2 * M_PI);
             });
         }},
        {"dot", [](cairo_t* cr) {
             cairo_arc(cr, 0, 0, 0.45, 0, 2 * M_PI);
             cairo_fill(cr);
         }},
    };
    return glyphs;
}

} // namespace

// "none" stands for a frame without a pictogram.
bool Known(const std::string& name) { return name == "none" || Glyphs().count(name) > 0; }

// Draws the named glyph around (cx, cy) with radius r in the caller's current source. Returns
// false and draws nothing for a name without a painter, which includes "none", although Known
// accepts that one. So false does not by itself mean a bad name.
bool Draw(cairo_t* cr, const std::string& name, double cx, double cy, double r)
{
    const auto it = Glyphs().find(name);
    if (it == Glyphs().end()) return false;
    // Drawn in a group of its own, so that the holes a glyph cuts do not go
    // through what lies under it.
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_translate(cr, cx, cy);
    // Scales line widths along with the shapes. r must not be zero: cairo refuses such a scale and
    // the context stays in an error state from then on.
    cairo_scale(cr, r, r);
    // The current path is not part of what cairo_save keeps, so a path the caller had begun is
    // lost here; otherwise the glyph's first fill would take it in.
    cairo_new_path(cr);
    it->second(cr);
    cairo_new_path(cr);
    // Popping the group also undoes the translate and scale, so the paint below works in the
    // caller's coordinates. It replaces the source too, and the final restore gives the caller's
    // colour back.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

} // namespace pack::art_glyphs

/*
 * Paints the crew and the other speakers, and the backdrop and page mask of the line-up.
 * Art_PaintCrew picks a painter from the sprite's style; the painter takes subject and pose from
 * the frame number or the sprite's art values. For a crew member it fetches a CrewLook, turns it
 * into a Person of ready colours and hands that to the body painters. No state is kept between
 * calls: pictures build up on the cairo context from back to front, so the order of calls decides
 * what covers what. A look that cannot be had is reported through problem, not through the return
 * value.
 */
#include "pack/Art_Crew.h"

#include <cstring>
#include <vector>

#include "pack/ArtKit.h"
#include "pack/CrewLooks.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace crew_art {

using namespace art_kit;

using namespace palette;

// The colours and hair style the body painters work from, already parsed, so that they need not
// know the look's keys or whether the suit is worn.
struct Person {
    Rgb skin, hair, cloth, clothLine, trousers, patch, glove, boots;
    std::string hairStyle;
};

// Resolves a look into a Person. With suit set, the cloth comes from the suit colour and the
// trousers and seams are shades of it; otherwise shirt and trousers have keys of their own.
Person PersonOf(const CrewLook& look, bool suit)
{
    // A missing key and a malformed colour end the same way: the fallback text is parsed as the
    // value in the first case and handed to Hex as its fallback in the second.
    auto get = [&look](const char* key, const char* fallback) {
        auto it = look.find(key);
        return Hex(it == look.end() ? fallback : it->second, Hex(fallback));
    };
    Person p;
    p.skin = get("skin", "#d9a882");
    p.hair = get("hair", "#3b2a1e");
    p.cloth = suit ? get("suit", "#b85a2a") : get("shirt1", "#5c6e7c");
    // One suit colour yields the set: seams at 62 percent of its brightness, trousers at 85, so a
    // look needs no further suit keys.
    p.clothLine = suit ? Shade(p.cloth, 0.62) : get("shirt1_line", "#404d56");
    p.trousers = suit ? Shade(p.cloth, 0.85) : get("trousers1", "#2a3440");
    p.patch = get("patch", "#ffa040");
    p.glove = get("glove", "#653117");
    p.boots = get("boots", "#2a3440");
    auto it = look.find("hair_style");
    p.hairStyle = it == look.end() ? "short" : it->second;
    return p;
}

// Fills the current path lit from the upper left, then outlines it.
void FillLit(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double line)
{
    // The two points set the direction of the light and need not match the path's bounds. Callers
    // that pass equal x values get a purely vertical shading.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb light = Mix(c, {1, 1, 1}, 0.16), dark = Shade(c, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    // The path has to survive the fill because the outline below strokes it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (line > 0) {
        Set(cr, Shade(c, 0.5));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else {
        // With no outline the kept path must be dropped by hand, or the next shape would be added
        // to it and filled with it.
        cairo_new_path(cr);
    }
}

// The hair over the crown down to the hairline, clipped to the head grown a
// little; sideburns reach lower at the sides.
void HairCap(cairo_t* cr, const Person& p, double cx, double cy, double rx, double ry, double fx, double grow,
             double hairline, double sides)
{
    cairo_save(cr);
    // The centre moves up by as much as the radius grows, so the chin stays put and the extra
    // height goes to the crown. With grow 1.06 the ellipse still ends at cy + ry but starts 1.12
    // ry above cy.
    Ellipse(cr, cx, cy - ry * (grow - 1), rx * grow, ry * grow);
    cairo_clip(cr);
    // The outline runs far outside the head on purpose; the clip gives the outer edge, and only
    // the lower edge drawn here shows as the hairline.
    cairo_move_to(cr, cx - rx * 1.5, cy - ry * 1.5);
    cairo_line_to(cr, cx + rx * 1.5, cy - ry * 1.5);
    cairo_line_to(cr, cx + rx * 1.5, cy + ry * sides);
    // The hairline peaks at fx, the middle of the turned face, and falls to the sideburns on both
    // sides. Values are in units of ry from the head's centre and negative is up: hairline -0.42
    // puts the peak at -0.47 ry, and sides 0.05 ends the sideburns just below the centre.
    cairo_curve_to(cr, cx + rx * 0.9, cy + ry * sides, fx + rx * 0.5, cy + ry * hairline, fx, cy + ry * (hairline - 0.05));
    cairo_curve_to(cr, fx - rx * 0.5, cy + ry * hairline, cx - rx * 0.9, cy + ry * sides, cx - rx * 1.5, cy + ry * sides);
    cairo_close_path(cr);
    FillLit(cr, cx - rx, cy - ry, cx + rx, cy, p.hair, 0);
    // A few strands catch the light.
    Set(cr, Mix(p.hair, {1, 1, 1}, 0.22), 0.6);
    cairo_set_line_width(cr, std::max(1.0, rx * 0.03));
    // Five strands fan out from the crown and stop a little above the hairline's peak. The clip is
    // still active, so they cannot stick out of the hair.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, fx + k * rx * 0.18, cy - ry * 1.02);
        cairo_curve_to(cr, fx + k * rx * 0.24, cy - ry * 0.8, fx + k * rx * 0.3, cy - ry * 0.6, fx + k * rx * 0.34,
                       cy + ry * (hairline - 0.1));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A head facing the viewer, turned by turn (-1 left to 1 right).
void Head(cairo_t* cr, const Person& p, double cx, double cy, double rx, double ry, double turn, bool eyesClosed = false)
{
    // Turning is faked by sliding the features over a head that stays in place: at turn 0.18 the
    // middle of the face moves by about 0.06 rx. Eyes, cheeks, nose, mouth and hairline are placed
    // from fx, while ears and outline use cx.
    const double fx = cx + turn * rx * 0.32;
    const double line = std::max(1.0, rx * 0.045);
    // Painted before the ears and the face, which cover its middle and leave hair showing around
    // them.
    if (p.hairStyle == "long") {  // the hair falling behind the shoulders
        Rounded(cr, cx - rx * 1.12, cy - ry * 0.7, rx * 2.24, ry * 2.0, rx * 0.6);
        FillLit(cr, cx - rx, cy - ry, cx + rx, cy + ry, Shade(p.hair, 0.85), line);
    }
    if (p.hairStyle == "bun") {
        // The bun sits on top of the crown, and the hair cap painted at the end of this function
        // covers its lower part.
        Ellipse(cr, cx + turn * rx * 0.2, cy - ry * 1.02, rx * 0.42, ry * 0.3);
        FillLit(cr, cx - rx * 0.4, cy - ry * 1.3, cx + rx * 0.4, cy - ry * 0.7, p.hair, line);
    }
    // Ears: the one on the far side hides as the head turns.
    for (int side = -1; side <= 1; side += 2) {
        // With turn 0.55 the left ear gives -0.55 and is skipped while the right one gives 0.55
        // and stays. At the portraits' 0.18 both are drawn.
        if (turn * side < -0.3) continue;
        Ellipse(cr, cx + side * rx * (0.97 - 0.1 * std::abs(turn)) + turn * rx * 0.08, cy + ry * 0.08, rx * 0.16, ry * 0.2);
        FillLit(cr, cx - rx, cy, cx + rx, cy + ry * 0.3, Shade(p.skin, 0.92), line);
    }
    // The face, lit from the upper left.
    Ellipse(cr, cx, cy, rx, ry);
    // The light's inner circle lies up and to the left of the centre. The outer circle reaches
    // past the head, to 1.1 ry, so the darkest shade is not reached at the chin.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.35, rx * 0.1, cx, cy, ry * 1.1);
    const Rgb light = Mix(p.skin, {1, 1, 1}, 0.14), dark = Shade(p.skin, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, p.skin.r, p.skin.g, p.skin.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Set(cr, Shade(p.skin, 0.5));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // Cheeks.
    for (int side = -1; side <= 1; side += 2)
        Glow(cr, fx + side * rx * 0.48, cy + ry * 0.32, rx * 0.22, Mix(p.skin, kRed, 0.35), 0.35);
    // Eyes and brows.
    const double spread = rx * 0.38 * (1 - 0.25 * std::abs(turn));
    // The eyes move together as the head turns: at turn 0.55 their distance from fx falls from
    // 0.38 rx to about 0.33 rx.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = fx + side * spread, ey = cy + ry * 0.04;
        if (eyesClosed) {
            Set(cr, Shade(p.skin, 0.4));
            cairo_set_line_width(cr, line * 1.2);
            // The closed lid is one line that sags in the middle, since y grows downwards.
            cairo_move_to(cr, ex - rx * 0.14, ey);
            cairo_curve_to(cr, ex - rx * 0.05, ey + ry * 0.05, ex + rx * 0.05, ey + ry * 0.05, ex + rx * 0.14, ey);
            cairo_stroke(cr);
        } else {
            // The order matters here: white, iris, highlight and then the upper lid, whose line
            // covers the top edge of the white.
            Ellipse(cr, ex, ey, rx * 0.16, ry * 0.075);
            Set(cr, {0.96, 0.95, 0.92});
            cairo_fill(cr);
            // The iris slides further in the direction of the turn, so the gaze leads the head.
            // Its radius of 0.066 ry stays under the white's half height of 0.075 ry.
            cairo_arc(cr, ex + turn * rx * 0.05, ey, ry * 0.066, 0, 2 * M_PI);
            Set(cr, Hex("#2a2420"));
            cairo_fill(cr);
            cairo_arc(cr, ex + turn * rx * 0.05 - ry * 0.02, ey - ry * 0.02, ry * 0.018, 0, 2 * M_PI);
            Set(cr, {1, 1, 1}, 0.9);
            cairo_fill(cr);
            Set(cr, Shade(p.skin, 0.45));
            cairo_set_line_width(cr, line);
            cairo_move_to(cr, ex - rx * 0.17, ey - ry * 0.01);
            cairo_curve_to(cr, ex - rx * 0.08, ey - ry * 0.09, ex + rx * 0.08, ey - ry * 0.09, ex + rx * 0.17, ey - ry * 0.01);
            cairo_stroke(cr);
        }
        Set(cr, Shade(p.hair, 0.9));
        cairo_set_line_width(cr, line * 2.2);
        // Brows are measured from cy and drawn for open and closed eyes alike. They take the
        // hair's colour, slightly darkened.
        cairo_move_to(cr, ex - rx * 0.18, cy - ry * 0.14 + side * 0.0);
        cairo_curve_to(cr, ex - rx * 0.06, cy - ry * 0.2, ex + rx * 0.08, cy - ry * 0.2, ex + rx * 0.2, cy - ry * 0.13);
        cairo_stroke(cr);
    }
    // Nose and mouth.
    Set(cr, Shade(p.skin, 0.6));
    // A single stroke suggests the nose; its bulge shifts with turn, so it leans to the side the
    // head faces.
    cairo_set_line_width(cr, line * 1.1);
    cairo_move_to(cr, fx + turn * rx * 0.04, cy + ry * 0.08);
    cairo_curve_to(cr, fx + rx * (0.02 + turn * 0.12), cy + ry * 0.25, fx + rx * (0.1 + turn * 0.1), cy + ry * 0.34,
                   fx + rx * 0.02, cy + ry * 0.37);
    cairo_stroke(cr);
    Set(cr, Mix(Shade(p.skin, 0.55), kRed, 0.3));
    cairo_set_line_width(cr, line * 1.4);
    cairo_move_to(cr, fx - rx * 0.2, cy + ry * 0.56);
    cairo_curve_to(cr, fx - rx * 0.08, cy + ry * 0.6, fx + rx * 0.08, cy + ry * 0.6, fx + rx * 0.2, cy + ry * 0.55);
    cairo_stroke(cr);
    // Hair over the crown.
    if (p.hairStyle == "crop") HairCap(cr, p, cx, cy, rx, ry, fx, 1.03, -0.55, -0.2);
    else if (p.hairStyle == "long") HairCap(cr, p, cx, cy, rx, ry, fx, 1.08, -0.38, 0.45);
    else HairCap(cr, p, cx, cy, rx, ry, fx, 1.06, -0.42, 0.05);
}

// Shoulders and chest from top down to bottom, centred on cx.
void Shoulders(cairo_t* cr, const Person& p, double cx, double top, double w, double bottom, bool suit)
{
    // Measures from here on are fractions of w, vertical ones too, so the shoulders keep their
    // shape whatever height is left down to bottom.
    const double line = std::max(1.0, w * 0.012);
    cairo_move_to(cr, cx - w / 2, bottom);
    cairo_line_to(cr, cx - w / 2, top + w * 0.2);
    cairo_curve_to(cr, cx - w / 2, top + w * 0.05, cx - w * 0.3, top, cx - w * 0.14, top);
    cairo_line_to(cr, cx + w * 0.14, top);
    cairo_curve_to(cr, cx + w * 0.3, top, cx + w / 2, top + w * 0.05, cx + w / 2, top + w * 0.2);
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
    FillLit(cr, cx - w / 2, top, cx + w / 2, bottom, p.cloth, line);
    Set(cr, p.clothLine);
    cairo_set_line_width(cr, line * 2);
    if (suit) {  // a padded collar and a zip
        Rounded(cr, cx - w * 0.17, top - w * 0.03, w * 0.34, w * 0.1, w * 0.05);
        FillLit(cr, cx - w * 0.17, top, cx + w * 0.17, top + w * 0.1, Shade(p.cloth, 0.8), line);
        // Colour and width are set a second time because FillLit, used for the collar, leaves its
        // own outline colour and width behind.
        Set(cr, p.clothLine);
        cairo_set_line_width(cr, line * 2);
        cairo_move_to(cr, cx, top + w * 0.07);
        cairo_line_to(cr, cx, bottom);
        cairo_stroke(cr);
    } else {  // an open collar
        cairo_move_to(cr, cx - w * 0.14, top);
        cairo_line_to(cr, cx, top + w * 0.16);
        cairo_line_to(cr, cx + w * 0.14, top);
        cairo_stroke(cr);
    }
    // The patch comes last so that it lies on top of the cloth, on the left side of the picture.
    Rounded(cr, cx - w * 0.34, top + w * 0.2, w * 0.13, w * 0.09, w * 0.02);
    Set(cr, p.patch);
    cairo_fill(cr);
}

// The neck has no outline, because its upper end goes under the jaw and its lower end under the
// clothes; both are painted after it.
void Neck(cairo_t* cr, const Person& p, double cx, double top, double w, double bottom)
{
    cairo_rectangle(cr, cx - w / 2, top, w, bottom - top);
    FillLit(cr, cx - w / 2, top, cx + w / 2, bottom, Shade(p.skin, 0.85), 0);
}

// Head and shoulders in a frame of size w × h.
void Bust(cairo_t* cr, const Person& p, double w, double h, double turn, bool suit)
{
    // Widths follow w and heights follow h, so the head takes on the frame's proportions. The head
    // ends at 0.67 h, while the neck runs from about 0.57 h to 0.86 h: the head covers its top and
    // the shoulders, which start at 0.8 h, cover its foot. They end at h + 2 to keep their bottom
    // outline out of the frame.
    const double cx = w / 2, rx = w * 0.235, ry = h * 0.24, cy = h * 0.43;
    Neck(cr, p, cx + turn * rx * 0.1, cy + ry * 0.6, rx * 0.75, h * 0.86);
    Shoulders(cr, p, cx, h * 0.8, w * 0.92, h + 2, suit);
    Head(cr, p, cx, cy, rx, ry, turn);
}

// A standing member in the snow suit, feet at the bottom of a w × h frame.
void Figure(cairo_t* cr, const Person& p, double w, double h, double turn)
{
    // The numbers below are laid out for a figure 1024 units tall and s converts them to pixels:
    // in a frame 512 high the boots, ending at 1020, end at row 510.
    const double cx = w / 2, s = h / 1024.0;
    cairo_save(cr);
    cairo_translate(cr, cx, 0);
    // A turned body looks narrower. Scaling between the two translations squeezes it around cx
    // instead of the left border: turn 0.55 leaves about 91 percent of the width.
    cairo_scale(cr, 1 - 0.16 * std::abs(turn), 1);
    cairo_translate(cr, -cx, 0);
    const double line = 4 * s;
    // Legs and boots.
    for (int side = -1; side <= 1; side += 2) {
        const double lx = cx + side * 50 * s;
        // Each leg reaches down to 970 and the boot starts at 930, so the boot painted later hides
        // the trouser's end.
        Rounded(cr, lx - 40 * s, 530 * s, 80 * s, 440 * s, 30 * s);
        FillLit(cr, lx - 40 * s, 530 * s, lx + 40 * s, 970 * s, p.trousers, line);
        Set(cr, Shade(p.trousers, 0.7));
        Rounded(cr, lx - 36 * s, 760 * s, 72 * s, 46 * s, 14 * s);  // knee pad
        cairo_fill(cr);
        Rounded(cr, lx - 48 * s, 930 * s, 96 * s, 90 * s, 22 * s);
        FillLit(cr, lx - 48 * s, 930 * s, lx + 48 * s, 1020 * s, p.boots, line);
    }
    // Arms behind the torso's edges, gloves at their ends.
    for (int side = -1; side <= 1; side += 2) {
        const double ax = cx + side * 138 * s;
        cairo_save(cr);
        // The origin moves to the shoulder so that the arm swings around it. The opposite sign for
        // each side spreads both arms outwards; a glove 350 units down ends about 28 units further
        // out than its shoulder.
        cairo_translate(cr, ax, 270 * s);
        cairo_rotate(cr, -side * 0.08);
        Rounded(cr, -32 * s, 0, 64 * s, 330 * s, 30 * s);
        FillLit(cr, -32 * s, 0, 32 * s, 330 * s, Shade(p.cloth, 0.92), line);
        Ellipse(cr, 0, 350 * s, 34 * s, 42 * s);
        FillLit(cr, -34 * s, 310 * s, 34 * s, 390 * s, p.glove, line);
        cairo_restore(cr);
    }
    // Torso: wide at the shoulders, narrower at the hips.
    cairo_move_to(cr, cx - 100 * s, 590 * s);
    // The torso is painted over the arms: their inner edges start 106 units from the middle, and
    // the torso reaches 128 at chest height, so no gap shows at the armpits.
    cairo_line_to(cr, cx - 128 * s, 330 * s);
    cairo_curve_to(cr, cx - 140 * s, 270 * s, cx - 120 * s, 245 * s, cx - 60 * s, 240 * s);
    cairo_line_to(cr, cx + 60 * s, 240 * s);
    cairo_curve_to(cr, cx + 120 * s, 245 * s, cx + 140 * s, 270 * s, cx + 128 * s, 330 * s);
    cairo_line_to(cr, cx + 100 * s, 590 * s);
    cairo_close_path(cr);
    FillLit(cr, cx - 130 * s, 240 * s, cx + 130 * s, 590 * s, p.cloth, line);
    // Belt, zip, chest patch, reflective band.
    cairo_rectangle(cr, cx - 104 * s, 548 * s, 208 * s, 26 * s);
    Set(cr, Hex("#2a2420"));
    cairo_fill(cr);
    Set(cr, p.clothLine);
    cairo_set_line_width(cr, line * 1.5);
    // The zip ends at 548, where the belt begins, because the belt is already painted and would be
    // crossed otherwise.
    cairo_move_to(cr, cx, 260 * s);
    cairo_line_to(cr, cx, 548 * s);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 122 * s, 420 * s, 244 * s, 14 * s);
    // Partly transparent, so the zip still shows through the reflective band.
    Set(cr, kSnow, 0.55);
    cairo_fill(cr);
    Rounded(cr, cx - 92 * s, 300 * s, 48 * s, 34 * s, 6 * s);
    Set(cr, p.patch);
    cairo_fill(cr);
    // Collar, neck and head.
    Neck(cr, p, cx + turn * 6 * s, 190 * s, 44 * s, 250 * s);
    // The collar spans 222 to 262 and hides the neck's lower end at 250.
    Rounded(cr, cx - 70 * s, 222 * s, 140 * s, 40 * s, 20 * s);
    FillLit(cr, cx - 70 * s, 222 * s, cx + 70 * s, 262 * s, Shade(p.cloth, 0.82), line);
    cairo_restore(cr);
    // The head comes after the restore, free of the body's squeeze, because Head does its own
    // turning. It spans 60 to 220, so it covers the top of the neck at 190 and ends just above the
    // collar.
    Head(cr, p, cx + turn * 8 * s, 140 * s, 64 * s, 80 * s, turn);
}

// A card of the panels' ground with a soft light behind the speaker.
void Card(cairo_t* cr, double w, double h, Rgb light)
{
    // The card is traced twice because FillVertical uses up the path; the second trace becomes the
    // clip that keeps the glow inside the rounded corners.
    Rounded(cr, 1, 1, w - 2, h - 2, 10);
    FillVertical(cr, 0, h, kSteel, kPanel);
    cairo_save(cr);
    Rounded(cr, 1, 1, w - 2, h - 2, 10);
    cairo_clip(cr);
    Glow(cr, w * 0.5, h * 0.38, w * 0.6, light, 0.35);
    cairo_restore(cr);
}

// Called after the subject so that the rim lies over its cut edges. The path is inset by 1 and the
// line is 2 wide, so the stroke covers pixels 0 to 2 and is not cut by the frame.
void CardEdge(cairo_t* cr, double w, double h)
{
    Rounded(cr, 1, 1, w - 2, h - 2, 10);
    Set(cr, kSteelLight);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The monolith's stone with its red eye open.
void Monolith(cairo_t* cr, double w, double h, double open)
{
    // The foot lies 2 pixels below the frame, so the stone appears to go on beneath it.
    cairo_move_to(cr, w * 0.32, h + 2);
    cairo_line_to(cr, w * 0.36, h * 0.12);
    cairo_line_to(cr, w * 0.5, h * 0.04);
    cairo_line_to(cr, w * 0.66, h * 0.14);
    cairo_line_to(cr, w * 0.7, h + 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(w * 0.3, 0, w * 0.7, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.19, 0.23);
    cairo_pattern_add_color_stop_rgb(g, 0.45, kStone.r, kStone.g, kStone.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.03, 0.04);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Set(cr, Hex("#4a4452"), 0.8);  // the lit edge
    cairo_set_line_width(cr, std::max(1.0, w * 0.01));
    cairo_move_to(cr, w * 0.32, h);
    cairo_line_to(cr, w * 0.36, h * 0.12);
    cairo_line_to(cr, w * 0.5, h * 0.04);
    cairo_stroke(cr);
    // The argument open scales the lids and the glow. At 1 the glow's radius is 0.42 w; at 0 it is
    // still 0.12 w, so a shut eye keeps a faint light.
    const double ex = w * 0.51, ey = h * 0.42, ew = w * 0.1, eh = h * 0.06 * open;
    Glow(cr, ex, ey, w * 0.3 * (0.4 + open), kRed, 0.55);
    // Below this the eye's shape would be too flat to show when filled, so a slightly sagging line
    // stands for the closed lid.
    if (open > 0.02) {
        cairo_move_to(cr, ex - ew, ey);
        cairo_curve_to(cr, ex - ew * 0.4, ey - eh, ex + ew * 0.4, ey - eh, ex + ew, ey);
        cairo_curve_to(cr, ex + ew * 0.4, ey + eh, ex - ew * 0.4, ey + eh, ex - ew, ey);
        cairo_close_path(cr);
        Set(cr, kRed);
        cairo_fill(cr);
        Ellipse(cr, ex, ey, ew * 0.25, eh * 0.8);
        Set(cr, Hex("#ffd0c0"));
        cairo_fill(cr);
    } else {
        Set(cr, kRed);
        cairo_set_line_width(cr, std::max(1.0, h * 0.008));
        cairo_move_to(cr, ex - ew, ey);
        cairo_curve_to(cr, ex - ew * 0.4, ey + h * 0.01, ex + ew * 0.4, ey + h * 0.01, ex + ew, ey);
        cairo_stroke(cr);
    }
}

// The base's radio set, its dial lit.
void Radio(cairo_t* cr, double w, double h)
{
    Set(cr, kSteelLight);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, w * 0.7, h * 0.36);
    cairo_line_to(cr, w * 0.84, h * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.84, h * 0.08, 4, 0, 2 * M_PI);
    Set(cr, kWarm);
    cairo_fill(cr);
    // The case follows the antenna so that its outline covers the antenna's foot.
    Rounded(cr, w * 0.12, h * 0.36, w * 0.76, h * 0.46, 10);
    FillLit(cr, w * 0.12, h * 0.36, w * 0.88, h * 0.82, Hex("#4a5a68"), 2.5);
    // Speaker grille.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            cairo_arc(cr, w * 0.24 + col * w * 0.06, h * 0.47 + row * h * 0.072, w * 0.018, 0, 2 * M_PI);
            Set(cr, kNear, 0.8);
            cairo_fill(cr);
        }
    // The dial.
    Rounded(cr, w * 0.52, h * 0.44, w * 0.3, h * 0.14, 4);
    Set(cr, Hex("#ffb35c"));
    cairo_fill(cr);
    // The glow lies over the dial's face but under the needle, which therefore stays dark.
    Glow(cr, w * 0.67, h * 0.51, w * 0.3, kWarm, 0.4);
    Set(cr, kNear);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, w * 0.62, h * 0.45);
    cairo_line_to(cr, w * 0.64, h * 0.57);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
        cairo_arc(cr, w * (0.58 + k * 0.16), h * 0.7, w * 0.045, 0, 2 * M_PI);
        // Equal x values make the shading vertical, so both knobs share the same light whatever
        // their position.
        FillLit(cr, 0, h * 0.65, 0, h * 0.75, kSteelDark, 1.5);
    }
    // Waves from the antenna.
    Set(cr, kWarm, 0.7);
    cairo_set_line_width(cr, 2);
    for (int k = 1; k <= 3; ++k) {
        // Angles run clockwise from the right, so 0.55 to 1.1 pi opens the arcs to the lower left,
        // into the picture, as the antenna stands near the right border.
        cairo_arc(cr, w * 0.84, h * 0.08, k * w * 0.06, M_PI * 0.55, M_PI * 1.1);
        cairo_stroke(cr);
    }
}

// The base's terminal, whose screen shows the guide's simple face.
void Terminal(cairo_t* cr, double w, double h)
{
    Rounded(cr, w * 0.12, h * 0.16, w * 0.76, h * 0.56, 10);
    FillLit(cr, w * 0.12, h * 0.16, w * 0.88, h * 0.72, kSteel, 2.5);
    Rounded(cr, w * 0.19, h * 0.22, w * 0.62, h * 0.42, 8);
    Set(cr, Hex("#0c2a38"));
    cairo_fill(cr);
    Glow(cr, w * 0.5, h * 0.43, w * 0.38, kGlitch, 0.45);
    Set(cr, kGlitch);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, w * 0.4, h * 0.38, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.6, h * 0.38, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    // The arc passes through the bottom of its circle, half pi, which makes it a smile.
    cairo_arc(cr, w * 0.5, h * 0.44, w * 0.11, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
    Set(cr, kNear, 0.25);
    // Scan lines, one every 4 pixels, are gathered in one path and filled together. They come
    // after the face so that they darken it as well.
    for (double y = h * 0.22; y < h * 0.64; y += 4) {
        cairo_rectangle(cr, w * 0.19, y, w * 0.62, 1.5);
    }
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.44, h * 0.72, w * 0.12, h * 0.08);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    Rounded(cr, w * 0.28, h * 0.8, w * 0.44, h * 0.06, 4);
    FillLit(cr, 0, h * 0.8, 0, h * 0.86, kSteelLight, 1.5);
}

// Tears the picture into bands shifted sideways and tints it glitch blue.
void Glitch(cairo_t* cr, uint32_t seed)
{
    // Needs a context whose target is an image surface with 4 bytes per pixel, since the pixels
    // are moved directly. That bypasses cairo's clip and transformation: the whole surface is
    // torn. The flush must come before the data is read, and marking it dirty before cairo paints
    // again.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    // A line is put together here first, because shifting it in place would overwrite pixels still
    // to be read.
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    uint32_t n = 0;
    for (int y = 0; y < h;) {
        // Bands are 2 to 10 rows high and shift by -8 to 7 pixels. Two noise values go into each
        // band, and n moves on with every use so that they differ.
        const int band = 2 + int(Noise(n++, seed) * 9);
        const int shift = int((Noise(n++, seed) - 0.5) * 16);
        for (int yy = y; yy < std::min(h, y + band); ++yy) {
            unsigned char* line = data + size_t(yy) * size_t(stride);
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x) {
                // With shift 5, pixel 20 is taken from 15 and pixels 0 to 4 have no source: they
                // stay clear, and what moves past the border is lost.
                const int from = x - shift;
                if (from >= 0 && from < w) std::memcpy(&row[size_t(x) * 4], line + size_t(from) * 4, 4);
            }
            std::memcpy(line, row.data(), size_t(w) * 4);
        }
        y += band;
    }
    cairo_surface_mark_dirty(target);
    cairo_save(cr);
    // Atop paints only where the picture already has cover, so the tint and the bright lines leave
    // the clear surroundings clear.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    Set(cr, kGlitch, 0.38);
    cairo_paint(cr);
    for (int k = 0; k < 5; ++k) {
        // The offsets 100 and 200 take position and thickness from different noise values. The
        // lines are 1 to 3 pixels thick.
        cairo_rectangle(cr, 0, Noise(100 + k, seed) * h, w, 1 + Noise(200 + k, seed) * 2);
        Set(cr, Mix(kGlitch, {1, 1, 1}, 0.5), 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Finds the look for an id in the source that the sprite's "looks" value names. On failure the
// sprite's name is put before the error, so that the message tells which picture it concerns, and
// the painters stop before drawing.
bool Look(const SpriteEntry& s, int id, const CrewLook*& look, std::string& problem)
{
    std::string error;
    if (CrewLooks_Get(s.art.Text("looks"), id, look, error)) return true;
    problem = s.name + ": " + error;
    return false;
}

// spr_portrait: frame = the speaker (1-8 the crew, 9 the monolith, 10 the
// radio, 11 the guide of the tutorial; 0 nobody).
void Portrait(cairo_t* cr, const SpriteEntry& s, int frame, std::string& problem)
{
    const double w = s.width, h = s.height;
    if (frame >= 1 && frame <= 8) {
        const CrewLook* look = nullptr;
        if (!Look(s, frame, look, problem)) return;
        const Person p = PersonOf(*look, false);
        Card(cr, w, h, kWarm);
        // The clip keeps the shoulders, which run past the frame's bottom, inside the card's
        // rounded corners. It has to be lifted again before CardEdge strokes the rim.
        cairo_save(cr);
        Rounded(cr, 1, 1, w - 2, h - 2, 10);
        cairo_clip(cr);
        // Odd members look to the right and even ones to the left.
        Bust(cr, p, w, h, frame % 2 ? 0.18 : -0.18, false);
        cairo_restore(cr);
    } else if (frame == 9) {
        Card(cr, w, h, kRed);
        cairo_save(cr);
        Rounded(cr, 1, 1, w - 2, h - 2, 10);
        cairo_clip(cr);
        Monolith(cr, w, h, 1);
        cairo_restore(cr);
    } else if (frame == 10) {
        Card(cr, w, h, kWarm);
        Radio(cr, w, h);
    } else if (frame == 11) {
        Card(cr, w, h, kGlitch);
        Terminal(cr, w, h);
    } else {
        // Frame 0 and numbers outside 1 to 11 get an empty card with a plain dark silhouette.
        Card(cr, w, h, kSteelLight);
        Ellipse(cr, w / 2, h * 0.43, w * 0.22, h * 0.23);
        Set(cr, kSteelDark);
        cairo_fill(cr);
        Rounded(cr, w * 0.08, h * 0.8, w * 0.84, h * 0.4, w * 0.2);
        cairo_fill(cr);
    }
    CardEdge(cr, w, h);
}

// spr_ui_state_end: frame 2k - 2 member k in a round frame, 2k - 1 the
// same glitched.
void StatePortrait(cairo_t* cr, const SpriteEntry& s, int frame, std::string& problem)
{
    // The 2 pixels of margin leave room for the rim, whose 2.5 wide line reaches 1.25 outside r.
    const double w = s.width, h = s.height, r = std::min(w, h) / 2 - 2;
    const CrewLook* look = nullptr;
    // Two frames share a member: 0 and 1 give member 1, 6 and 7 give member 4.
    if (!Look(s, frame / 2 + 1, look, problem)) return;
    const Person p = PersonOf(*look, false);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    FillVertical(cr, 0, h, kSteel, kPanel);
    cairo_save(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_clip(cr);
    Glow(cr, w / 2, h * 0.4, r, kWarm, 0.3);
    Bust(cr, p, w, h, 0, false);
    cairo_restore(cr);
    // The tearing comes after the bust and before the rim, so the rim stays whole. The seed mixes
    // name and frame: members are torn differently, yet the same way on each run.
    if (frame % 2) Glitch(cr, HashText(s.name) + uint32_t(frame));
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    Set(cr, frame % 2 ? kGlitch : kSteelLight);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// A line-up figure: frame 0 in the middle of the line-up, lit; 1 at the
// side, turned and in the shade; 2 turned the other way.
void LineUp(cairo_t* cr, const SpriteEntry& s, int frame, std::string& problem)
{
    const CrewLook* look = nullptr;
    // Here the member is given by name in the art values and the frame only sets the pose, unlike
    // the portraits, where the frame picks the member.
    if (!Look(s, CrewLooks_IdOf(s.art.Text("member")), look, problem)) return;
    const Person p = PersonOf(*look, true);
    Figure(cr, p, s.width, s.height, frame == 0 ? 0 : frame == 1 ? 0.55 : -0.55);
    cairo_save(cr);
    // Atop confines the light and the shade to the figure; with the normal operator the paint
    // calls would fill the clear background too.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // Light from the left and a cold bounce from the snow below.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s.width, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, kWarm.r, kWarm.g, kWarm.b, 0.12);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.12);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (frame != 0) {
        Set(cr, kNear, 0.3);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// The crew screen's backdrop: the snow plain at the end of the day, the
// wreck smoking far off and the base's lights on the left.
void LineUpBackdrop(cairo_t* cr, const SpriteEntry& s)
{
    // Painted strictly from far to near, sky to snowflakes, with most things placed relative to
    // the horizon at 60 percent of the height.
    const double w = s.width, h = s.height, horizon = h * 0.6;
    // The 2 extra rows go under the snow plain, so no seam shows at the horizon.
    cairo_rectangle(cr, 0, 0, w, horizon + 2);
    FillVertical(cr, 0, horizon, Hex("#4a5a70"), Hex("#d6c0a8"));
    Glow(cr, w * 0.7, horizon, w * 0.35, kWarm, 0.35);
    // Far mountains in two steps.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 0, horizon + 2);
        for (int x = 0; x <= int(w); x += 16) {
            const double t = x / w;
            // Layer 0 is the far, higher ridge, 40 to 210 pixels above the horizon; layer 1 stays
            // between 10 and 120. The noise changes every 64 pixels, which is four points of the
            // outline, and so breaks the smooth wave into uneven steps.
            const double y = horizon - (layer ? 50 : 110) - (layer ? 40 : 70) * std::sin(t * (layer ? 11.0 : 6.0) + layer) -
                             30 * Noise(uint32_t(x / 64), uint32_t(layer + 7));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, horizon + 2);
        cairo_close_path(cr);
        Set(cr, layer ? Hex("#7d91a6") : Hex("#99adc2"));
        cairo_fill(cr);
    }
    // The snow plain.
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    FillVertical(cr, horizon, h, kSnowShade, kSnow);
    // The wreck: a broken hull, smoke rising.
    const double wx = w * 0.8, wy = horizon + 8;
    // Seven puffs climb 42 pixels and drift 14 to the right at a time, growing from radius 40 to
    // 100. The hull is painted afterwards and hides where the smoke starts.
    for (int k = 0; k < 7; ++k)
        Glow(cr, wx - 20 + k * 14, wy - 40 - k * 42, 40 + k * 10, Hex("#5a5a60"), 0.35);
    cairo_move_to(cr, wx - 120, wy);
    cairo_line_to(cr, wx - 90, wy - 28);
    cairo_line_to(cr, wx + 10, wy - 40);
    cairo_line_to(cr, wx + 30, wy - 20);
    cairo_line_to(cr, wx + 60, wy - 34);
    cairo_line_to(cr, wx + 110, wy);
    cairo_close_path(cr);
    Set(cr, kSteelDark);
    cairo_fill(cr);
    // The base, its windows lit.
    const double bx = w * 0.12;
    cairo_rectangle(cr, bx, horizon - 30, 220, 34);
    // The upper block overlaps the lower one by 4 pixels; filled as one path they merge without a
    // seam.
    cairo_rectangle(cr, bx + 60, horizon - 60, 90, 34);
    Set(cr, kSteel);
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        cairo_rectangle(cr, bx + 14 + k * 42, horizon - 20, 12, 8);
        Set(cr, Hex("#ffb35c"));
        cairo_fill(cr);
    }
    Glow(cr, bx + 110, horizon - 16, 140, kWarm, 0.25);
    // Drifts in front.
    for (int k = 0; k < 6; ++k) {
        // The drifts are spread evenly across the width, and noise lowers each one by up to 40
        // pixels so that they do not form a row.
        Ellipse(cr, w * (k + 0.5) / 6, h * 0.86 + Noise(uint32_t(k), 3) * 40, w * 0.12, 30);
        Set(cr, Mix(kSnow, {1, 1, 1}, 0.4), 0.7);
        cairo_fill(cr);
    }
    // Flakes.
    Set(cr, {1, 1, 1}, 0.8);
    // Seeds 11, 12 and 13 keep a flake's x, y and size unrelated. The new sub-paths stop cairo
    // from joining the circles with lines, and the single fill keeps overlapping flakes from
    // adding up.
    for (uint32_t k = 0; k < 260; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, Noise(k, 11) * w, Noise(k, 12) * h, 1 + Noise(k, 13) * 2.5, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

// The cover over the line-up: the black page around the panels' rectangle
// (x, y, w, h in the art), clear inside, with the panel's ink border.
void PageMask(cairo_t* cr, const SpriteEntry& s)
{
    const double x = s.art.Number("x", 40), y = s.art.Number("y", 40);
    const double w = s.art.Number("w", 1840), h = s.art.Number("h", 917);
    // Even-odd leaves the panel's rectangle clear, as it lies inside both outlines. With the
    // default values it reaches from (40, 40) to (1880, 957).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, s.width, s.height);
    cairo_rectangle(cr, x, y, w, h);
    Set(cr, {0, 0, 0});
    cairo_fill(cr);
    // Strokes lie half on each side of their path, hence the insets: 3 with a width of 6 covers 0
    // to 6 pixels inside the edge, and 7 with a width of 2 continues from 6 to 8.
    cairo_rectangle(cr, x + 3, y + 3, w - 6, h - 6);
    Set(cr, kNear);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 7, y + 7, w - 14, h - 14);
    Set(cr, kSnow, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace crew_art

// Has to name the same styles as the chain in Art_PaintCrew; a new style belongs in both.
bool Art_IsCrewStyle(const std::string& style)
{
    return style == "portrait" || style == "state_portrait" || style == "lineup" || style == "lineup_backdrop" ||
           style == "page_mask";
}

// Paints one frame of a crew sprite, or returns false and draws nothing for a style it does not
// handle.
bool Art_PaintCrew(cairo_t* cr, const SpriteEntry& s, int frame, std::string& problem)
{
    const std::string& style = s.art.style;
    if (style == "portrait") crew_art::Portrait(cr, s, frame, problem);
    else if (style == "state_portrait") crew_art::StatePortrait(cr, s, frame, problem);
    else if (style == "lineup") crew_art::LineUp(cr, s, frame, problem);
    else if (style == "lineup_backdrop") crew_art::LineUpBackdrop(cr, s);
    else if (style == "page_mask") crew_art::PageMask(cr, s);
    else return false;
    // True means that the style was one of these, even if a look was not found; callers learn of
    // that from problem.
    return true;
}

} // namespace pack

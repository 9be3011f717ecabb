/*
 * Paints the pack's sprite frames and backgrounds with cairo from their art descriptions. A sprite
 * is first offered to the painters of the other Art headers, then its style name picks one from
 * this code; backgrounds choose by style alone. Both ways end in FromSurface, which turns cairo's
 * premultiplied pixels into plain RGBA. Scattered shapes and noise draw their numbers from Lcg,
 * seeded through Hash with the entry's name, so a picture comes out the same on each run. The font
 * maps are the one state kept between calls.
 */
#include "pack/Art.h"

#include "pack/Art_Controls.h"
#include "pack/Art_Crew.h"
#include "pack/Art_Facilities.h"
#include "pack/Art_Interface.h"
#include "pack/Art_Markers.h"
#include "pack/Art_Pages.h"
#include "pack/Art_Scenery.h"
#include "pack/Art_Snow.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "pack/GameFonts.h"

namespace pack {

namespace {

// Parts run from 0 to 1, as cairo takes them.
struct Rgb {
    double r = 1, g = 1, b = 1;
};

Rgb ColourOf(const ArtDesc& art, const char* key, const char* fallback)
{
    uint32_t bgr = 0;
    // A text that does not parse is replaced by the caller's fallback, so a bad colour does not
    // stop the painting.
    if (!Manifest_ParseColour(art.Text(key, fallback), bgr)) Manifest_ParseColour(fallback, bgr);
    // Red is the lowest byte: 0x0000FF gives r = 1 and g = b = 0.
    return {double(bgr & 0xFF) / 255.0, double((bgr >> 8) & 0xFF) / 255.0, double((bgr >> 16) & 0xFF) / 255.0};
}

// A small deterministic generator: the pictures must not depend on the
// C library's random numbers.
struct Lcg {
    uint32_t state;
    // Unsigned arithmetic wraps by definition, and the multiplier pulls neighbouring seeds, such
    // as frame numbers, far apart.
    explicit Lcg(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the top 24 are used. The
        // result is at least 0 and always below 1.
        return double(state >> 8) / double(1u << 24);
    }
};

// FNV-1a over the bytes. The value of std::hash may differ between standard libraries, and the
// pictures would differ with it.
uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    // Reading as unsigned char gives bytes above 127 the same value whether plain char is signed
    // or not.
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Builds the path only; the caller sets the colour and fills.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is at most half the shorter side, or the corner arcs would overlap: 20 by 10 with
    // radius 8 uses 5.
    r = std::min(r, std::min(w, h) / 2);
    // Keeps cairo from drawing a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A font map that knows one font file and nothing else, so that text in it
// never falls back to another face: a character the file lacks is drawn as
// an unknown glyph and counted. Made once per file for the whole pack.
struct FileFontMap {
    PangoFontMap* map = nullptr;
    std::string family;
};

// The reference stays good while other files are added, because std::map does not move its nodes.
// A file that fails to load is remembered too, with a null map, so callers have to test map.
const FileFontMap& FontMapOf(const char* path)
{
    static std::map<std::string, FileFontMap> maps;
    auto [it, added] = maps.try_emplace(path);
    if (!added) return it->second;
    FcConfig* config = FcConfigCreate();
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path))) {
        // The first face of the file (a collection holds more).
        FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
        FcChar8* family = nullptr;
        int index = -1, best = -1;
        for (int i = 0; set && i < set->nfont; ++i)
            if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch &&
                (best < 0 || index < best) &&
                FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
                best = index;
                // The lowest face index seen so far wins, whatever order the set has. The string
                // belongs to the pattern and goes with the config, hence the copy.
                it->second.family = reinterpret_cast<const char*>(family);
            }
        // The FreeType kind is asked for outright, because the next call needs a Fontconfig-based
        // map and Pango's default may be another one on some platforms.
        it->second.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(it->second.map), config);
    }
    // The font map keeps its own reference to the config.
    FcConfigDestroy(config);
    return it->second;
}

// Text through Pango with fixed font options: hinting follows the machine's
// settings otherwise, and the pack would differ between machines. With a
// face, only that font file draws; returns the number of characters it had
// no glyph for (or that could not be drawn at all).
int DrawText(cairo_t* cr, const std::string& text, double px, bool bold, double x, double y, double w, double h,
             bool centre, const GameFont* face = nullptr, int* measured = nullptr)
{
    const FileFontMap* file = face ? &FontMapOf(face->source) : nullptr;
    // Counts bytes, not characters, which is enough to tell a caller that something is missing.
    // measured is left untouched.
    if (file && !file->map) return int(text.size());
    PangoLayout* layout = nullptr;
    if (file) {
        PangoContext* context = pango_font_map_create_context(file->map);
        // A context made from a font map knows nothing of cr until its transformation and target
        // are copied over.
        pango_cairo_update_context(cr, context);
        layout = pango_layout_new(context);
        g_object_unref(context);
    } else {
        layout = pango_cairo_create_layout(cr);
    }
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // The layout caches its measurements and must be told that the font options have changed.
    pango_layout_context_changed(layout);
    PangoFontDescription* font = file ? pango_font_description_new()
                                      : pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    if (file) {
        pango_font_description_set_family(font, file->family.c_str());
        if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    }
    // An absolute size counts device units, so px means pixels whatever the screen resolution
    // setting.
    pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    // Taken before the shrinking below, so the caller gets the natural width.
    if (measured) *measured = tw;
    // Words longer in another language shrink to fit rather than being cut.
    if (tw > w - 4 && tw > 0) {
        // Four pixels of the box stay free: a text 200 wide in a box of 104 is set at 100 / 200,
        // half its size. It is then measured again for the placing.
        pango_font_description_set_absolute_size(font, px * (w - 4) / tw * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_size(layout, &tw, &th);
    }
    const double left = centre ? x + (w - tw) / 2 : x;
    cairo_move_to(cr, std::round(left), std::round(y + (h - th) / 2));
    pango_cairo_show_layout(cr, layout);
    const int unknown = pango_layout_get_unknown_glyphs_count(layout);
    pango_font_description_free(font);
    cairo_font_options_destroy(options);
    g_object_unref(layout);
    return unknown;
}

void Logo(cairo_t* cr, const SpriteEntry& s, Rgb c, int frame, bool glitch)
{
    // Without a text of its own the sprite shows its name.
    const std::string text = s.art.Text("text", s.name);
    const double px = s.height * 0.55;
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    DrawText(cr, text, px, true, 0, 0, s.width, s.height * 0.8, true);
    cairo_rectangle(cr, s.width * 0.2, s.height * 0.84, s.width * 0.6, std::max(2.0, s.height * 0.03));
    cairo_fill(cr);
    // Frame 0 stays whole, so the glitch starts from the clean picture.
    if (!glitch || frame == 0) return;
    // Later frames tear the picture into bands shifted sideways.
    cairo_surface_t* target = cairo_get_target(cr);
    // Pixels may be touched directly only between this flush, which finishes pending drawing, and
    // the mark_dirty at the end, which makes cairo read them anew.
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    // The frame number is part of the seed, so each frame is torn in its own way.
    Lcg rng(uint32_t(frame) * 7919u + Hash(s.name));
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    for (int y = 0; y < s.height;) {
        // From 3 to 16 rows, never 0, so the loop moves on.
        const int band = 3 + int(rng.Next() * 14);
        // At frame 2 a band moves by at most 8 pixels, or by up to 32 when the factor 4 comes up;
        // the range grows with the frame number.
        const int shift = int((rng.Next() - 0.5) * 8.0 * frame * (rng.Next() < 0.5 ? 1 : 4));
        for (int yy = y; yy < std::min(s.height, y + band); ++yy) {
            unsigned char* line = data + size_t(yy) * size_t(stride);
            // Pixels pulled in from beyond the edge stay transparent. The spare row is needed
            // because source and target are the same line.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < s.width; ++x) {
                const int from = x - shift;
                if (from >= 0 && from < s.width) std::memcpy(&row[size_t(x) * 4], line + size_t(from) * 4, 4);
            }
            std::memcpy(line, row.data(), size_t(s.width) * 4);
        }
        y += band;
    }
    cairo_surface_mark_dirty(target);
}

// An arrow pointer with its tip at (1, 1); the other corners are fractions of the size, so it
// scales with the sprite.
void Cursor(cairo_t* cr, int w, int h, Rgb c, double alpha)
{
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, h * 0.8);
    cairo_line_to(cr, w * 0.3, h * 0.6);
    cairo_line_to(cr, w * 0.55, h * 0.95);
    cairo_line_to(cr, w * 0.68, h * 0.88);
    cairo_line_to(cr, w * 0.45, h * 0.55);
    cairo_line_to(cr, w * 0.75, h * 0.55);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    // Keeps the path for the outline stroked below.
    cairo_fill_preserve(cr);
    // Alpha 0 hides the outline as well and leaves an empty picture; above 0 the outline stays
    // dark however faint the filling is.
    cairo_set_source_rgba(cr, 0, 0, 0, alpha > 0 ? 0.9 : 0);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Title(cairo_t* cr, const SpriteEntry& s, Rgb c)
{
    const std::string text = s.art.Text("text", s.name);
    const double px = s.height * 0.14;
    // The shadow goes first, 6 pixels right and down, so the coloured words cover it.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    DrawText(cr, text, px, true, 6, s.height * 0.08 + 6, s.width, s.height * 0.25, true);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    DrawText(cr, text, px, true, 0, s.height * 0.08, s.width, s.height * 0.25, true);
    cairo_rectangle(cr, s.width * 0.36, s.height * 0.33, s.width * 0.28, 3);
    cairo_fill(cr);
}

// Frame k of n shows the bar k / (n - 1) full: a volume scale, a switch,
// a band that opens over its frames. With fill "percent" frame k shows
// (k + 1) / n: the progress bars, whose frame 99 is a full bar.
void Bar(cairo_t* cr, const SpriteEntry& s, Rgb c, int frame, double alpha)
{
    const bool percent = s.art.Text("fill") == "percent";
    // Frame 2 of 5 gives 2 / 4, half full; as percent, frame 49 of 100 gives 50 / 100. A lone
    // frame counts as full, which avoids dividing by 0.
    const double fill = percent ? double(frame + 1) / double(s.frames)
                        : s.frames > 1 ? double(frame) / double(s.frames - 1) : 1.0;
    const double r = std::min(6.0, s.height / 3.0);
    RoundedRect(cr, 0.5, 0.5, s.width - 1, s.height - 1, r);
    cairo_set_source_rgba(cr, c.r * 0.3, c.g * 0.3, c.b * 0.3, alpha * 0.6);
    cairo_fill(cr);
    if (fill > 0) {
        // At least two radii wide, so a short bar keeps its round ends. Fill 0 is left out above,
        // or it would show as a stub of that width.
        RoundedRect(cr, 0.5, 0.5, std::max(2 * r, (s.width - 1) * fill), s.height - 1, r);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        cairo_fill(cr);
    }
}

void Box(cairo_t* cr, int w, int h, Rgb c, double alpha)
{
    // The radius follows the height alone; RoundedRect lowers it further for a narrow box.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(8.0, h / 4.0));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_fill(cr);
}

// A disc filling the picture, its edge antialiased.
void Circle(cairo_t* cr, int w, int h, Rgb c, double alpha)
{
    cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_fill(cr);
}

void Arrow(cairo_t* cr, int w, int h, Rgb c, bool left)
{
    // a is the x of the flat side and b that of the point; swapping them turns the arrow round.
    const double a = left ? w * 0.8 : w * 0.2, b = left ? w * 0.2 : w * 0.8;
    cairo_move_to(cr, a, h * 0.15);
    cairo_line_to(cr, b, h * 0.5);
    cairo_line_to(cr, a, h * 0.85);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

// Words in the language's own font where the game has one (Japanese,
// Chinese, Korean); a character that font lacks is named in the problem.
void Label(cairo_t* cr, const SpriteEntry& s, Rgb c, int frame, bool button, std::string& problem)
{
    const std::string text = s.art.Text("text", s.name);
    const double px = s.height * 0.62;
    // With a null face DrawText uses DejaVu Sans.
    const GameFont* face = GameFonts_ForLanguage(int(s.art.Number("language", -1)));
    // Drawn before the words so that it lies behind them; frame 0 of a button has no backing.
    if (button && frame > 0) Box(cr, s.width, s.height, {1, 1, 1}, 0.18);
    // Buttons and pictures placed by their centre carry their words centred.
    const bool centre = button || s.art.Text("align") == "centre";
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    // The shadow's count is dropped, as the same text is counted again just below.
    DrawText(cr, text, px, true, centre ? 2 : 6, 2, s.width, s.height, centre, face);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    const int unknown = DrawText(cr, text, px, true, centre ? 0 : 4, 0, s.width, s.height, centre, face);
    // Reported only for a font file of the game's own; without one, the count is ignored.
    if (face && unknown > 0)
        problem = s.name + ": \"" + text + "\" has characters " + face->source + " cannot draw";
}

void Sky(cairo_t* cr, const BackgroundEntry& b, Rgb top, Rgb bottom)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, b.height);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Lcg rng(Hash(b.name));
    for (int i = 0; i < 160; ++i) {
        // The stars keep to the upper 60 percent of the picture.
        const double x = rng.Next() * b.width, y = rng.Next() * b.height * 0.6, r = 0.5 + rng.Next() * 1.3;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // Stars fade towards the horizon: up to 0.85 opaque at the top, 0.25 at the lower edge of
        // their zone.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.6 * rng.Next() * (1 - y / (b.height * 0.6)));
        cairo_fill(cr);
    }
}

// A skyline of hills whose waves fit the width a whole number of times, so
// the layer tiles sideways without a seam.
void Hills(cairo_t* cr, const BackgroundEntry& b, Rgb c, bool snow)
{
    const double base = b.art.Number("height", b.height * 0.6);
    // At least one wave, and the cast drops any fraction, which the seamless tiling depends on.
    const int waves = std::max(1, int(b.art.Number("waves", 2)));
    Lcg rng(Hash(b.name));
    const double p1 = rng.Next() * 2 * M_PI, p2 = rng.Next() * 2 * M_PI;
    cairo_move_to(cr, 0, b.height);
    for (int x = 0; x <= b.width; x += 4) {
        const double t = 2 * M_PI * double(x) / double(b.width);
        const double amp = snow ? 14.0 : 70.0;
        // y grows downwards, so subtracting raises the hill. The second wave is three times as
        // fast and 0.45 as high, so a peak rises at most 70 * 1.45 = 101.5 pixels above the base,
        // or 20.3 for snow.
        const double y = base - amp * std::sin(waves * t + p1) - amp * 0.45 * std::sin(waves * 3 * t + p2);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, b.width, b.height);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

// Expects a CAIRO_FORMAT_ARGB32 image surface. The pixels are copied, so the surface can be
// destroyed afterwards.
Picture FromSurface(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    Picture p;
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    for (int y = 0; y < p.height; ++y) {
        // Rows are stepped by the stride, which may exceed width * 4. Whole words are read because
        // cairo stores them in the host's byte order, so the shifts below hold on any machine.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = row[x];  // premultiplied ARGB
            const uint32_t a = v >> 24;
            uint8_t* o = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            // Opaque and clear pixels, most of a picture, need no division.
            if (a == 255 || a == 0) {
                o[0] = a ? uint8_t(v >> 16) : 0;
                o[1] = a ? uint8_t(v >> 8) : 0;
                o[2] = a ? uint8_t(v) : 0;
                o[3] = uint8_t(a);
                continue;
            }
            // Divides the alpha back out, rounded to nearest: 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. The cap keeps a part larger than its alpha from wrapping round.
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((v >> 16) & 0xFF);
            o[1] = un((v >> 8) & 0xFF);
            o[2] = un(v & 0xFF);
            o[3] = uint8_t(a);
        }
    }
    return p;
}

// Soft haze that tiles seamlessly: sums of sines whose periods divide the
// width and the height, so the right edge continues into the left and the
// bottom into the top (the fog is read with repeat).
void FogTile(cairo_t* cr, const SpriteEntry& s, Rgb c, int frame)
{
    // Each frame gets waves of its own, so the frames are separate patterns and not steps of one
    // movement.
    Lcg rng(Hash(s.name) + uint32_t(frame));
    struct Wave {
        int kx, ky;
        double phase, weight;
    } waves[6];
    // Whole numbers, 1 to 4 across and 1 to 3 down, make the edges meet. A braced list is
    // evaluated from left to right, so the draws keep their order with any compiler.
    for (Wave& w : waves)
        w = {1 + int(rng.Next() * 4), 1 + int(rng.Next() * 3), rng.Next() * 6.283185307179586, 0.5 + rng.Next()};
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            double v = 0, total = 0;
            for (const Wave& w : waves) {
                v += w.weight * std::sin(6.283185307179586 * (w.kx * double(x) / s.width + w.ky * double(y) / s.height) +
                                         w.phase);
                total += w.weight;
            }
            // v / total lies between -1 and 1, so the haze runs from clear to 0.6 opaque. Each
            // weight is at least 0.5, so total is never 0.
            const double a = std::clamp(0.5 + 0.5 * v / total, 0.0, 1.0) * 0.6;
            uint8_t* px = data + y * stride + x * 4;  // premultiplied BGRA
            // Each part is multiplied by the alpha, as the surface holds premultiplied colour.
            px[0] = uint8_t(c.b * a * 255);
            px[1] = uint8_t(c.g * a * 255);
            px[2] = uint8_t(c.r * a * 255);
            px[3] = uint8_t(a * 255);
        }
    }
    cairo_surface_mark_dirty(target);
}

// Snow flakes scattered over a tile; a flake near an edge is drawn again on
// the far side, so the tile repeats without a seam.
void SnowTile(cairo_t* cr, const SpriteEntry& s, Rgb c)
{
    Lcg rng(Hash(s.name));
    // One flake per 6000 pixels: 256 by 256 gives 10, and a tile below 6000 pixels stays empty.
    const int flakes = s.width * s.height / 6000;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.9);
    for (int i = 0; i < flakes; ++i) {
        const double x = rng.Next() * s.width, y = rng.Next() * s.height, r = 0.8 + rng.Next() * 2.2;
        // Nine copies, one for each neighbouring tile; cairo clips whatever falls outside the
        // surface.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // Without it a line would join each circle to the one before.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + dx * s.width, y + dy * s.height, r, 0, 6.283185307179586);
            }
    }
    // One fill for all the circles, so overlapping flakes do not add up to a denser spot.
    cairo_fill(cr);
}

// Grey noise: the displacement texture of the glitch effect.
void NoiseTile(cairo_t* cr, const SpriteEntry& s)
{
    Lcg rng(Hash(s.name));
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            uint8_t* px = data + y * stride + x * 4;
            px[0] = uint8_t(rng.Next() * 255);
            px[1] = uint8_t(rng.Next() * 255);
            px[2] = uint8_t(rng.Next() * 255);
            // At full alpha the premultiplied and plain values are equal, so the random bytes can
            // be stored as they are.
            px[3] = 255;
        }
    cairo_surface_mark_dirty(target);
}

} // namespace

Picture Art_PaintSpriteFrame(const SpriteEntry& s, int frame)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
    cairo_t* cr = cairo_create(surface);
    const Rgb c = ColourOf(s.art, "colour", "#c0c0c0");
    const double alpha = s.art.Number("alpha", 1.0);
    const std::string& style = s.art.style;
    std::string problem;
    // The painters are asked in turn and the first to return true ends the search; the empty body
    // then skips the styles below. A style nobody knows leaves the frame fully transparent.
    if (Art_PaintScenery(cr, s, frame) || Art_PaintCrew(cr, s, frame, problem) || Art_PaintPage(cr, s, frame) ||
        Art_PaintControls(cr, s, frame) || Art_PaintInterface(cr, s, frame) || Art_PaintFacility(cr, s, frame) ||
        Art_PaintMarker(cr, s, frame) || Art_PaintSnow(cr, s, frame)) {
    } else if (style == "logo") Logo(cr, s, c, frame, false);
    else if (style == "glitch") Logo(cr, s, c, frame, true);
    else if (style == "cursor") Cursor(cr, s.width, s.height, c, alpha);
    else if (style == "title") Title(cr, s, c);
    else if (style == "bar") Bar(cr, s, c, frame, alpha);
    else if (style == "box") Box(cr, s.width, s.height, c, alpha);
    else if (style == "circle") Circle(cr, s.width, s.height, c, alpha);
    else if (style == "arrow") Arrow(cr, s.width, s.height, c, s.art.Text("direction") == "left");
    else if (style == "label") Label(cr, s, c, frame, false, problem);
    else if (style == "button") Label(cr, s, c, frame, true, problem);
    else if (style == "fog_tile") FogTile(cr, s, c, frame);
    else if (style == "snow_tile") SnowTile(cr, s, c);
    else if (style == "noise") NoiseTile(cr, s);
    cairo_destroy(cr);
    Picture p = FromSurface(surface);
    // Text that lacks glyphs does not stop the painting; it is passed on with the picture for the
    // caller to report.
    p.problem = problem;
    cairo_surface_destroy(surface);
    return p;
}

// Gives the width a label's words would take unshrunk. The factor 0.62 and the bold face must
// match Label, or the result will not fit what is drawn there. It stays 0 when the language's font
// file cannot be loaded.
int Art_LabelWidth(const SpriteEntry& s)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    int width = 0;
    // The huge box keeps DrawText from shrinking the words, and the drawing itself is lost on the
    // 1 by 1 surface.
    DrawText(cr, s.art.Text("text", s.name), s.height * 0.62, true, 0, 0, 1e6, s.height, false,
             GameFonts_ForLanguage(int(s.art.Number("language", -1))), &width);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return width;
}

Picture Art_PaintBackground(const BackgroundEntry& b)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height);
    cairo_t* cr = cairo_create(surface);
    const Rgb c = ColourOf(b.art, "colour", "#404040");
    // Unlike a sprite, a background with an unknown style still gets a plain box in its colour.
    if (b.art.style == "sky") Sky(cr, b, c, ColourOf(b.art, "colour2", "#808080"));
    else if (b.art.style == "hills") Hills(cr, b, c, false);
    else if (b.art.style == "snow") Hills(cr, b, c, true);
    else Box(cr, b.width, b.height, c, 1.0);
    cairo_destroy(cr);
    Picture p = FromSurface(surface);
    cairo_surface_destroy(surface);
    return p;
}

} // namespace pack

/*
 * Draws PNGs for viewing with Cairo, from two sources: frames painted by Art_PaintSpriteFrame, and
 * texture pages handed over as PNG bytes. A painted frame goes through SurfaceOf into a Cairo
 * surface, which is then placed on a sheet or written out alone; a page is decoded through
 * PngReader instead. The writers share no state, so they can be called in any order. Each one
 * makes its folder first and stops at the first file it cannot write, leaving the earlier files on
 * disk.
 */
#include "pack/Sheets.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "pack/Art.h"
#include "pack/ArtKit.h"

namespace pack {

namespace sheets {

using namespace art_kit;

constexpr int kThumb = 240, kGap = 12, kLabel = 40, kWidth = 2048;

// "spr_ui_button" is cut at its second underscore and gives "spr_ui". A name with fewer than two
// underscores comes back whole, so "spr_ui" itself lands in the same group.
std::string GroupOf(const std::string& name)
{
    const size_t first = name.find('_');
    if (first == std::string::npos) return name;
    const size_t second = name.find('_', first + 1);
    return second == std::string::npos ? name : name.substr(0, second);
}

// Copies the pixels, so the Picture may go away afterwards, even a temporary one. The caller owns
// the surface and must destroy it.
cairo_surface_t* SurfaceOf(const Picture& p)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo chooses the row length in bytes, so output rows are stepped by the stride and input
    // rows by width * 4.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* in = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            uint8_t* out = data + size_t(y) * size_t(stride) + size_t(x) * 4;
            const unsigned a = in[3];
            // Cairo's ARGB32 wants colour already multiplied by alpha, stored as blue, green, red,
            // alpha on a little-endian machine, while the input is plain RGBA. Red 200 at alpha
            // 128 becomes 200 * 128 / 255 = 100.
            out[0] = uint8_t(in[2] * a / 255);
            out[1] = uint8_t(in[1] * a / 255);
            out[2] = uint8_t(in[0] * a / 255);
            out[3] = uint8_t(a);
        }
    // Cairo has to be told that the pixels were changed behind its back, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(s);
    return s;
}

// Reads PNG bytes for Cairo.
struct PngReader {
    // Borrowed: the vector has to outlive the decoding call that uses this reader.
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
    static cairo_status_t Read(void* self, unsigned char* out, unsigned int length)
    {
        PngReader& r = *static_cast<PngReader*>(self);
        // A request is met in full or refused; a truncated PNG therefore ends as a read error
        // instead of reading past the vector.
        if (r.at + length > r.bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r.bytes->data() + r.at, length, out);
        r.at += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

} // namespace sheets

bool Sheets_Write(const Manifest& m, const std::string& folder, std::string& error)
{
    using namespace sheets;
    // The lists hold pointers into m.sprites, which stays unchanged during the call. The map
    // yields groups in name order, and sprites keep the manifest's order within a group.
    std::map<std::string, std::vector<const SpriteEntry*>> groups;
    for (const SpriteEntry& s : m.sprites)
        if (s.rig.empty()) groups[GroupOf(s.name)].push_back(&s);
    std::error_code ec;
    // The error code is not looked at: a folder that cannot be made shows up below as a PNG that
    // cannot be written.
    std::filesystem::create_directories(folder, ec);
    // (2048 - 12) / (240 + 12) gives 8 thumbnails a row.
    const int perRow = (kWidth - kGap) / (kThumb + kGap);
    for (const auto& [group, sprites] : groups) {
        // One row per sprite (wrapping when it has many frames).
        int rows = 0;
        // Rounds up: with 8 a row, 8 frames take one row and 9 take two.
        for (const SpriteEntry* s : sprites) rows += (s->frames + perRow - 1) / perRow;
        const int height = kGap + rows * (kThumb + kLabel + kGap) + int(sprites.size()) * 4;
        // Cairo image surfaces cannot be taller than 32767 pixels, so an oversized group is
        // refused before its surface is made.
        if (height > 32000) return error = group + ": too many frames for one sheet", false;
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_paint(cr);
        double y = kGap;
        for (const SpriteEntry* s : sprites) {
            Set(cr, {0.95, 0.95, 0.9});
            DrawText(cr,
                     s->name + "  " + std::to_string(s->width) + " × " + std::to_string(s->height) + "  origin (" +
                         std::to_string(s->xOrigin) + ", " + std::to_string(s->yOrigin) + ")  " +
                         std::to_string(s->frames) + (s->frames == 1 ? " frame" : " frames"),
                     20, true, kGap, y, kWidth - 2 * kGap, false);
            y += kLabel - 8;
            for (int f = 0; f < s->frames; ++f) {
                const double x = kGap + (f % perRow) * (kThumb + kGap);
                if (f > 0 && f % perRow == 0) y += kThumb + kLabel + kGap;
                // A checker ground shows what is transparent.
                for (int cy = 0; cy < kThumb; cy += 16)
                    for (int cx = 0; cx < kThumb; cx += 16) {
                        cairo_rectangle(cr, x + cx, y + cy, 16, 16);
                        // Neighbouring squares differ by one in (cx + cy) / 16, so the shade
                        // alternates along rows and columns alike.
                        const double v = ((cx + cy) / 16) % 2 ? 0.42 : 0.5;
                        cairo_set_source_rgb(cr, v, v, v);
                        cairo_fill(cr);
                    }
                const Picture p = Art_PaintSpriteFrame(*s, f);
                cairo_surface_t* picture = SurfaceOf(p);
                // Shrinks to fit but never enlarges: a 480 × 240 frame gets 0.5 and is drawn 240 ×
                // 120, while a 32 × 32 one keeps its size. The translation below centres the
                // result in its square.
                const double scale = std::min(1.0, double(kThumb) / std::max(p.width, p.height));
                cairo_save(cr);
                cairo_translate(cr, x + (kThumb - p.width * scale) / 2, y + (kThumb - p.height * scale) / 2);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, picture, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(picture);
                Set(cr, {0.8, 0.8, 0.8});
                DrawText(cr, std::to_string(f), 14, false, x, y + kThumb + 2, kThumb, true);
            }
            y += kThumb + kLabel + kGap + 4;
        }
        cairo_destroy(cr);
        const std::string path = folder + "/" + group + ".png";
        // The status is kept so that the surface can be destroyed before either way out.
        const cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
        cairo_surface_destroy(sheet);
        if (status != CAIRO_STATUS_SUCCESS) return error = "cannot write " + path, false;
    }
    return true;
}

bool Sheets_WriteFrames(const Manifest& m, const std::string& prefix, const std::string& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const SpriteEntry& s : m.sprites) {
        // Rigged sprites are passed over here too. An empty prefix matches every name, and a
        // prefix that matches nothing still counts as success.
        if (!s.rig.empty() || s.name.compare(0, prefix.size(), prefix) != 0) continue;
        for (int f = 0; f < s.frames; ++f) {
            cairo_surface_t* picture = sheets::SurfaceOf(Art_PaintSpriteFrame(s, f));
            const std::string path = folder + "/" + s.name + "_" + std::to_string(f) + ".png";
            const cairo_status_t status = cairo_surface_write_to_png(picture, path.c_str());
            cairo_surface_destroy(picture);
            if (status != CAIRO_STATUS_SUCCESS) return error = "cannot write " + path, false;
        }
    }
    return true;
}

} // namespace pack

namespace pack {

bool Sheets_WritePages(const std::vector<std::vector<uint8_t>>& pages, const std::string& folder, std::string& error)
{
    using namespace sheets;
    constexpr int kPerRow = 4, kPerSheet = 16, kPage = 480;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (size_t first = 0; first < pages.size(); first += kPerSheet) {
        // The last sheet takes what is left: 18 pages give one sheet of 16 and one of 2, which is
        // a single row high.
        const int count = int(std::min<size_t>(kPerSheet, pages.size() - first));
        const int rows = (count + kPerRow - 1) / kPerRow;
        const int width = kGap + kPerRow * (kPage + kGap), height = kGap + rows * (kPage + kLabel + kGap);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_paint(cr);
        for (int k = 0; k < count; ++k) {
            // Page 5 of a sheet sits in column 1, row 1, at x = 12 + 492 = 504 and y = 12 + 532 =
            // 544.
            const double x = kGap + (k % kPerRow) * (kPage + kGap), y = kGap + (k / kPerRow) * (kPage + kLabel + kGap);
            PngReader reader{&pages[first + size_t(k)]};
            // Bytes that do not decode give a surface in an error state, not a null pointer. Its
            // tile then keeps only the label and checker, and the remaining pages are still drawn.
            cairo_surface_t* page = cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
            const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
            Set(cr, {0.95, 0.95, 0.9});
            DrawText(cr,
                     "page " + std::to_string(first + size_t(k)) + "  " + std::to_string(pw) + " × " + std::to_string(ph),
                     18, true, x, y, kPage, false);
            const double top = y + kLabel - 8;
            for (int cy = 0; cy < kPage; cy += 16)
                for (int cx = 0; cx < kPage; cx += 16) {
                    cairo_rectangle(cr, x + cx, top + cy, 16, 16);
                    const double v = ((cx + cy) / 16) % 2 ? 0.42 : 0.5;
                    cairo_set_source_rgb(cr, v, v, v);
                    cairo_fill(cr);
                }
            if (cairo_surface_status(page) == CAIRO_STATUS_SUCCESS && pw > 0 && ph > 0) {
                // Unlike the sprite thumbnails, small pages are enlarged: the longer side always
                // becomes 480, so 960 × 480 gets 0.5 and 240 × 240 gets 2.
                const double scale = double(kPage) / std::max(pw, ph);
                cairo_save(cr);
                cairo_translate(cr, x, top);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, page, 0, 0);
                // The filter belongs to the current source pattern, so it has to be set after
                // cairo_set_source_surface.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(page);
        }
        cairo_destroy(cr);
        const std::string path = folder + "/pages_" + std::to_string(first / kPerSheet) + ".png";
        const cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
        cairo_surface_destroy(sheet);
        if (status != CAIRO_STATUS_SUCCESS) return error = "cannot write " + path, false;
    }
    return true;
}

} // namespace pack

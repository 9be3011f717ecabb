/*
 * Lays out a string with Pango, measures it, shrinks the font once when it is too wide, and paints
 * it in the source colour the caller has set.
 */
#include "pack/ArtKit.h"

#include <pango/pangocairo.h>

namespace pack::art_kit {

double DrawText(cairo_t* cr, const std::string& text, double px, bool bold, double x, double y, double w, bool centre)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // Without this call the layout could go on using what it computed under the old font options.
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    // The size shrinks in proportion: text 200 pixels wide in a width of 150 turns px 20 into 15.
    // The second measurement feeds the centring and the returned height.
    if (tw > w && tw > 0) {
        pango_font_description_set_absolute_size(font, px * w / tw * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_size(layout, &tw, &th);
    }
    cairo_move_to(cr, std::round(centre ? x + (w - tw) / 2 : x), std::round(y));
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    cairo_font_options_destroy(options);
    g_object_unref(layout);
    return th;
}

} // namespace pack::art_kit

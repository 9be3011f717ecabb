// obj_lightning: the night over the game room. Every drawn frame a
// half-size surface is filled with the night colour, every light cuts its
// sprite out of it, and the surface is laid over the view at dayAlpha,
// which deepens at nightfall and clears at daybreak.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int bm_normal = 0, bm_subtract = 3;
constexpr int c_white = 16777215;
constexpr double kSurfaceWidth = 2900, kSurfaceHeight = 1620;

const SelfVar surf{var::surf}, nightColor{var::nightColor}, dayAlpha{var::dayAlpha};
struct global {
    static constexpr GlobalVar day{var::day}, pause{var::pause};
};

} // namespace

GAME_EVENT(obj_lightning_Create_0)
{
    surf = surface_create(kSurfaceWidth, kSurfaceHeight);
    nightColor = make_colour_rgb(5, 5, 12);
    dayAlpha = global::day == 1 ? 0 : 0.75;
}

GAME_EVENT(obj_lightning_Draw_0)
{
    if (!surface_exists(surf)) {
        // Lost with the device (or never made): made again, and this frame
        // goes without the darkness.
        surf = surface_create(kSurfaceWidth, kSurfaceHeight);
        return;
    }
    // By full day the overlay is laid at opacity 0 and shows nothing: the
    // surface is neither filled nor laid. It is filled afresh in every
    // frame that shows it, so nothing of an earlier night is left in it.
    if (!(Num(dayAlpha) <= 0)) {
        const Val viewX = c.B(bvar::view_xview, 0);
        surface_set_target(surf);
        draw_clear(nightColor);
        for (With light(c, obj_light); light.Valid(); light.Next()) {
            draw_set_blend_mode(bm_subtract);
            draw_sprite_ext(sprite_index, image_index, Num(x) / 2 - Num(viewX) / 2, Num(y) / 2,
                            Num(image_xscale) / 2, Num(image_yscale) / 2, image_angle, c_white, image_alpha);
            draw_set_blend_mode(bm_normal);
        }
        surface_reset_target();
        draw_surface_ext(surf, Num(viewX) - 1, 0, 2, 2, 0, c_white, dayAlpha);
    }

    const double step = Num(ObjGet(obj_game_control, var::secondsRatio)) / 15;
    double alpha = Num(dayAlpha);
    if (global::day == 1 && global::pause == 0) alpha -= step;
    else if (global::day == 0 && global::pause == 0) alpha += step;
    dayAlpha = clamp(alpha, 0, 0.8);
}

// obj_lightning: the night over the game room. Every drawn frame, before
// the room is drawn, a half-size surface is filled with the night colour
// and every light cuts its sprite out of it; the surface is then laid over
// the view at dayAlpha, which deepens at nightfall and clears at daybreak.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int bm_normal = 0, bm_subtract = 3;
constexpr int c_white = 16777215;
constexpr double kSurfaceWidth = 2900, kSurfaceHeight = 1620;

const SelfVar surf{var::surf}, nightColor{var::nightColor}, dayAlpha{var::dayAlpha}, lightsCut{var::lightsCut};
struct global {
    static constexpr GlobalVar day{var::day}, pause{var::pause};
};

// The night colour over the whole surface, every light's sprite subtracted
// from it at half scale relative to the view.
void FillNight(Ctx& c)
{
    const Val viewX = c.B(bvar::view_xview, 0);
    surface_set_target(surf);
    draw_clear(nightColor);
    for (With light(c, obj_light); light.Valid(); light.Next()) {
        draw_set_blend_mode(bm_subtract);
        draw_sprite_ext(sprite_index, image_index, Num(x) / 2 - Num(viewX) / 2, Num(y) / 2, Num(image_xscale) / 2,
                        Num(image_yscale) / 2, image_angle, c_white, image_alpha);
        draw_set_blend_mode(bm_normal);
    }
    surface_reset_target();
    lightsCut = instance_number(obj_light);
}

} // namespace

GAME_EVENT(obj_lightning_Create_0)
{
    surf = surface_create(kSurfaceWidth, kSurfaceHeight);
    nightColor = make_colour_rgb(5, 5, 12);
    dayAlpha = global::day == 1 ? 0 : 0.75;
    lightsCut = -1;
}

GAME_EVENT(obj_lightning_Draw_72)
{
    // The plant's inside light shows only while an engineer works there;
    // it is placed here, before the night is filled.
    const bool engineer = ObjGet(obj_draw_powerpland, var::engeneer) == 1;
    ObjSetB(obj_light_box_powerplant, bvar::y, engineer ? ObjGet(obj_light_box_powerplant, var::baseY) : Val(-400));

    // Filled before the room is drawn, the surface is ready long before the
    // overlay lays it. By full day the overlay is laid at opacity 0 and
    // shows nothing: the surface is neither filled nor laid. It is filled
    // afresh in every frame that shows it, so nothing of an earlier night
    // is left in it.
    if (surface_exists(surf) && !(Num(dayAlpha) <= 0)) FillNight(c);
}

GAME_EVENT(obj_lightning_Draw_0)
{
    if (!surface_exists(surf)) {
        // Lost with the device (or never made): made again, and this frame
        // goes without the darkness.
        surf = surface_create(kSurfaceWidth, kSurfaceHeight);
        return;
    }
    if (!(Num(dayAlpha) <= 0)) {
        // A light made while the room was drawn (the monolith's, as it
        // wakes) is cut out in the frame it comes.
        if (!(instance_number(obj_light) == lightsCut)) FillNight(c);
        draw_surface_ext(surf, Num(c.B(bvar::view_xview, 0)) - 1, 0, 2, 2, 0, c_white, dayAlpha);
    }

    const double step = Num(ObjGet(obj_game_control, var::secondsRatio)) / 15;
    double alpha = Num(dayAlpha);
    if (global::day == 1 && global::pause == 0) alpha -= step;
    else if (global::day == 0 && global::pause == 0) alpha += step;
    dayAlpha = clamp(alpha, 0, 0.8);
}

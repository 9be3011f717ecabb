// obj_lightning: the night over the game room. Every drawn frame a
// half-size surface is filled with the night colour, every light cuts its
// sprite out of it, and the surface is laid over the view at dayAlpha,
// which deepens at nightfall and clears at daybreak.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int bm_normal = 0, bm_subtract = 3;
constexpr int c_white = 16777215;
constexpr double kSurfaceWidth = 2900, kSurfaceHeight = 1620;

Val NewSurface(Ctx& c) { return Val(c.Call(fn::surface_create, {kSurfaceWidth, kSurfaceHeight})); }

} // namespace

GAME_EVENT(obj_lightning_Create_0)
{
    c.Set(var::surf, NewSurface(c).v);
    c.Set(var::nightColor, Val(c.Call(fn::make_colour_rgb, {5, 5, 12})).v);
    c.Set(var::dayAlpha, Val(Eq(c.G(var::day), 1) ? 0 : 0.75).v);
}

GAME_EVENT(obj_lightning_Draw_0)
{
    if (!True(c.Call(fn::surface_exists, {Val(c.V(var::surf))}))) {
        // Lost with the device (or never made): made again, and this frame
        // goes without the darkness.
        c.Set(var::surf, NewSurface(c).v);
        return;
    }
    // By full day the overlay is laid at opacity 0 and shows nothing: the
    // surface is neither filled nor laid. It is filled afresh in every
    // frame that shows it, so nothing of an earlier night is left in it.
    if (!(Num(c.V(var::dayAlpha)) <= 0)) {
        const Val viewX = c.B(bvar::view_xview, 0);
        c.Call(fn::surface_set_target, {Val(c.V(var::surf))});
        c.Call(fn::draw_clear, {Val(c.V(var::nightColor))});
        for (With light(c, obj_light); light.Valid(); light.Next()) {
            c.Call(fn::draw_set_blend_mode, {bm_subtract});
            c.Call(fn::draw_sprite_ext,
                   {c.B(bvar::sprite_index), c.B(bvar::image_index), Num(c.B(bvar::x).v) / 2 - Num(viewX.v) / 2,
                    Num(c.B(bvar::y).v) / 2, Num(c.B(bvar::image_xscale).v) / 2, Num(c.B(bvar::image_yscale).v) / 2,
                    c.B(bvar::image_angle), c_white, c.B(bvar::image_alpha)});
            c.Call(fn::draw_set_blend_mode, {bm_normal});
        }
        c.Call(fn::surface_reset_target);
        c.Call(fn::draw_surface_ext,
               {Val(c.V(var::surf)), Num(viewX.v) - 1, 0, 2, 2, 0, c_white, Val(c.V(var::dayAlpha))});
    }

    const double step = Num(ObjGet(obj_game_control, var::secondsRatio).v) / 15;
    double alpha = Num(c.V(var::dayAlpha));
    if (Eq(c.G(var::day), 1) && Eq(c.G(var::pause), 0)) alpha -= step;
    else if (Eq(c.G(var::day), 0) && Eq(c.G(var::pause), 0)) alpha += step;
    c.Set(var::dayAlpha, Val(c.Call(fn::clamp, {alpha, 0, 0.8})).v);
}

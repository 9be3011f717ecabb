// obj_light_scanner: the beam from the monolith's eye. It sweeps by the
// sign and size of its horizontal scale about the sprite's origin, fastest
// in the middle of the sweep and slowing towards its ends.
#include <cmath>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr double kRight = 14, kLeft = -11;
constexpr int c_white = 16777215;

} // namespace

GAME_EVENT(obj_light_scanner_Create_0)
{
    c.SetB(bvar::image_xscale, Val(-5).v);
    c.SetB(bvar::image_yscale, Val(7).v);
    c.SetB(bvar::y, Val(636).v);
    c.Set(var::switcher, Val(0).v);
    c.Set(var::dir, Val(1).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::max_left_scale, Val(kLeft).v);
    c.Set(var::max_right_scale, Val(kRight).v);
    c.Set(var::mid_scale, Val((V(c, var::max_right_scale) + V(c, var::max_left_scale)) / 2).v);
    c.Set(var::scale_range, Val(std::abs(V(c, var::max_right_scale) - V(c, var::mid_scale))).v);
}

GAME_EVENT(obj_light_scanner_Step_0)
{
    double t = Num(c.B(bvar::image_xscale).v) - V(c, var::mid_scale);
    t = t / V(c, var::scale_range);
    t = std::abs(t);
    t = Num(c.Call(fn::power, {t, 3}));
    t = 1.35 - t;

    // The switcher of the previous step moves the beam.
    if (Eq(c.V(var::dir), 1) && Lt(c.B(bvar::image_xscale).v, kRight))
        c.SetB(bvar::image_xscale, Val(Num(c.B(bvar::image_xscale).v) + V(c, var::switcher) * t).v);
    else c.Set(var::dir, Val(0).v);
    if (Eq(c.V(var::dir), 0) && Gt(c.B(bvar::image_xscale).v, kLeft))
        c.SetB(bvar::image_xscale, Val(Num(c.B(bvar::image_xscale).v) - V(c, var::switcher) * t).v);
    else c.Set(var::dir, Val(1).v);

    c.SetB(bvar::x, Add(ObjGetB(obj_background, bvar::x).v, Val(12755).v).v);
    c.SetB(bvar::y, Add(Add(ObjGet(obj_background, var::monolithY).v, Val(50).v).v,
                        ObjGet(obj_background, var::eyeY).v).v);

    if (Eq(c.G(var::pause), 0))
        c.Set(var::switcher, Mul(ObjGet(obj_game_control, var::secondsRatio).v, Val(3.5).v).v);
    else c.Set(var::switcher, Val(0).v);
}

GAME_EVENT(obj_light_scanner_Draw_0)
{
    c.Call(fn::draw_sprite_ext, {c.B(bvar::sprite_index), 1, c.B(bvar::x), c.B(bvar::y), c.B(bvar::image_xscale),
                                 c.B(bvar::image_yscale), 0, c_white, 1});
}

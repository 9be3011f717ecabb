// obj_light_scanner: the beam from the monolith's eye. It sweeps by the
// sign and size of its horizontal scale about the sprite's origin, fastest
// in the middle of the sweep and slowing towards its ends.
#include <cmath>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr double kRight = 14, kLeft = -11;
constexpr int c_white = 16777215;

const SelfVar switcher{var::switcher}, dir{var::dir}, max_left_scale{var::max_left_scale},
    max_right_scale{var::max_right_scale}, mid_scale{var::mid_scale}, scale_range{var::scale_range};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

} // namespace

GAME_EVENT(obj_light_scanner_Create_0)
{
    image_xscale = -5;
    image_yscale = 7;
    y = 636;
    switcher = 0;
    dir = 1;
    image_speed = 0;
    max_left_scale = kLeft;
    max_right_scale = kRight;
    mid_scale = (Num(max_right_scale) + Num(max_left_scale)) / 2;
    scale_range = std::abs(Num(max_right_scale) - Num(mid_scale));
}

GAME_EVENT(obj_light_scanner_Step_0)
{
    double t = Num(image_xscale) - Num(mid_scale);
    t = t / Num(scale_range);
    t = std::abs(t);
    t = Num(power(t, 3));
    t = 1.35 - t;

    // The switcher of the previous step moves the beam.
    if (dir == 1 && image_xscale < kRight) image_xscale = Num(image_xscale) + Num(switcher) * t;
    else dir = 0;
    if (dir == 0 && image_xscale > kLeft) image_xscale = Num(image_xscale) - Num(switcher) * t;
    else dir = 1;

    x = ObjGetB(obj_background, bvar::x) + 12755;
    y = ObjGet(obj_background, var::monolithY) + 50 + ObjGet(obj_background, var::eyeY);

    if (global::pause == 0) switcher = ObjGet(obj_game_control, var::secondsRatio) * 3.5;
    else switcher = 0;
}

GAME_EVENT(obj_light_scanner_Draw_0)
{
    draw_sprite_ext(sprite_index, 1, x, y, image_xscale, image_yscale, 0, c_white, 1);
}

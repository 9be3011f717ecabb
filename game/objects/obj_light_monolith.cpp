// obj_light_monolith: the awake monolith's light, a hole in the night and
// a faint red glow drawn into the scene.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

} // namespace

GAME_EVENT(obj_light_monolith_Create_0)
{
    c.SetB(bvar::image_xscale, Val(1.8).v);
    c.SetB(bvar::image_yscale, Val(1.8).v);
}

GAME_EVENT(obj_light_monolith_Step_0)
{
    c.SetB(bvar::x, Add(ObjGetB(obj_background, bvar::x).v, Val(12370).v).v);
    c.SetB(bvar::y, Sub(ObjGet(obj_background, var::monolithY).v, Val(70).v).v);
}

GAME_EVENT(obj_light_monolith_Draw_0)
{
    c.Call(fn::draw_sprite_ext, {spr_light_monolith_red, 0, c.B(bvar::x), c.B(bvar::y), 1.8, 1.8, 0, c_white, 0.3});
}

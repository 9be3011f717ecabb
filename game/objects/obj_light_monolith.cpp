// obj_light_monolith: the awake monolith's light, a hole in the night and
// a faint red glow drawn into the scene.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
constexpr int c_white = 16777215;
} // namespace

GAME_EVENT(obj_light_monolith_Create_0)
{
    image_xscale = 1.8;
    image_yscale = 1.8;
}

GAME_EVENT(obj_light_monolith_Step_0)
{
    x = ObjGetB(obj_background, bvar::x) + 12370;
    y = ObjGet(obj_background, var::monolithY) - 70;
}

GAME_EVENT(obj_light_monolith_Draw_0) { draw_sprite_ext(spr_light_monolith_red, 0, x, y, 1.8, 1.8, 0, c_white, 0.3); }

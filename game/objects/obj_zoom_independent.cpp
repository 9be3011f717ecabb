// obj_zoom_independent: keeps its size on screen whatever the width of
// view 0, by scaling with it.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_zoom_independent_Create_0)
{
    c.Set(var::offsetX, Val(0).v);
    c.Set(var::offsetY, Val(0).v);
}

GAME_EVENT(obj_zoom_independent_Step_0)
{
    const Val scale = Div(c.B(bvar::view_wview, 0).v, Val(1920).v);
    c.SetB(bvar::image_xscale, scale.v);
    c.SetB(bvar::image_yscale, scale.v);
}

GAME_EVENT(obj_zoom_independent_Step_2) {}

// obj_main_walls and obj_main_front: scenery of the object table that no
// room places; drawn three times their size, the front fading out while the
// camera is zoomed in and back in at the overview.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_main_walls_Create_0)
{
    c.SetB(bvar::image_xscale, Val(3).v);
    c.SetB(bvar::image_yscale, Val(3).v);
}

GAME_EVENT(obj_main_front_Create_0)
{
    c.SetB(bvar::image_xscale, Val(3).v);
    c.SetB(bvar::image_yscale, Val(3).v);
}

GAME_EVENT(obj_main_front_Step_0)
{
    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (Gt(zoom.v, 1) && Gt(c.B(bvar::image_alpha).v, 0))
        c.SetB(bvar::image_alpha, Sub(c.B(bvar::image_alpha).v, Val(0.1).v).v);
    if (Eq(zoom.v, 1) && Lt(c.B(bvar::image_alpha).v, 1))
        c.SetB(bvar::image_alpha, Add(c.B(bvar::image_alpha).v, Val(0.1).v).v);
}

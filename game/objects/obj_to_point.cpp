// obj_to_point: closes a tenth of the way to the last point clicked, every
// step.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_to_point_Create_0)
{
    c.Set(var::new_x, c.B(bvar::x).v);
    c.Set(var::new_y, c.B(bvar::y).v);
}

GAME_EVENT(obj_to_point_Step_0)
{
    if (True(c.Call(fn::mouse_check_button_pressed, {1}))) {
        c.Set(var::new_x, c.B(bvar::mouse_x).v);
        c.Set(var::new_y, c.B(bvar::mouse_y).v);
    }
    c.Script(scr::jfx_to_point, {c.B(bvar::id), Val(c.V(var::new_x)), Val(c.V(var::new_y)), 0.1});
}

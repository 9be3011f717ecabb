// obj_control: the easing room's controller. Escape ends the game, R starts
// it over; the frame rate stands at the top right.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_control_Create_0)
{
    c.Call(fn::randomize);
    c.Set(var::key_exit, Val(27).v);
    c.Set(var::key_restart, Val('R').v);
}

GAME_EVENT(obj_control_Step_0)
{
    if (True(c.Call(fn::keyboard_check_pressed, {Val(c.V(var::key_exit))}))) c.Call(fn::game_end);
    if (True(c.Call(fn::keyboard_check_pressed, {Val(c.V(var::key_restart))}))) c.Call(fn::game_restart);
}

GAME_EVENT(obj_control_Draw_64)
{
    c.Call(fn::draw_set_halign, {2});
    c.Call(fn::draw_set_colour, {16777215});
    const Val right = Sub(Add(c.B(bvar::view_xview, 0).v, c.B(bvar::view_wview, 0).v).v, Val(4).v);
    const Val fps(c.Call(fn::string, {c.B(bvar::fps)}));
    c.Call(fn::draw_text, {right, 4, Add(Val("FPS: ").v, fps.v)});
    c.Call(fn::draw_set_halign, {0});
}

// obj_fader: a black curtain that lifts in the first 50 frames of a room.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_fader_Create_0)
{
    c.Set(var::fader, Val(0).v);
    c.SetB(bvar::image_alpha, Val(1).v);
    if (Eq(c.G(var::loadGame), 1)) c.SetB(bvar::image_alpha, Val(2).v);
}

GAME_EVENT(obj_fader_Draw_75)
{
    c.Call(fn::draw_set_colour, {0});
    if (Eq(c.V(var::fader), 0) && Gt(c.B(bvar::image_alpha).v, 0))
        c.SetB(bvar::image_alpha, Sub(c.B(bvar::image_alpha).v, Val(0.02).v).v);
    if (Eq(c.V(var::fader), 1) && Lt(c.B(bvar::image_alpha).v, 1))
        c.SetB(bvar::image_alpha, Add(c.B(bvar::image_alpha).v, Val(0.01).v).v);
    c.Call(fn::draw_set_alpha, {c.B(bvar::image_alpha)});
    c.Call(fn::draw_rectangle, {0, 0, 1920, 1200, false});
    c.Call(fn::draw_set_alpha, {1});
    if (Lt(c.B(bvar::image_alpha).v, 0) || Gt(c.B(bvar::image_alpha).v, 1))
        c.Call(fn::instance_destroy, {c.B(bvar::id), false});
}

// obj_light_window: the facade's window glows from outside while the
// inside lights are faded out, and the other way round.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_window_Step_0)
{
    const Val inside = ObjGetB(obj_light_inside, bvar::image_alpha);
    c.SetB(bvar::image_alpha, Val(c.Call(fn::abs, {Sub(inside.v, Val(1).v)})).v);
}

// obj_outro_box5: the last page over everything; the director picks its
// frame.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_outro_box5_Create_0)
{
    c.SetB(bvar::image_speed, Val(0).v);
    c.SetB(bvar::image_alpha, Val(0).v);
}

GAME_EVENT(obj_outro_box5_Step_0)
{
    if (Eq(ObjGet(obj_cutscenes, var::box).v, 5))
        c.SetB(bvar::image_alpha, Add(c.B(bvar::image_alpha).v, Val(0.02).v).v);
}

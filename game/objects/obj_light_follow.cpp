// obj_light_follow: a light that walks with its host, mirrored by the
// host's walking direction.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_follow_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
}

GAME_EVENT(obj_light_follow_Step_0)
{
    c.Inherited();
    const int32_t host = int32_t(Num(c.V(var::host)));
    c.SetB(bvar::x, ObjGetB(host, bvar::x).v);
    const Val direction = ObjGetB(host, bvar::direction);
    if (Eq(direction.v, 0)) c.SetB(bvar::image_xscale, Val(-1).v);
    if (Eq(direction.v, 180)) c.SetB(bvar::image_xscale, Val(1).v);
}

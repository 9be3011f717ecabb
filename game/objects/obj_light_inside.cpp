// obj_light_inside: the lights inside the base show while the camera is
// zoomed in and fade over ten steps when it zooms out.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_inside_Step_0)
{
    const Val zoom = ObjGet(obj_camera, var::zoom);
    const Val alpha = c.B(bvar::image_alpha);
    if (Eq(zoom.v, 1) && Gt(alpha.v, 0)) c.SetB(bvar::image_alpha, Sub(alpha.v, Val(0.1).v).v);
    if (Ge(zoom.v, 2) && Lt(alpha.v, 1)) c.SetB(bvar::image_alpha, Add(alpha.v, Val(0.1).v).v);
}

// obj_camcorder: flickers while the ground shakes; always on in survival
// mode and once the scanner light exists.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_camcorder_Create_0)
{
    PutB(c, bvar::image_speed, 0);
    SetV(c, var::imageFrame, 0);
}

GAME_EVENT(obj_camcorder_Step_0)
{
    if (Exists(c, obj_screenshake) || Exists(c, obj_monolithshake))
        c.Set(var::imageFrame, Val(c.Call(fn::choose, {0, 1, 1, 1, 1, 1})).v);
    else
        SetV(c, var::imageFrame, 0);
    if (Eq(c.G(var::survival), 1) || Exists(c, obj_light_scanner)) SetV(c, var::imageFrame, 1);
    c.SetB(bvar::image_index, c.V(var::imageFrame));
}

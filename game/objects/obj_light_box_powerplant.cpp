// obj_light_box_powerplant: the power plant's inside light; the plant's
// scenery moves it out of sight while no engineer works there and puts it
// back at baseY.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_box_powerplant_Create_0)
{
    c.Inherited();
    c.Set(var::baseY, c.B(bvar::y).v);
}

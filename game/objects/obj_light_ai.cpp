// obj_light_ai: the weather station's AI lamp, riding the station.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_ai_Step_0)
{
    c.SetB(bvar::y, Sub(ObjGetB(obj_weatherstation, bvar::y).v, Val(30).v).v);
}

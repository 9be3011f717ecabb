// obj_light_weather: the weather station's floodlight, riding the station
// as the monolith lifts it.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_weather_Create_0) { c.SetB(bvar::image_yscale, Val(5).v); }

GAME_EVENT(obj_light_weather_Step_0)
{
    c.SetB(bvar::y, Sub(ObjGetB(obj_weatherstation, bvar::y).v, Val(180).v).v);
}

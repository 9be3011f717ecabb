// obj_light_weather: the weather station's floodlight, riding the station
// as the monolith lifts it.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_light_weather_Create_0) { image_yscale = 5; }

GAME_EVENT(obj_light_weather_Step_0) { y = ObjGetB(obj_weatherstation, bvar::y) - 180; }

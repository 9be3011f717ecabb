// obj_light_ai: the weather station's AI lamp, riding the station.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_light_ai_Step_0) { y = ObjGetB(obj_weatherstation, bvar::y) - 30; }

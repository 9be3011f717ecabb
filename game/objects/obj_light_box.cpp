// obj_light_box: a plain rectangle of light filling one room of the base;
// all four hang at the same height.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_light_box_Create_0)
{
    event_inherited();
    y = 2390;
}

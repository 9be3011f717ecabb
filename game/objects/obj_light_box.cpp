// obj_light_box: a plain rectangle of light filling one room of the base;
// all four hang at the same height.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_light_box_Create_0)
{
    c.Inherited();
    c.SetB(bvar::y, Val(2390).v);
}

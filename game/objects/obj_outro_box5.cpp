// obj_outro_box5: the last page over everything; the director picks its
// frame.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_outro_box5_Create_0)
{
    image_speed = 0;
    image_alpha = 0;
}

GAME_EVENT(obj_outro_box5_Step_0)
{
    if (ObjGet(obj_cutscenes, var::box) == 5) image_alpha += 0.02;
}

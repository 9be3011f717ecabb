// obj_camcorder: flickers while the ground shakes; always on in survival
// mode and once the scanner light exists.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar imageFrame{var::imageFrame};
const GlobalVar survival{var::survival};
} // namespace

GAME_EVENT(obj_camcorder_Create_0)
{
    image_speed = 0;
    imageFrame = 0;
}

GAME_EVENT(obj_camcorder_Step_0)
{
    if (instance_exists(obj_screenshake) || instance_exists(obj_monolithshake)) imageFrame = choose(0, 1, 1, 1, 1, 1);
    else imageFrame = 0;
    if (survival == 1 || instance_exists(obj_light_scanner)) imageFrame = 1;
    image_index = imageFrame;
}

// obj_main_walls and obj_main_front: scenery of the object table that no
// room places; drawn three times their size, the front fading out while the
// camera is zoomed in and back in at the overview.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_main_walls_Create_0)
{
    image_xscale = 3;
    image_yscale = 3;
}

GAME_EVENT(obj_main_front_Create_0)
{
    image_xscale = 3;
    image_yscale = 3;
}

GAME_EVENT(obj_main_front_Step_0)
{
    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (zoom > 1 && image_alpha > 0) image_alpha -= 0.1;
    if (zoom == 1 && image_alpha < 1) image_alpha += 0.1;
}

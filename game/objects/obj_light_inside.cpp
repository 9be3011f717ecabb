// obj_light_inside: the lights inside the base show while the camera is
// zoomed in and fade over ten steps when it zooms out.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_light_inside_Step_0)
{
    const Val zoom = ObjGet(obj_camera, var::zoom);
    const Val alpha = image_alpha;
    if (zoom == 1 && alpha > 0) image_alpha = alpha - 0.1;
    if (zoom >= 2 && alpha < 1) image_alpha = alpha + 0.1;
}

// obj_light_window: the facade's window glows from outside while the
// inside lights are faded out, and the other way round.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_light_window_Step_0)
{
    image_alpha = c.Call(fn::abs, {ObjGetB(obj_light_inside, bvar::image_alpha) - 1});
}

// obj_to_point: closes a tenth of the way to the last point clicked, every
// step.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar new_x{var::new_x}, new_y{var::new_y};
} // namespace

GAME_EVENT(obj_to_point_Create_0)
{
    new_x = x;
    new_y = y;
}

GAME_EVENT(obj_to_point_Step_0)
{
    if (mouse_check_button_pressed(1)) {
        new_x = mouse_x;
        new_y = mouse_y;
    }
    c.Script(scr::jfx_to_point, {id, new_x, new_y, 0.1});
}

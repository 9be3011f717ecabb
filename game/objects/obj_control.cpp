// obj_control: the easing room's controller. Escape ends the game, R starts
// it over; the frame rate stands at the top right.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar key_exit{var::key_exit}, key_restart{var::key_restart};
} // namespace

GAME_EVENT(obj_control_Create_0)
{
    randomize();
    key_exit = 27;
    key_restart = 'R';
}

GAME_EVENT(obj_control_Step_0)
{
    if (keyboard_check_pressed(key_exit)) game_end();
    if (keyboard_check_pressed(key_restart)) game_restart();
}

GAME_EVENT(obj_control_Draw_64)
{
    draw_set_halign(2);
    draw_set_colour(16777215);
    const Val right = c.B(bvar::view_xview, 0) + c.B(bvar::view_wview, 0) - 4;
    draw_text(right, 4, "FPS: " + string(fps));
    draw_set_halign(0);
}

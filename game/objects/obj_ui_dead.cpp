// obj_ui_dead: the panel over a dead crew member's body, with its bury and
// eat icons. It closes every panel once the pointer has left the body and
// the panels.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar host{var::host};
} // namespace

GAME_EVENT(obj_ui_dead_Create_0)
{
    event_inherited();
    depth += 1;
    panels::PopupSound(c);
    host = 0;
}

GAME_EVENT(obj_ui_dead_Step_2)
{
    event_inherited();
    const double px = Num(x), py = Num(y);
    if (!instance_exists(obj_ui_dead_burry)) {
        panels::CreateFor(c, px - 30, py - 30, obj_ui_dead_burry);
        panels::CreateFor(c, px + 30, py - 30, obj_ui_dead_eat);
    }
    const Val over = panels::HostGet(c, var::mouseOver);
    if (IsNumber(over) && over == 0) {
        panels::HostSet(c, var::target, 0);
        panels::CloseAll(c);
    }
}

GAME_EVENT(obj_ui_dead_Draw_0) { draw_self(); }

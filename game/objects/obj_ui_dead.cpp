// obj_ui_dead: the panel over a dead crew member's body, with its bury and
// eat icons. It closes every panel once the pointer has left the body and
// the panels.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;

GAME_EVENT(obj_ui_dead_Create_0)
{
    c.Inherited();
    c.SetB(bvar::depth, Add(c.B(bvar::depth).v, Val(1).v).v);
    panels::PopupSound(c);
    c.Set(var::host, Val(0).v);
}

GAME_EVENT(obj_ui_dead_Step_2)
{
    c.Inherited();
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    if (!True(c.Call(fn::instance_exists, {obj_ui_dead_burry}))) {
        panels::CreateFor(c, x - 30, y - 30, obj_ui_dead_burry);
        panels::CreateFor(c, x + 30, y - 30, obj_ui_dead_eat);
    }
    const Val over = panels::HostGet(c, var::mouseOver);
    if (IsNumber(over.v) && Eq(over.v, 0)) {
        panels::HostSet(c, var::target, Val(0));
        panels::CloseAll(c);
    }
}

GAME_EVENT(obj_ui_dead_Draw_0) { c.Call(fn::draw_self); }

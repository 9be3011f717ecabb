// obj_parent_ui_work: the job icons of the work row. A release over one
// gives the crew member that job; the icons ride above the action strip.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

GAME_EVENT(obj_parent_ui_work_Create_0) { c.Inherited(); }

GAME_EVENT(obj_parent_ui_work_Step_0)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    if (Gt(c.G(var::enterReleased), 0.5) && panels::Pointed(c)) {
        if (Eq(HostGet(c, var::workId).v, 4) && Eq(HostGet(c, var::state).v, 12)) HostSet(c, var::restProgress, Val(3));
        HostSet(c, var::workId, c.V(var::workId));
        HostSet(c, var::mouseOver, Val(0));
        HostSet(c, var::idle, Val(0));
        HostSet(c, var::state, Val(1));
    }
    c.SetB(bvar::y, Sub(ObjGetB(obj_ui_work, bvar::y).v, c.B(bvar::sprite_height).v).v);
}

GAME_EVENT(obj_parent_ui_work_Draw_0)
{
    c.Call(fn::draw_self);
    c.Inherited();
    const int j = int(Num(c.V(var::workId)));
    const Val level = ElementOf(HostGet(c, var::work).v, Index2(j, 1));
    c.Script(scr::draw_progressbar, {Val(c.B(bvar::x)), Num(c.B(bvar::y).v) - 33, level, 1, 0.6, 0.6});
}

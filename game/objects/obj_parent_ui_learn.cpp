// obj_parent_ui_learn: the job icons of the learn row. A release over one
// sends the crew member to learn that job.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

GAME_EVENT(obj_parent_ui_learn_Create_0) { c.Inherited(); }

GAME_EVENT(obj_parent_ui_learn_Step_0)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    if (Gt(c.G(var::enterReleased), 0.5) && panels::Pointed(c)) {
        if (Eq(HostGet(c, var::workId).v, 4) && Eq(HostGet(c, var::state).v, 12)) HostSet(c, var::restProgress, Val(3));
        HostSet(c, var::workId, Val(10));
        HostSet(c, var::learningId, c.V(var::workId));
        HostSet(c, var::mouseOver, Val(0));
    }
    c.SetB(bvar::y, Sub(ObjGetB(obj_ui_work, bvar::y).v, c.B(bvar::sprite_height).v).v);
}

GAME_EVENT(obj_parent_ui_learn_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_self);
    c.Inherited();
    c.Script(scr::draw_progressbar, {x, y - 33, 0, 1, 0.6, 0.6});
    const Val level = ElementOf(HostGet(c, var::work).v, Index2(int(Num(c.V(var::workId))), 1));
    c.Script(scr::draw_progressbar_transparent, {x, y - 33, level, 1, 0.6, 0.6});
}

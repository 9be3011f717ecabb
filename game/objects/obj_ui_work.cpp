// obj_ui_work: the work icon of a crew member's main panel. It shows the
// crew member's job with its cycle and level bars; hovering it unfolds the
// job row.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;

GAME_EVENT(obj_ui_work_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::position, Val(1).v);
    c.Set(var::active, Val(0).v);
    c.SetB(bvar::image_index, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 2).v);
}

GAME_EVENT(obj_ui_work_Step_2)
{
    c.Inherited();
    if (panels::Pointed(c)) ObjSet(obj_ui_main, var::choice, c.V(var::position));
    c.Set(var::active, Val(Lt(Val(Num(HostGet(c, var::workId).v)).v, 4) ? 1 : 0).v);
}

GAME_EVENT(obj_ui_work_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_self);
    c.Call(fn::draw_sprite, {spr_ui_rollover, 0, x, y});
    if (Same(ObjGet(obj_ui_main, var::choice).v, c.V(var::position))) c.Script(scr::scr_draw_rectangle_overlay);
    if (Eq(c.V(var::active), 1)) c.Call(fn::draw_sprite, {spr_ui_marker, 0, x, y});
    const Val job = HostGet(c, var::workId);
    if (Lt(job.v, 4) && Eq(HostGet(c, var::mouseOver).v, 1)) {
        const int j = int(Num(job.v));
        const Val work = HostGet(c, var::work);
        c.Script(scr::draw_progressbar, {x, y + 33, ElementOf(work.v, Index2(j, 2)), 1, 0.6, -0.6});
        c.Script(scr::draw_progressbar_transparent, {x, y + 33, ElementOf(work.v, Index2(j, 1)), 1, 0.6, -0.6});
    }
}

// obj_ui_learn: the learn icon of a crew member's main panel. Its Create
// marks the jobs a living crew member can teach; it shows the job being
// learnt with its level, and hovering it unfolds the learn row.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;

namespace {
constexpr double c_learning = 10;
}

GAME_EVENT(obj_ui_learn_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::position, Val(4).v);
    c.Set(var::active, Val(0).v);
    c.SetB(bvar::image_index, Val(1).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 5).v);
    RValue& learning = c.G(var::learning);
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        for (int j = 0; j < 4; ++j)
            if (Ge(ElementOf(c.V(var::work), Index2(j, 1)).v, 0.2) && Gt(c.V(var::life), 0))
                SetElement(learning, j, Val(1).v);
}

GAME_EVENT(obj_ui_learn_Step_2)
{
    c.Inherited();
    if (panels::Pointed(c)) ObjSet(obj_ui_main, var::choice, c.V(var::position));
    c.Set(var::active, Val(Eq(HostGet(c, var::workId).v, c_learning) ? 1 : 0).v);
}

GAME_EVENT(obj_ui_learn_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_self);
    if (Same(ObjGet(obj_ui_main, var::choice).v, c.V(var::position))) c.Script(scr::scr_draw_rectangle_overlay);
    if (Eq(c.V(var::active), 1)) c.Call(fn::draw_sprite, {spr_ui_marker, 0, x, y});
    c.Call(fn::draw_sprite, {spr_ui_rollover, 0, x, y});
    if (Eq(HostGet(c, var::workId).v, c_learning)) {
        const int j = int(Num(HostGet(c, var::learningId).v));
        const Val level = ElementOf(HostGet(c, var::work).v, Index2(j, 1));
        c.Script(scr::draw_progressbar, {x, y + 33, level, 1, 0.6, -0.6});
        c.Script(scr::draw_progressbar_transparent, {x, y + 33, level, 1, 0.6, -0.6});
    }
}

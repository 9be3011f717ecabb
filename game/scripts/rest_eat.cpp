// The rest and eat icons: a release over one, while its gauge is at most
// 0.95, sends the crew member to rest or to eat.
#include "scripts/rest_eat.h"

#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

namespace rest_eat {

namespace {
constexpr double c_resting = 4, c_eating = 5, c_lying = 12, c_getUp = 3;
}

void Create(Ctx& c, const Button& b)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::position, Val(b.position).v);
    c.Set(var::workId, Val(b.workId).v);
    c.Set(var::active, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, b.text).v);
}

void EndStep(Ctx& c, const Button& b)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    if (panels::Pointed(c)) {
        ObjSet(obj_ui_main, var::choice, Val(b.position).v);
        if (panels::Released(c) && Le(HostGet(c, b.gauge).v, 0.95)) {
            const Val current = HostGet(c, var::workId);
            // lastWorkId is the assignment to go back to once the gauge is
            // full: a rest or a meal is never one, so choosing either while
            // resting or eating keeps the assignment from before.
            if (!Eq(current.v, c_resting) && !Eq(current.v, c_eating)) HostSet(c, var::lastWorkId, current);
            const bool lying = Eq(current.v, c_resting) && (!b.eat || Eq(HostGet(c, var::state).v, c_lying));
            if (lying) HostSet(c, var::restProgress, Val(c_getUp));
            HostSet(c, var::workId, Val(b.workId));
            HostSet(c, var::mouseOver, Val(0));
        }
    }
    c.Set(var::active, Val(Eq(HostGet(c, var::workId).v, b.workId) ? 1 : 0).v);
}

void Draw(Ctx& c, const Button& b)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_self);
    if (Same(ObjGet(obj_ui_main, var::choice).v, c.V(var::position)) && True(c.Call(fn::mouse_check_button, {0})))
        c.Script(scr::scr_draw_rectangle_overlay);
    if (Eq(c.V(var::active), 1)) c.Call(fn::draw_sprite, {spr_ui_marker, 0, x, y});
    c.Script(scr::draw_progressbar, {x, y + 33, HostGet(c, b.gauge), 1, 0.6, -0.6});
}

} // namespace rest_eat

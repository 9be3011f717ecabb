// obj_ui_flyaway: with the end module ready, sends the crew member to it and
// gives it its place in the module's queue.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

namespace {
constexpr double c_flyingAway = 8;
}

GAME_EVENT(obj_ui_flyaway_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 19).v);
}

GAME_EVENT(obj_ui_flyaway_Step_2)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    const bool pointed = panels::Pointed(c);
    if (pointed) {
        ObjSet(obj_ui_main, var::choice, Val(0).v);
        c.SetG(var::tooltip, c.V(var::description));
    }
    if (!(pointed && panels::Released(c))) return;
    // A second fly-away keeps the assignment the crew member had before the
    // first: the walk to the module ends by going back to it.
    if (!Eq(HostGet(c, var::workId).v, c_flyingAway)) HostSet(c, var::lastWorkId, HostGet(c, var::workId));
    HostSet(c, var::workId, Val(c_flyingAway));
    HostSet(c, var::mouseOver, Val(0));
    const Val place = HostGet(c, var::endPosition);
    if (IsNumber(place.v) && Eq(place.v, 0)) {
        HostSet(c, var::endPosition, ObjGet(obj_module_end, var::queue));
        ObjSet(obj_module_end, var::queue, Add(ObjGet(obj_module_end, var::queue).v, Val(1).v).v);
    }
}

GAME_EVENT(obj_ui_flyaway_Draw_0)
{
    c.Call(fn::draw_self);
    c.Inherited();
}

// obj_ui_kill: the kill icon of a crew member's main panel. A release over
// it, while the crew member is not resting, ends the crew member's life with
// the second death animation; the death sequence that follows takes the
// crew member out of its waypoint queue.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

GAME_EVENT(obj_ui_kill_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 6).v);
}

GAME_EVENT(obj_ui_kill_Step_2)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    const bool pointed = panels::Pointed(c);
    if (pointed) ObjSet(obj_ui_main, var::choice, Val(0).v);
    const Val rest = HostGet(c, var::restProgress);
    if (!(pointed && panels::Released(c) && IsNumber(rest.v) && Eq(rest.v, 0))) return;
    HostSet(c, var::life, Val(0));
    HostSet(c, var::mouseOver, Val(0));
    HostSet(c, var::deathAnimation, Val(2));
    for (int j = 0; j < 4; ++j) SetElement(c.G(var::learning), j, Val(0).v);
    c.Call(fn::audio_play_sound, {snd_people_death, 1, false});
    // The waypoint queue is left to the death sequence, which lowers it once
    // for every death, this one included.
    c.SetB(bvar::depth, Sub(c.B(bvar::depth).v, Val(1).v).v);
}

GAME_EVENT(obj_ui_kill_Draw_0)
{
    c.Call(fn::draw_self);
    c.Inherited();
}

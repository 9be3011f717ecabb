// obj_ui_kill: the kill icon of a crew member's main panel. A release over
// it, while the crew member is not resting, ends the crew member's life with
// the second death animation; the death sequence that follows takes the
// crew member out of its waypoint queue.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;
using panels::HostSet;

namespace {
const SelfVar host{var::host}, description{var::description};
} // namespace

GAME_EVENT(obj_ui_kill_Create_0)
{
    event_inherited();
    host = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 6);
}

GAME_EVENT(obj_ui_kill_Step_2)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    const bool pointed = panels::Pointed(c);
    if (pointed) ObjSet(obj_ui_main, var::choice, 0);
    const Val rest = HostGet(c, var::restProgress);
    if (!(pointed && panels::Released(c) && IsNumber(rest) && rest == 0)) return;
    HostSet(c, var::life, 0);
    HostSet(c, var::mouseOver, 0);
    HostSet(c, var::deathAnimation, 2);
    for (int j = 0; j < 4; ++j) SetElement(c.G(var::learning), j, 0);
    audio_play_sound(snd_people_death, 1, false);
    // The waypoint queue is left to the death sequence, which lowers it once
    // for every death, this one included.
    depth -= 1;
}

GAME_EVENT(obj_ui_kill_Draw_0)
{
    draw_self();
    event_inherited();
}

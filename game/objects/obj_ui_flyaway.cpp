// obj_ui_flyaway: with the end module ready, sends the crew member to it and
// gives it its place in the module's queue.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;
using panels::HostSet;

namespace {
constexpr double c_flyingAway = 8;
const SelfVar host{var::host}, description{var::description};
const GlobalVar tooltip{var::tooltip};
} // namespace

GAME_EVENT(obj_ui_flyaway_Create_0)
{
    event_inherited();
    host = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 19);
}

GAME_EVENT(obj_ui_flyaway_Step_2)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    const bool pointed = panels::Pointed(c);
    if (pointed) {
        ObjSet(obj_ui_main, var::choice, 0);
        tooltip = description;
    }
    if (!(pointed && panels::Released(c))) return;
    // A second fly-away keeps the assignment the crew member had before the
    // first: the walk to the module ends by going back to it.
    if (!(HostGet(c, var::workId) == c_flyingAway)) HostSet(c, var::lastWorkId, HostGet(c, var::workId));
    HostSet(c, var::workId, c_flyingAway);
    HostSet(c, var::mouseOver, 0);
    const Val place = HostGet(c, var::endPosition);
    if (IsNumber(place) && place == 0) {
        HostSet(c, var::endPosition, ObjGet(obj_module_end, var::queue));
        ObjSet(obj_module_end, var::queue, ObjGet(obj_module_end, var::queue) + 1);
    }
}

GAME_EVENT(obj_ui_flyaway_Draw_0)
{
    draw_self();
    event_inherited();
}

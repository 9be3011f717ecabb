// obj_ui_dead_eat: the body goes to the food store.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;

namespace {
// Waits for a release over the icon, then records the choice on the host and closes the panels; no
// store is changed here.
constexpr int c_cannibal = 6;
const SelfVar host{var::host}, description{var::description};
const GlobalVar ui{var::ui};
} // namespace

GAME_EVENT(obj_ui_dead_eat_Create_0)
{
    event_inherited();
    host = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 16);
}

GAME_EVENT(obj_ui_dead_eat_Step_0)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    if (!(panels::Pointed(c) && panels::Released(c))) return;
    panels::Unlock(c, c_cannibal);
    // Type 2 tells this fate apart from burial, which writes 1 to the same variable.
    panels::HostSet(c, var::deathType, 2);
    panels::HostSet(c, var::mouseOver, 0);
    ui = 0;
    audio_play_sound(snd_people_choice, 0, false);
    panels::CloseAll(c);
}

GAME_EVENT(obj_ui_dead_eat_Draw_0)
{
    draw_self();
    event_inherited();
}

// obj_ui_dead_burry: buries the body under a new grave, further left for
// every burial, with the dead crew member's name on it.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;
using panels::HostSet;

namespace {
// Acts once the pointer is released over the icon: it marks the host as buried, raises the shared
// grave count, creates the grave from that count and closes the panels.
constexpr int c_gravedigger = 7;
const SelfVar host{var::host}, description{var::description};
const GlobalVar graveCount{var::graveCount}, ui{var::ui};
} // namespace

GAME_EVENT(obj_ui_dead_burry_Create_0)
{
    event_inherited();
    host = 0;
    // Read once at creation, so the gui table has to be loaded before this panel opens.
    description = ElementOf(ObjGet(obj_texts, var::gui), 15);
}

GAME_EVENT(obj_ui_dead_burry_Step_0)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    if (!(panels::Pointed(c) && panels::Released(c))) return;
    panels::Unlock(c, c_gravedigger);
    HostSet(c, var::deathType, 1);
    HostSet(c, var::mouseOver, 0);
    graveCount += 1;
    // The count is raised first: going from 0 to 1 puts the grave at 15100, and the next one at
    // 14700.
    const double gx = 15500 - 400 * Num(graveCount);
    const Val gy = irandom_range(2510, 2610);
    const int32_t grave = int32_t(Num(instance_create(gx, gy, obj_grave)));
    ObjSet(grave, var::description, HostGet(c, var::description));
    audio_play_sound(snd_people_choice, 0, false);
    ui = 0;
    audio_play_sound(snd_people_choice, 0, false);
    panels::CloseAll(c);
}

GAME_EVENT(obj_ui_dead_burry_Draw_0)
{
    draw_self();
    event_inherited();
}

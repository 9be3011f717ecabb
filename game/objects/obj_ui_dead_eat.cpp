// obj_ui_dead_eat: the body goes to the food store.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;

namespace {
constexpr int c_cannibal = 6;
}

GAME_EVENT(obj_ui_dead_eat_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 16).v);
}

GAME_EVENT(obj_ui_dead_eat_Step_0)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    if (!(panels::Pointed(c) && panels::Released(c))) return;
    panels::Unlock(c, c_cannibal);
    panels::HostSet(c, var::deathType, Val(2));
    panels::HostSet(c, var::mouseOver, Val(0));
    c.SetG(var::ui, Val(0).v);
    c.Call(fn::audio_play_sound, {snd_people_choice, 0, false});
    panels::CloseAll(c);
}

GAME_EVENT(obj_ui_dead_eat_Draw_0)
{
    c.Call(fn::draw_self);
    c.Inherited();
}

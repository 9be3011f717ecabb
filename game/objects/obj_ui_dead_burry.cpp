// obj_ui_dead_burry: buries the body under a new grave, further left for
// every burial, with the dead crew member's name on it.
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::HostGet;
using panels::HostSet;

namespace {
constexpr int c_gravedigger = 7;
}

GAME_EVENT(obj_ui_dead_burry_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 15).v);
}

GAME_EVENT(obj_ui_dead_burry_Step_0)
{
    c.Inherited();
    c.Script(scr::play_audio_button);
    if (!(panels::Pointed(c) && panels::Released(c))) return;
    panels::Unlock(c, c_gravedigger);
    HostSet(c, var::deathType, Val(1));
    HostSet(c, var::mouseOver, Val(0));
    c.SetG(var::graveCount, Add(c.G(var::graveCount), Val(1).v).v);
    const double x = 15500 - 400 * Num(c.G(var::graveCount));
    const Val y(c.Call(fn::irandom_range, {2510, 2610}));
    const int32_t grave = int32_t(Num(c.Call(fn::instance_create, {x, y, obj_grave})));
    ObjSet(grave, var::description, HostGet(c, var::description).v);
    c.Call(fn::audio_play_sound, {snd_people_choice, 0, false});
    c.SetG(var::ui, Val(0).v);
    c.Call(fn::audio_play_sound, {snd_people_choice, 0, false});
    panels::CloseAll(c);
}

GAME_EVENT(obj_ui_dead_burry_Draw_0)
{
    c.Call(fn::draw_self);
    c.Inherited();
}

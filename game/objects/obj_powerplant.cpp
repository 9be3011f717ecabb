// obj_powerplant: burns its fuel every game hour while it runs, at a rate
// set by the difficulty; with both capsules raised and empty it can break,
// also by running dry. While it is down the shield curtain drops and the
// status lights of the base blink.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

namespace {

} // namespace

GAME_EVENT(obj_powerplant_Create_0)
{
    c.Inherited();
    SetV(c, var::heat, 1);
    SetV(c, var::active, 0);
    SetV(c, var::level, 10);
    SetV(c, var::amount, V(c, var::level) * 10);
    SetV(c, var::efficency, V(c, var::level) * 10);
    const std::pair<int, double> rest[] = {{var::damagable, 0},   {var::upgradable, 0},   {var::capsuleSafe, 0},
                                           {var::repairPoints, 6}, {var::upgradePoints, 6}};
    for (auto [slot, value] : rest) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 4).v);
    for (int slot : {var::shield, var::activeFrame, var::activeSwitch}) SetV(c, slot, 0);
}

GAME_EVENT(obj_powerplant_Step_0)
{
    c.Inherited();
    SetV(c, var::stat1, V(c, var::heat) * 100);

    const Val me = c.B(bvar::id);
    const int32_t self = int32_t(Num(me.v));
    SetV(c, var::capsuleSafe, 0);
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        if (Le(c.B(bvar::y).v, V(c, var::upY)) && Eq(c.V(var::playerAttached), 0))
            ObjSet(self, var::capsuleSafe, Val(Of(self, var::capsuleSafe) + 1).v);
    }
    const bool safe = Eq(c.V(var::capsuleSafe), 2);
    SetV(c, var::damagable, safe ? 1 : 0);
    SetV(c, var::active, Gt(c.V(var::damage), 0) ? 0 : 1);

    const bool tick = Eq(c.V(var::active), 1) && Eq(c.G(var::timeChange), 1);
    if (Eq(c.G(var::difficulty), 1) && tick) Inc(c, var::amount, -(V(c, var::efficency) / 72));
    if (Eq(c.G(var::difficulty), 2) && tick) Inc(c, var::amount, -(V(c, var::efficency) / 24));

    if (Eq(c.V(var::active), 1) && !Playing(c, snd_powerplant))
        c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), snd_powerplant, true, 0});

    if (Eq(c.V(var::amount), 0) && Eq(c.V(var::repairOn), 0) && Lt(c.V(var::damageCooldown), 0) && safe)
        SetV(c, var::damage, 1);
    if (Lt(c.V(var::damage), 0.2) && Eq(c.V(var::repairOn), 1)) SetV(c, var::amount, V(c, var::level) * 10);
    c.Set(var::amount, Val(c.Call(fn::clamp, {Val(c.V(var::amount)), 0, V(c, var::level) * 10})).v);

    if (Gt(c.V(var::damage), 0) || Eq(c.V(var::active), 0)) {
        if (Gt(ObjGet(obj_battery, var::amount).v, 0) && Eq(c.V(var::shield), 0))
            c.Call(fn::audio_play_sound, {snd_battery_switch, 0, false});
        SetV(c, var::shield, 1);
        Inc(c, var::activeSwitch, 0.03);
        if (Ge(c.V(var::activeSwitch), 1) && !Eq(c.V(var::activeFrame), 0)) {
            SetV(c, var::activeFrame, 0);
            SetV(c, var::activeSwitch, 0);
        }
        if (Ge(c.V(var::activeSwitch), 1) && !Eq(c.V(var::activeFrame), 3)) {
            SetV(c, var::activeFrame, 3);
            SetV(c, var::activeSwitch, 0);
        }
    } else if (Eq(c.V(var::shield), 1)) {
        SetV(c, var::shield, 0);
    }

    const Val curtain = ObjGet(obj_middlegorund_back, var::powershieldY);
    if (Eq(c.V(var::shield), 1) && Lt(curtain.v, 2170)) {
        ObjSet(obj_middlegorund_back, var::powershieldY, Val(Num(curtain.v) + 5).v);
        if (!Playing(c, snd_powerplant_shield_down))
            c.Call(fn::audio_play_sound_on, {Val(c.V(var::xEmitter)), snd_powerplant_shield_down, false, 0});
    }
    if (Eq(c.V(var::shield), 0) && Gt(curtain.v, 2103)) {
        ObjSet(obj_middlegorund_back, var::powershieldY, Val(Num(curtain.v) - 0.5).v);
        if (!Playing(c, snd_powerplant_shield_up))
            c.Call(fn::audio_play_sound_on, {Val(c.V(var::xEmitter)), snd_powerplant_shield_up, false, 0});
    }
}

GAME_EVENT(obj_powerplant_Draw_0)
{
    c.Inherited();
    if (Eq(c.V(var::active), 0) || Gt(c.V(var::damage), 0)) PutB(c, bvar::image_index, 0);
    c.Call(fn::draw_self);
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
}

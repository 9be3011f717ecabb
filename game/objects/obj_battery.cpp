// obj_battery: the charge that powers the base while the plant is down,
// drained every game hour without the plant. The sole writer of the base's
// power flag, global.energy; a power cut keeps a notification on show.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_battery_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1},      {var::active, 0},       {var::level, 2},
                                            {var::amount, 0},    {var::upgradable, 1},   {var::damagable, 0},
                                            {var::batteryMax, 72}, {var::repairPoints, 6}, {var::upgradePoints, 4}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 5).v);
}

GAME_EVENT(obj_battery_Step_0)
{
    c.Inherited();
    c.Set(var::stat1, c.V(var::amount));
    SetV(c, var::active, Le(c.V(var::damage), 0) && Gt(c.V(var::amount), 0) ? 1 : 0);
    const bool plant = Eq(ObjGet(obj_powerplant, var::active).v, 0);
    if (plant && Le(c.V(var::damage), 0) && Eq(c.G(var::timeChange), 1))
        Inc(c, var::amount, -(100 / V(c, var::batteryMax)));

    if (Eq(c.V(var::active), 0) && plant) {
        c.SetG(var::energy, Val(0).v);
        if (Eq(c.V(var::notification), 0)) PostNotification(c, 8, 0);
    } else {
        c.SetG(var::energy, Val(1).v);
        if (!Eq(c.V(var::notification), 0)) DismissNotification(c);
    }
    c.Set(var::amount, Val(c.Call(fn::clamp, {Val(c.V(var::amount)), 0, V(c, var::level) * 10})).v);
}

GAME_EVENT(obj_battery_Draw_0)
{
    c.Inherited();
    c.Call(fn::draw_self);
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    const Val light = ObjGet(obj_middleground_front, var::lightsAlpha);
    if (Gt(light.v, 0)) c.Call(fn::draw_sprite_ext, {spr_battery_light, 1, x, y, 1, 1, 0, 16777215, light});
    c.Call(fn::draw_set_colour, {4235519});
    const double h = V(c, var::amount) / (V(c, var::level) * 10) * 100 * 1.3;
    c.Call(fn::draw_rectangle, {x - 21, y + 21, x + 5, y + 21 - h, false});
    c.Call(fn::draw_sprite, {spr_battery_bar, 0, x - 21, y - 109});
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
    c.Call(fn::draw_sprite, {spr_battery_foreground, 0, x, y});
}

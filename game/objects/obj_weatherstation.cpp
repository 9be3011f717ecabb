// obj_weatherstation: sorts the outside temperature into a weather icon
// while powered and working, warns of frost at -60 and below, and lights
// the AI lamp on the story's appointed hour.
#include <cmath>

#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_weatherstation_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::aiFrame, 0},   {var::weatherIcon, 0}, {var::heat, 1},
                                            {var::active, 1},     {var::level, 2},       {var::upgradable, 1},
                                            {var::damagable, 0},  {var::repairPoints, 6}, {var::upgradePoints, 2}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 7).v);
    c.Set(var::baseY, c.B(bvar::y).v);
}

GAME_EVENT(obj_weatherstation_Step_0)
{
    c.Inherited();
    c.Set(var::stat1, c.G(var::temperature));
    c.Set(var::active, c.G(var::energy));
    if (Le(c.G(var::dayCounter), 10)) SetV(c, var::damagable, 1);

    const Val lampDay = Sub(Val(c.Call(fn::round, {Div(c.G(var::gameLenght), Val(1.5).v)})).v, Val(4).v);
    const Val hour(c.Call(fn::round, {Val(c.G(var::time))}));
    if (Same(c.G(var::dayCounter), lampDay.v) && Same(hour.v, ObjGet(obj_story, var::eventTime).v) &&
        Lt(c.V(var::aiFrame), 45))
        Inc(c, var::aiFrame, 0.5);
    if (Ge(c.V(var::aiFrame), 45) && !Exists(c, obj_light_ai)) {
        c.Call(fn::instance_create, {GetB(c, bvar::x) - 3, c.B(bvar::y), obj_light_ai});
        ObjSet(obj_background, var::lightState, Val(1).v);
    }

    const RValue& t = c.G(var::temperature);
    const bool reading = Eq(c.V(var::active), 1) && Le(c.V(var::damage), 0);
    if (reading) {
        if (Ge(t, -30)) SetV(c, var::weatherIcon, 1);
        if (Le(t, -30) && Gt(t, -60)) SetV(c, var::weatherIcon, 2);
        if (Le(t, -60)) SetV(c, var::weatherIcon, 3);
    } else {
        SetV(c, var::weatherIcon, 0);
    }

    if (Le(t, -60) && Eq(c.V(var::notification), 0) && reading) PostNotification(c, 4, 2);
    else if (Gt(t, -60) && !Eq(c.V(var::notification), 0)) DismissNotification(c);
}

GAME_EVENT(obj_weatherstation_Draw_0)
{
    c.Inherited();
    c.Call(fn::draw_self);
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    c.Script(scr::draw_damage_light, {spr_lights_weatherstation, x - 85, y - 93});
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
    c.Call(fn::draw_sprite, {spr_weather_foreground, 0, x - 400, V(c, var::baseY) + 20});
    c.Call(fn::draw_sprite, {spr_ai_lamp, std::trunc(V(c, var::aiFrame)), x - 6, y});
}

// obj_heater: warm while the furnace is lit and the heater works and is
// switched on; its fan turns while warm.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_heater_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1}, {var::active, 1}, {var::level, 0}, {var::upgradable, 0}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::fanAngle, Val(c.Call(fn::random_range, {0, 360})).v);
    SetV(c, var::repairPoints, 3);
    c.Set(var::description, Text(var::description, 2).v);
    PutB(c, bvar::image_speed, 0);
}

GAME_EVENT(obj_heater_Step_0)
{
    c.Inherited();
    SetV(c, var::stat1, V(c, var::heat) * 100);
    const bool warm = !Eq(ObjGet(obj_furnance, var::heat).v, 0) && Le(c.V(var::damage), 0) && Eq(c.V(var::active), 1);
    SetV(c, var::heat, warm ? 1 : 0);
}

GAME_EVENT(obj_heater_Draw_0)
{
    c.Inherited();
    if (Eq(c.V(var::heat), 0)) {
        PutB(c, bvar::image_index, 0);
    } else {
        PutB(c, bvar::image_index, 1);
        if (Eq(c.G(var::pause), 0)) Inc(c, var::fanAngle, -7);
    }
    c.Call(fn::draw_self);
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    const Val sprite = c.B(bvar::sprite_index);
    if (Eq(sprite.v, spr_heater1)) c.Script(scr::draw_damage_light, {spr_lights_heater, x - 12, y - 5});
    else if (Eq(sprite.v, spr_heater2)) c.Script(scr::draw_damage_light, {spr_lights_heater, x - 17, y - 14});
    c.Call(fn::draw_sprite_ext, {spr_heater_fan, 0, x - 14, y + 27, 1, 1, Val(c.V(var::fanAngle)), 16777215, 1});
    c.Call(fn::shader_reset);
}

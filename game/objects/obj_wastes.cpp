// obj_wastes: the stock of salvaged wastes that pays for repairs and
// upgrades, drawn as a pile that rises with it.
#include <cmath>

#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_wastes_Create_0)
{
    c.Inherited();
    SetV(c, var::heat, 1);
    SetV(c, var::active, 1);
    SetV(c, var::amount, Eq(c.G(var::survival), 1) ? 0 : 8);
    const std::pair<int, double> rest[] = {{var::damagable, 0}, {var::level, 2}, {var::repairPoints, 6}, {var::upgradePoints, 4}};
    for (auto [slot, value] : rest) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 6).v);
}

GAME_EVENT(obj_wastes_Step_0)
{
    c.Inherited();
    c.Set(var::amount, Val(c.Call(fn::clamp, {Val(c.V(var::amount)), 0, V(c, var::level) * 10})).v);
    c.Set(var::stat1, c.V(var::amount));
}

GAME_EVENT(obj_wastes_Draw_0)
{
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y), amount = V(c, var::amount);
    c.Call(fn::draw_sprite, {spr_wastes_level, Val(c.Call(fn::ceil, {amount / 20})), x + 20, y - amount * 2.4});
    c.Call(fn::draw_sprite, {spr_wastes_front, std::trunc(V(c, var::level) / 2), x, y});
}

// obj_wood: the wood pile, capped at level × 10 and drawn as a gauge
// (no glitch: its Draw is its own).
#include <cmath>

#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_wood_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1},   {var::active, 1},      {var::amount, 0},
                                            {var::damagable, 0}, {var::level, 2},     {var::heightRatio, 2.2},
                                            {var::imageNumber, 0}, {var::upgradePoints, 4}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 1).v);
    PutB(c, bvar::image_speed, 0);
}

GAME_EVENT(obj_wood_Step_0)
{
    c.Inherited();
    c.Set(var::amount, Val(c.Call(fn::clamp, {Val(c.V(var::amount)), 0, V(c, var::level) * 10})).v);
    c.Set(var::stat1, c.V(var::amount));
}

GAME_EVENT(obj_wood_Draw_0)
{
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    c.Call(fn::draw_sprite, {spr_wood, std::trunc(V(c, var::level) / 2), x, y});
    const double top = y - V(c, var::heightRatio) * V(c, var::amount) + 80;
    c.Call(fn::draw_sprite, {spr_wood_level, std::trunc(V(c, var::imageNumber)), x + 2, top});
    c.Call(fn::draw_set_colour, {Val(c.Call(fn::make_colour_rgb, {9, 9, 13}))});
    c.Call(fn::draw_rectangle, {x - 47, top, x + 50, y + 79, false});
    c.Call(fn::draw_sprite, {spr_wood_indicator, 0, x - 39, y + 38});
}

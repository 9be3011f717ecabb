// obj_radio: a facility the player can select and read; it never breaks
// and is never upgraded.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_radio_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1},      {var::active, 1},       {var::level, 1},
                                            {var::upgradable, 0}, {var::damagable, 0},   {var::repairPoints, 4},
                                            {var::upgradePoints, 2}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 12).v);
}

GAME_EVENT(obj_radio_Step_0)
{
    c.Inherited();
    SetV(c, var::stat1, V(c, var::heat) * 100);
}

GAME_EVENT(obj_radio_Draw_0)
{
    c.Inherited();
    c.Call(fn::draw_self);
}

// obj_grave: a buried crew member's grave; the bury action gives it the
// member's name as its description.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_grave_Create_0)
{
    c.Inherited();
    c.Set(var::description, Val("empty").v);
    const std::pair<int, double> start[] = {{var::heat, 1},       {var::active, 1},   {var::level, 0},
                                            {var::upgradable, 0}, {var::damagable, 0}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.SetB(bvar::sprite_index, Val(c.Call(fn::choose, {spr_grave1, spr_grave2, spr_grave3})).v);
}

GAME_EVENT(obj_grave_Draw_0) { c.Call(fn::draw_self); }

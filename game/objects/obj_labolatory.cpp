// obj_labolatory: the greenhouse terminal. Its culture stage, foodLevel,
// withers while the laboratory is unpowered or damaged.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_labolatory_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1},      {var::active, 1},       {var::level, 1},
                                            {var::upgradable, 0}, {var::foodLevel, 0},   {var::repairPoints, 8},
                                            {var::upgradePoints, 1}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 8).v);
}

GAME_EVENT(obj_labolatory_Step_0)
{
    c.Inherited();
    SetV(c, var::stat1, V(c, var::heat) * 100);
    // A repair ends a little below 0 unless the frame times divide evenly:
    // every damage at or below 0 counts as working, as for any facility.
    const bool working = Eq(c.V(var::active), 1) && Le(c.V(var::damage), 0);
    if (!working && Eq(c.G(var::pause), 0))
        Inc(c, var::foodLevel, -(0.005 * Of(obj_game_control, var::secondsRatio) * 100));
    c.Set(var::active, c.G(var::energy));
    c.Set(var::foodLevel, Val(c.Call(fn::clamp, {Val(c.V(var::foodLevel)), 0, 9})).v);
}

GAME_EVENT(obj_labolatory_Draw_0)
{
    c.Inherited();
    PutB(c, bvar::image_index, Eq(c.V(var::active), 0) || Gt(c.V(var::damage), 0) ? 0 : 1);
    c.Call(fn::draw_self);
    c.Script(scr::draw_damage_light, {spr_lights_terminal, GetB(c, bvar::x) - 46, GetB(c, bvar::y) + 43});
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
}

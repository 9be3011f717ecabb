// obj_fridge: the food store; one portion spoils every game hour while it
// is broken or without power. A stored body leaves a fading blood overlay.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_fridge_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1}, {var::level, 2},        {var::active, 1},
                                            {var::amount, 0}, {var::damage, 1},     {var::repairPoints, 8},
                                            {var::upgradePoints, 4}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 3).v);
    SetV(c, var::blood, 0);
    c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), snd_fridge, true, 0});
}

GAME_EVENT(obj_fridge_Step_0)
{
    c.Inherited();
    c.Set(var::stat1, c.V(var::amount));
    const bool down = Gt(c.V(var::damage), 0) || Eq(c.V(var::active), 0);
    if (down && Eq(c.G(var::timeChange), 1) && Gt(c.V(var::amount), 0)) Inc(c, var::amount, -1);
    c.Set(var::amount, Val(c.Call(fn::clamp, {Val(c.V(var::amount)), 0, V(c, var::level) * 10})).v);
    c.Set(var::active, c.G(var::energy));
    if (Gt(c.V(var::blood), 0)) Inc(c, var::blood, -0.025);
}

GAME_EVENT(obj_fridge_Draw_0)
{
    c.Inherited();
    c.Call(fn::draw_self);
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    c.Call(fn::draw_sprite_ext, {spr_fridge_blood, 0, x, y, 1, 1, 0, 16777215, Val(c.V(var::blood))});
    c.Call(fn::draw_sprite, {spr_fridge_feeder, 0, x, y});
    c.Script(scr::draw_damage_light, {spr_lights_fridge, x - 70, y + 5});
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
}

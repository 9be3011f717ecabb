// obj_furnance: burns 0.75 wood from the pile every game hour while it
// works; lit while it works and the pile holds wood. A cold furnace posts a
// lasting notification once the tutorial is past its third step.
#include <cmath>

#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_furnance_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 0},      {var::active, 1},        {var::level, 0},
                                            {var::upgradable, 0}, {var::efficency, 18},   {var::fireAnimation, 0},
                                            {var::repairPoints, 6}, {var::upgradePoints, 3}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 0).v);
    c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), snd_furnance, true, 0});
}

GAME_EVENT(obj_furnance_Step_0)
{
    c.Inherited();
    SetV(c, var::stat1, V(c, var::heat) * 100);
    if (Eq(c.G(var::timeChange), 1) && Le(c.V(var::damage), 0) && Gt(ObjGet(obj_wood, var::amount).v, 0)) {
        ObjSet(obj_wood, var::amount, Val(Of(obj_wood, var::amount) - V(c, var::efficency) / 24).v);
        ObjSet(obj_wood, var::imageNumber, Val(std::fmod(Of(obj_wood, var::imageNumber) + 0.5, 4.0)).v);
    }
    const bool cold = Gt(c.V(var::damage), 0) || Le(ObjGet(obj_wood, var::amount).v, 0);
    SetV(c, var::heat, cold ? 0 : 1);
    if (Eq(c.V(var::heat), 0) && Eq(c.V(var::notification), 0) && Gt(ObjGet(obj_story, var::tutorialIndex).v, 3))
        PostNotification(c, 3, 1);
    else if (Eq(c.V(var::heat), 1) && !Eq(c.V(var::notification), 0))
        DismissNotification(c);
}

GAME_EVENT(obj_furnance_Draw_0)
{
    c.Inherited();
    if (Eq(c.V(var::heat), 0)) SetV(c, var::fireAnimation, 6);
    else if (!Eq(c.G(var::pause), 1)) SetV(c, var::fireAnimation, std::fmod(V(c, var::fireAnimation) + 0.2, 6.0));
    PutB(c, bvar::image_index, 1);
    c.Call(fn::draw_self);
    c.Call(fn::draw_sprite, {spr_fire, std::trunc(V(c, var::fireAnimation)), GetB(c, bvar::x) - 26, GetB(c, bvar::y) + 50});
    if (Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
}

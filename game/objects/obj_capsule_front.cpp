// obj_capsule_front: the front half of a rest capsule, created by its back
// half; follows its height, plays the matching front animation once and
// draws the capsule's status light.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_capsule_front_Create_0)
{
    SetV(c, var::host, 1);
    c.Set(var::animation, Val("front_0").v);
    const std::pair<int, double> start[] = {{var::active, 0}, {var::damage, 0}, {var::repairFrame, 2}, {var::frameSwitch, 0}};
    for (auto [slot, value] : start) SetV(c, slot, value);
}

GAME_EVENT(obj_capsule_front_Step_2)
{
    const int32_t host = int32_t(V(c, var::host));
    c.SetB(bvar::y, ObjGetB(host, bvar::y).v);
    if (kit::Text(c.Call(fn::skeleton_animation_get)) != kit::Text(c.V(var::animation))) {
        PutB(c, bvar::image_index, 0);
        c.Call(fn::skeleton_animation_set, {Val(c.V(var::animation))});
    }
    const bool playing = GetB(c, bvar::image_index) < GetB(c, bvar::image_number) - 1 && !Eq(c.G(var::pause), 1);
    PutB(c, bvar::image_speed, playing ? 1 : 0);
}

GAME_EVENT(obj_capsule_front_Draw_0)
{
    const int32_t host = int32_t(V(c, var::host));
    for (int slot : {var::active, var::damage, var::repairFrame, var::frameSwitch}) c.Set(slot, ObjGet(host, slot).v);
    c.Call(fn::draw_self);
    c.Script(scr::draw_damage_light, {spr_lights_capsule, GetB(c, bvar::x) - 59, GetB(c, bvar::y) - 63});
}

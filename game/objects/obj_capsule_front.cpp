// obj_capsule_front: the front half of a rest capsule, created by its back
// half; follows its height, plays the matching front animation once and
// draws the capsule's status light.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar host{var::host}, animation{var::animation}, active{var::active}, damage{var::damage},
    repairFrame{var::repairFrame}, frameSwitch{var::frameSwitch};
struct global {
    static constexpr GlobalVar pause{var::pause};
};
} // namespace

GAME_EVENT(obj_capsule_front_Create_0)
{
    host = 1;
    animation = "front_0";
    active = 0;
    damage = 0;
    repairFrame = 2;
    frameSwitch = 0;
}

GAME_EVENT(obj_capsule_front_Step_2)
{
    const int32_t back = int32_t(Num(host));
    y = ObjGetB(back, bvar::y);
    if (Text(skeleton_animation_get()) != Text(animation)) {
        image_index = 0;
        skeleton_animation_set(animation);
    }
    const bool playing = Num(image_index) < Num(image_number) - 1 && !(global::pause == 1);
    image_speed = playing ? 1 : 0;
}

GAME_EVENT(obj_capsule_front_Draw_0)
{
    const int32_t back = int32_t(Num(host));
    for (const SelfVar& v : {active, damage, repairFrame, frameSwitch}) v = ObjGet(back, v.slot());
    draw_self();
    c.Script(scr::draw_damage_light, {spr_lights_capsule, Num(x) - 59, Num(y) - 63});
}

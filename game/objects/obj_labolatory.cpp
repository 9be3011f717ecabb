// obj_labolatory: the greenhouse terminal. Its culture stage, foodLevel,
// withers while the laboratory is unpowered or damaged.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, upgradable{var::upgradable},
    foodLevel{var::foodLevel}, repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints},
    description{var::description}, stat1{var::stat1}, damage{var::damage}, glitchTime{var::glitchTime};
const GlobalVar energy{var::energy};
struct global {
    static constexpr GlobalVar pause{var::pause};
};
} // namespace

GAME_EVENT(obj_labolatory_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    level = 1;
    upgradable = 0;
    foodLevel = 0;
    repairPoints = 8;
    upgradePoints = 1;
    description = facility::Text(var::description, 8);
}

GAME_EVENT(obj_labolatory_Step_0)
{
    event_inherited();
    stat1 = Num(heat) * 100;
    // A repair ends a little below 0 unless the frame times divide evenly:
    // every damage at or below 0 counts as working, as for any facility.
    const bool working = active == 1 && damage <= 0;
    if (!working && global::pause == 0) foodLevel += -(0.005 * Num(ObjGet(obj_game_control, var::secondsRatio)) * 100);
    active = energy;
    foodLevel = clamp(foodLevel, 0, 9);
}

GAME_EVENT(obj_labolatory_Draw_0)
{
    event_inherited();
    image_index = active == 0 || damage > 0 ? 0 : 1;
    draw_self();
    c.Script(scr::draw_damage_light, {spr_lights_terminal, Num(x) - 46, Num(y) + 43});
    if (glitchTime > 0) shader_reset();
}

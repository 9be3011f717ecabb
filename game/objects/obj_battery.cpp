// obj_battery: the charge that powers the base while the plant is down,
// drained every game hour without the plant. The sole writer of the base's
// power flag, global.energy; a power cut keeps a notification on show.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, amount{var::amount},
    upgradable{var::upgradable}, damagable{var::damagable}, batteryMax{var::batteryMax},
    repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints}, description{var::description},
    stat1{var::stat1}, damage{var::damage}, notification{var::notification}, glitchTime{var::glitchTime};
struct global {
    static constexpr GlobalVar timeChange{var::timeChange}, energy{var::energy};
};
} // namespace

GAME_EVENT(obj_battery_Create_0)
{
    event_inherited();
    heat = 1;
    active = 0;
    level = 2;
    amount = 0;
    upgradable = 1;
    damagable = 0;
    // Hours that 100 units of charge last. The level 2 battery holds at most 20 units, which is
    // 14.4 hours.
    batteryMax = 72;
    repairPoints = 6;
    upgradePoints = 4;
    description = Text(var::description, 5);
}

GAME_EVENT(obj_battery_Step_0)
{
    event_inherited();
    // Taken before this step's drain and clamp, so the status panel's reading follows a change of
    // amount one step later.
    stat1 = amount;
    active = damage <= 0 && amount > 0 ? 1 : 0;
    // True while the power plant is not active, the reverse of what the name suggests.
    const bool plant = ObjGet(obj_powerplant, var::active) == 0;
    // active was settled above, so the drain that empties the battery cuts the power one step
    // later: 1 unit becomes about -0.39, is clamped to 0, and the next step finds active at 0.
    if (plant && damage <= 0 && global::timeChange == 1) amount += -(100 / Num(batteryMax));

    if (active == 0 && plant) {
        global::energy = 0;
        // The test for 0 keeps a lasting power cut from posting a new notification every step.
        if (notification == 0) PostNotification(c, 8, 0);
    } else {
        global::energy = 1;
        if (!(notification == 0)) DismissNotification(c);
    }
    // Kept last, so it catches both a drain below zero and a charge above level × 10.
    amount = clamp(amount, 0, Num(level) * 10);
}

GAME_EVENT(obj_battery_Draw_0)
{
    event_inherited();
    draw_self();
    const double px = Num(x), py = Num(y);
    const Val light = ObjGet(obj_middleground_front, var::lightsAlpha);
    if (light > 0) draw_sprite_ext(spr_battery_light, 1, px, py, 1, 1, 0, 16777215, light);
    draw_set_colour(4235519);
    // A full charge is 130 pixels high: 10 units at level 2 are 50 percent, or 65 pixels. The bar
    // grows up from py + 21, and when full its top meets the frame sprite's position at py - 109.
    const double h = Num(amount) / (Num(level) * 10) * 100 * 1.3;
    draw_rectangle(px - 21, py + 21, px + 5, py + 21 - h, false);
    draw_sprite(spr_battery_bar, 0, px - 21, py - 109);
    // Ends the shader in force during a glitch, so the foreground is drawn without it.
    if (glitchTime > 0) shader_reset();
    draw_sprite(spr_battery_foreground, 0, px, py);
}

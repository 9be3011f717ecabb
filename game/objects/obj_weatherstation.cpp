// obj_weatherstation: sorts the outside temperature into a weather icon
// while powered and working, warns of frost at -60 and below, and lights
// the AI lamp on the story's appointed hour.
#include <cmath>

#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar aiFrame{var::aiFrame}, weatherIcon{var::weatherIcon}, heat{var::heat}, active{var::active},
    level{var::level}, upgradable{var::upgradable}, damagable{var::damagable}, repairPoints{var::repairPoints},
    upgradePoints{var::upgradePoints}, description{var::description}, baseY{var::baseY}, stat1{var::stat1},
    damage{var::damage}, notification{var::notification}, glitchTime{var::glitchTime};
const GlobalVar temperature{var::temperature}, energy{var::energy}, dayCounter{var::dayCounter},
    gameLenght{var::gameLenght};
struct global {
    static constexpr GlobalVar time{var::time};
};
} // namespace

GAME_EVENT(obj_weatherstation_Create_0)
{
    event_inherited();
    aiFrame = 0;
    weatherIcon = 0;
    heat = 1;
    active = 1;
    level = 2;
    upgradable = 1;
    damagable = 0;
    repairPoints = 6;
    upgradePoints = 2;
    description = facility::Text(var::description, 7);
    // The foreground is drawn from this stored height, so it stays put if y changes later.
    baseY = y;
}

GAME_EVENT(obj_weatherstation_Step_0)
{
    event_inherited();
    stat1 = temperature;
    // Power is copied anew on each step, so the 1 set in Create lasts only until the first step.
    active = energy;
    if (dayCounter <= 10) damagable = 1;

    // With a gameLenght of 30 this is round(20) - 4, so the lamp's day is 16.
    const Val lampDay = c.Call(fn::round, {gameLenght / 1.5}) - 4;
    const Val hour = c.Call(fn::round, {global::time});
    // The lamp gains half a frame per step and needs 90 matching steps to reach 45. Outside the
    // appointed hour it keeps the frame it has.
    if (Val(dayCounter) == lampDay && hour == ObjGet(obj_story, var::eventTime) && aiFrame < 45) aiFrame += 0.5;
    // aiFrame stays at 45 once it gets there, so the existence test is what stops another light
    // from being created on every step.
    if (aiFrame >= 45 && !instance_exists(obj_light_ai)) {
        instance_create(Num(x) - 3, y, obj_light_ai);
        ObjSet(obj_background, var::lightState, 1);
    }

    const Val t = temperature;
    const bool reading = active == 1 && damage <= 0;
    if (reading) {
        // At exactly -30 both this test and the next one hold; the later assignment wins and gives
        // icon 2.
        if (t >= -30) weatherIcon = 1;
        if (t <= -30 && t > -60) weatherIcon = 2;
        if (t <= -60) weatherIcon = 3;
    } else {
        weatherIcon = 0;
    }

    // A nonzero notification means the warning is already posted, which keeps it from being posted
    // again on each step. Only a temperature above -60 takes it down: losing power or being
    // damaged in the cold leaves it standing.
    if (t <= -60 && notification == 0 && reading) facility::PostNotification(c, 4, 2);
    else if (t > -60 && !(notification == 0)) facility::DismissNotification(c);
}

GAME_EVENT(obj_weatherstation_Draw_0)
{
    event_inherited();
    draw_self();
    const double px = Num(x), py = Num(y);
    c.Script(scr::draw_damage_light, {spr_lights_weatherstation, px - 85, py - 93});
    // While glitchTime runs, the shader is reset here so that the foreground and the lamp are
    // drawn without it.
    if (glitchTime > 0) shader_reset();
    draw_sprite(spr_weather_foreground, 0, px - 400, Num(baseY) + 20);
    draw_sprite(spr_ai_lamp, std::trunc(Num(aiFrame)), px - 6, py);
}

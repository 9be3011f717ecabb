// obj_fridge: the food store; one portion spoils every game hour while it
// is broken or without power. A stored body leaves a fading blood overlay.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
// Holds ten portions per level and loses them while it cannot cool. Each event runs the inherited
// one first and then adds the fridge's own part. Step takes the hour tick from timeChange and the
// power from the global energy, and Draw layers the blood and the feeder over the fridge.
const SelfVar heat{var::heat}, level{var::level}, active{var::active}, amount{var::amount}, damage{var::damage},
    repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints}, description{var::description},
    blood{var::blood}, sEmitter{var::sEmitter}, stat1{var::stat1}, glitchTime{var::glitchTime};
struct global {
    static constexpr GlobalVar timeChange{var::timeChange}, energy{var::energy};
};
} // namespace

GAME_EVENT(obj_fridge_Create_0)
{
    event_inherited();
    heat = 1;
    level = 2;
    active = 1;
    amount = 0;
    damage = 1;
    repairPoints = 8;
    upgradePoints = 4;
    description = Text(var::description, 3);
    blood = 0;
    audio_play_sound_on(sEmitter, snd_fridge, true, 0);
}

GAME_EVENT(obj_fridge_Step_0)
{
    event_inherited();
    stat1 = amount;
    const bool down = damage > 0 || active == 0;
    // timeChange is 1 for a single step per hour, so one portion goes and not one in each step.
    if (down && global::timeChange == 1 && amount > 0) amount += -1;
    // The upper limit also cuts off surplus food: level 2 holds 20, so 23 becomes 20.
    amount = clamp(amount, 0, Num(level) * 10);
    // Set after the spoilage test, so a power cut counts from the next step on.
    active = global::energy;
    if (blood > 0) blood += -0.025;
}

GAME_EVENT(obj_fridge_Draw_0)
{
    event_inherited();
    draw_self();
    const double px = Num(x), py = Num(y);
    draw_sprite_ext(spr_fridge_blood, 0, px, py, 1, 1, 0, 16777215, blood);
    draw_sprite(spr_fridge_feeder, 0, px, py);
    c.Script(scr::draw_damage_light, {spr_lights_fridge, px - 70, py + 5});
    if (glitchTime > 0) shader_reset();
}

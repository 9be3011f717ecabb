// obj_powerplant: burns its fuel every game hour while it runs, at a rate
// set by the difficulty; with both capsules raised and empty it can break,
// also by running dry. While it is down the shield curtain drops and the
// status lights of the base blink.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {

const SelfVar heat{var::heat}, active{var::active}, level{var::level}, amount{var::amount},
    efficency{var::efficency}, damagable{var::damagable}, upgradable{var::upgradable}, capsuleSafe{var::capsuleSafe},
    repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints}, description{var::description},
    shield{var::shield}, activeFrame{var::activeFrame}, activeSwitch{var::activeSwitch}, stat1{var::stat1},
    upY{var::upY}, playerAttached{var::playerAttached}, damage{var::damage}, repairOn{var::repairOn},
    damageCooldown{var::damageCooldown}, sEmitter{var::sEmitter}, xEmitter{var::xEmitter}, glitchTime{var::glitchTime};
struct global {
    static constexpr GlobalVar timeChange{var::timeChange}, difficulty{var::difficulty};
};

} // namespace

GAME_EVENT(obj_powerplant_Create_0)
{
    event_inherited();
    heat = 1;
    active = 0;
    level = 10;
    // Capacity is ten times the level, so level 10 starts with a full 100, the same bound that
    // Step clamps to.
    amount = Num(level) * 10;
    efficency = Num(level) * 10;
    damagable = 0;
    upgradable = 0;
    capsuleSafe = 0;
    repairPoints = 6;
    upgradePoints = 6;
    description = Text(var::description, 4);
    shield = 0;
    activeFrame = 0;
    activeSwitch = 0;
}

GAME_EVENT(obj_powerplant_Step_0)
{
    event_inherited();
    stat1 = Num(heat) * 100;

    // Inside the With loop the instance variables are the capsule's, so the plant's own counter
    // has to be reached through its id.
    const int32_t me = int32_t(Num(id));
    // Counted afresh each step; without the reset the sum would run past 2 and the test for
    // exactly two raised, empty capsules would fail.
    capsuleSafe = 0;
    for (With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        if (y <= Num(upY) && playerAttached == 0) ObjSet(me, var::capsuleSafe, Of(me, var::capsuleSafe) + 1);
    }
    const bool safe = capsuleSafe == 2;
    damagable = safe ? 1 : 0;
    active = damage > 0 ? 0 : 1;

    const bool tick = active == 1 && global::timeChange == 1;
    // With efficency at 100, a tick burns about 1.39 on difficulty 1 and 4.17 on difficulty 2, so
    // a full store lasts about 72 or 24 ticks.
    if (global::difficulty == 1 && tick) amount += -(Num(efficency) / 72);
    if (global::difficulty == 2 && tick) amount += -(Num(efficency) / 24);

    if (active == 1 && !audio_is_playing(snd_powerplant)) audio_play_sound_on(sEmitter, snd_powerplant, true, 0);

    // The test for exactly 0 relies on the clamp below: 0.5 less 4.17 gives -3.67, is clamped to
    // 0, and the break can follow in the next step.
    if (amount == 0 && repairOn == 0 && damageCooldown < 0 && safe) damage = 1;
    if (damage < 0.2 && repairOn == 1) amount = Num(level) * 10;
    amount = clamp(amount, 0, Num(level) * 10);

    // damage is tested as well because active was worked out before the line that may have just
    // broken the plant.
    if (damage > 0 || active == 0) {
        // shield is still 0 only in the first step of an outage, so the switch sound plays once,
        // and only if the battery holds charge.
        if (ObjGet(obj_battery, var::amount) > 0 && shield == 0) audio_play_sound(snd_battery_switch, 0, false);
        shield = 1;
        activeSwitch += 0.03;
        // At 0.03 a step the blink flips about every 34 steps. Setting activeSwitch back to 0 also
        // keeps the second test from undoing the flip in the same step.
        if (activeSwitch >= 1 && !(activeFrame == 0)) {
            activeFrame = 0;
            activeSwitch = 0;
        }
        if (activeSwitch >= 1 && !(activeFrame == 3)) {
            activeFrame = 3;
            activeSwitch = 0;
        }
    } else if (shield == 1) {
        shield = 0;
    }

    const Val curtain = ObjGet(obj_middlegorund_back, var::powershieldY);
    // A larger y is lower. From 2103 the curtain drops by 5 a step and stops at 2173 after 14
    // steps; the way back at 0.5 a step takes 140.
    if (shield == 1 && curtain < 2170) {
        ObjSet(obj_middlegorund_back, var::powershieldY, Num(curtain) + 5);
        if (!audio_is_playing(snd_powerplant_shield_down))
            audio_play_sound_on(xEmitter, snd_powerplant_shield_down, false, 0);
    }
    if (shield == 0 && curtain > 2103) {
        ObjSet(obj_middlegorund_back, var::powershieldY, Num(curtain) - 0.5);
        if (!audio_is_playing(snd_powerplant_shield_up)) audio_play_sound_on(xEmitter, snd_powerplant_shield_up, false, 0);
    }
}

GAME_EVENT(obj_powerplant_Draw_0)
{
    event_inherited();
    if (active == 0 || damage > 0) image_index = 0;
    draw_self();
    if (glitchTime > 0) shader_reset();
}

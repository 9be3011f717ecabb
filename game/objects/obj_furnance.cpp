// obj_furnance: burns 0.75 wood from the pile every game hour while it
// works; lit while it works and the pile holds wood. A cold furnace posts a
// lasting notification once the tutorial is past its third step.
#include <cmath>

#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
// Turns wood into heat, which is either 0 or 1. Step burns first and decides on heat afterwards,
// so the tick that uses up the pile also puts the fire out in the same step. The wood itself
// belongs to obj_wood, whose amount and picture are changed from here, while Draw animates the
// fire from heat alone.
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, upgradable{var::upgradable},
    efficency{var::efficency}, fireAnimation{var::fireAnimation}, repairPoints{var::repairPoints},
    upgradePoints{var::upgradePoints}, description{var::description}, sEmitter{var::sEmitter}, stat1{var::stat1},
    damage{var::damage}, notification{var::notification}, glitchTime{var::glitchTime};
struct global {
    static constexpr GlobalVar timeChange{var::timeChange}, pause{var::pause};
};
} // namespace

GAME_EVENT(obj_furnance_Create_0)
{
    event_inherited();
    heat = 0;
    active = 1;
    level = 0;
    upgradable = 0;
    efficency = 18;
    fireAnimation = 0;
    repairPoints = 6;
    upgradePoints = 3;
    description = Text(var::description, 0);
    audio_play_sound_on(sEmitter, snd_furnance, true, 0);
}

GAME_EVENT(obj_furnance_Step_0)
{
    event_inherited();
    stat1 = Num(heat) * 100;
    if (global::timeChange == 1 && damage <= 0 && ObjGet(obj_wood, var::amount) > 0) {
        // efficency is the wood for 24 hours: 18 / 24 = 0.75 a tick. A pile of 0.5 drops to -0.25,
        // so the test for cold has to be <= 0 and not == 0.
        ObjSet(obj_wood, var::amount, Of(obj_wood, var::amount) - Num(efficency) / 24);
        ObjSet(obj_wood, var::imageNumber, std::fmod(Of(obj_wood, var::imageNumber) + 0.5, 4.0));
    }
    const bool cold = damage > 0 || ObjGet(obj_wood, var::amount) <= 0;
    heat = cold ? 0 : 1;
    // Testing notification against 0 limits posting to when none is up and dismissing to when one
    // is, as this line runs in every step.
    if (heat == 0 && notification == 0 && ObjGet(obj_story, var::tutorialIndex) > 3) PostNotification(c, 3, 1);
    else if (heat == 1 && !(notification == 0)) DismissNotification(c);
}

GAME_EVENT(obj_furnance_Draw_0)
{
    event_inherited();
    // Frame 6 shows the cold furnace and lies outside the burning loop, which wraps below 6: 5.9 +
    // 0.2 gives 0.1. A pause holds the current frame.
    if (heat == 0) fireAnimation = 6;
    else if (!(global::pause == 1)) fireAnimation = std::fmod(Num(fireAnimation) + 0.2, 6.0);
    image_index = 1;
    draw_self();
    draw_sprite(spr_fire, std::trunc(Num(fireAnimation)), Num(x) - 26, Num(y) + 50);
    if (glitchTime > 0) shader_reset();
}

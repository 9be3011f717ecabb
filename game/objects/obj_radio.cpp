// obj_radio: a facility the player can select and read; it never breaks
// and is never upgraded.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, upgradable{var::upgradable},
    damagable{var::damagable}, repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints},
    description{var::description}, stat1{var::stat1};
} // namespace

GAME_EVENT(obj_radio_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    level = 1;
    upgradable = 0;
    damagable = 0;
    repairPoints = 4;
    upgradePoints = 2;
    description = Text(var::description, 12);
}

GAME_EVENT(obj_radio_Step_0)
{
    event_inherited();
    stat1 = Num(heat) * 100;
}

GAME_EVENT(obj_radio_Draw_0)
{
    event_inherited();
    draw_self();
}

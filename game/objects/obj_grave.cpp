// obj_grave: a buried crew member's grave; the bury action gives it the
// member's name as its description.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar description{var::description}, heat{var::heat}, active{var::active}, level{var::level},
    upgradable{var::upgradable}, damagable{var::damagable};
} // namespace

GAME_EVENT(obj_grave_Create_0)
{
    event_inherited();
    description = "empty";
    heat = 1;
    active = 1;
    level = 0;
    upgradable = 0;
    damagable = 0;
    sprite_index = choose(spr_grave1, spr_grave2, spr_grave3);
}

GAME_EVENT(obj_grave_Draw_0) { draw_self(); }

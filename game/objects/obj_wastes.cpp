// obj_wastes: the stock of salvaged wastes that pays for repairs and
// upgrades, drawn as a pile that rises with it.
#include <cmath>

#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar heat{var::heat}, active{var::active}, amount{var::amount}, damagable{var::damagable},
    level{var::level}, repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints},
    description{var::description}, stat1{var::stat1};
const GlobalVar survival{var::survival};
} // namespace

GAME_EVENT(obj_wastes_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    // A survival game starts with no stock; otherwise it starts with 8 of the 20 that level 2 can
    // hold.
    amount = survival == 1 ? 0 : 8;
    damagable = 0;
    level = 2;
    repairPoints = 6;
    upgradePoints = 4;
    description = facility::Text(var::description, 6);
}

GAME_EVENT(obj_wastes_Step_0)
{
    event_inherited();
    // Stock above level × 10 is lost on the next step, so at level 2 an amount of 23 becomes 20.
    amount = clamp(amount, 0, Num(level) * 10);
    stat1 = amount;
}

GAME_EVENT(obj_wastes_Draw_0)
{
    const double px = Num(x), py = Num(y), pile = Num(amount);
    // Frame 0 is used only for an empty stock: 1 to 20 gives frame 1, 21 to 40 frame 2. Each unit
    // lifts the sprite 2.4 pixels, so 8 units raise it by 19.2.
    draw_sprite(spr_wastes_level, c.Call(fn::ceil, {pile / 20}), px + 20, py - pile * 2.4);
    draw_sprite(spr_wastes_front, std::trunc(Num(level) / 2), px, py);
}

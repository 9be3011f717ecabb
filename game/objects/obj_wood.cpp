// obj_wood: the wood pile, capped at level × 10 and drawn as a gauge
// (no glitch: its Draw is its own).
#include <cmath>

#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
const SelfVar heat{var::heat}, active{var::active}, amount{var::amount}, damagable{var::damagable},
    level{var::level}, heightRatio{var::heightRatio}, imageNumber{var::imageNumber},
    upgradePoints{var::upgradePoints}, description{var::description}, stat1{var::stat1};
} // namespace

GAME_EVENT(obj_wood_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    amount = 0;
    damagable = 0;
    level = 2;
    heightRatio = 2.2;
    imageNumber = 0;
    upgradePoints = 4;
    description = Text(var::description, 1);
    image_speed = 0;
}

GAME_EVENT(obj_wood_Step_0)
{
    event_inherited();
    amount = clamp(amount, 0, Num(level) * 10);
    stat1 = amount;
}

GAME_EVENT(obj_wood_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_sprite(spr_wood, std::trunc(Num(level) / 2), px, py);
    const double top = py - Num(heightRatio) * Num(amount) + 80;
    draw_sprite(spr_wood_level, std::trunc(Num(imageNumber)), px + 2, top);
    draw_set_colour(make_colour_rgb(9, 9, 13));
    draw_rectangle(px - 47, top, px + 50, py + 79, false);
    // The face of the pile: rows of log ends stacked from the floor up to
    // the level, the dark fill showing between them and under the top.
    const double frame = std::trunc(Num(imageNumber));
    for (double row = py + 80; row - 22 >= top; row -= 22) draw_sprite(spr_wood_level, frame, px + 2, row - 1);
    draw_sprite(spr_wood_indicator, 0, px - 39, py + 38);
}

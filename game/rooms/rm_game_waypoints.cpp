// Instance creation code of the game room: the trees of the forest and the
// wastelands.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar downloadRate{var::downloadRate}, amount{var::amount};
const GlobalVar survival{var::survival}, difficulty{var::difficulty};
} // namespace

GAME_ROOMCC(rm_game_457) { sprite_index = spr_tree5; }
GAME_ROOMCC(rm_game_456) { sprite_index = spr_tree6; }
GAME_ROOMCC(rm_game_450) { sprite_index = spr_tree4; }
GAME_ROOMCC(rm_game_440) { sprite_index = spr_tree1; }
GAME_ROOMCC(rm_game_449) { sprite_index = spr_tree3; }
GAME_ROOMCC(rm_game_454) { sprite_index = spr_tree5; }
GAME_ROOMCC(rm_game_455) { sprite_index = spr_tree2; }

GAME_ROOMCC(rm_game_445)
{
    // Destroying the instance does not end this code; the line below still runs.
    if (survival == 1) instance_destroy();
    downloadRate = 0.5;
}

GAME_ROOMCC(rm_game_447)
{
    sprite_index = spr_waypoint_wastes2;
    // Lower depths are drawn later, so this one appears in front of the two wastes at -13.
    depth = -19;
    // On other difficulties the rate stays as the Create event left it, since creation code runs
    // after Create.
    if (difficulty == 2) downloadRate = 0.5;
}

GAME_ROOMCC(rm_game_448)
{
    sprite_index = spr_waypoint_wastes3;
    depth = -13;
}

GAME_ROOMCC(rm_game_451)
{
    sprite_index = spr_waypoint_wastes3;
    depth = -13;
    // Only this instance gets its own amount; rm_game_448 has the same sprite and depth but keeps
    // the amount it was created with.
    amount = 500000;
}

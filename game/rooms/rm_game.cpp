// Instance creation code of the game room: the weather overlays' positions,
// the window light's height and the ship light's survival rule.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar capsuleId{var::capsuleId};
const GlobalVar survival{var::survival};
} // namespace

GAME_ROOMCC(rm_game_459) { y = 0; }

GAME_ROOMCC(rm_game_460)
{
    x = 0;
    y = -8;
}

// The heaters of the second and fourth rooms stand upright.
GAME_ROOMCC(rm_game_438) { sprite_index = spr_heater2; }
GAME_ROOMCC(rm_game_439) { sprite_index = spr_heater2; }

// Each heat layer covers its own room of the base.
GAME_ROOMCC(rm_game_444) { sprite_index = spr_heatlayer_1; }
GAME_ROOMCC(rm_game_441) { sprite_index = spr_heatlayer_2; }
GAME_ROOMCC(rm_game_442) { sprite_index = spr_heatlayer_3; }
GAME_ROOMCC(rm_game_443) { sprite_index = spr_heatlayer_4; }

// The rest capsules' places.
GAME_ROOMCC(rm_game_453) { capsuleId = 1; }
GAME_ROOMCC(rm_game_452) { capsuleId = 2; }

// The window light hangs on the facade.
GAME_ROOMCC(rm_game_446) { y = 2492; }

// No ship lights in a survival game.
GAME_ROOMCC(rm_game_458)
{
    if (survival == 1) instance_destroy();
}

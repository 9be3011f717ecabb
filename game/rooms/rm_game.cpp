// Instance creation code of the game room: the weather overlays' positions,
// the window light's height and the ship light's survival rule.
#include "kit/Kit.h"

using namespace kit;

GAME_ROOMCC(rm_game_459) { c.SetB(bvar::y, Val(0).v); }

GAME_ROOMCC(rm_game_460)
{
    c.SetB(bvar::x, Val(0).v);
    c.SetB(bvar::y, Val(-8).v);
}

// The heaters of the second and fourth rooms stand upright.
GAME_ROOMCC(rm_game_438) { c.SetB(bvar::sprite_index, Val(spr_heater2).v); }
GAME_ROOMCC(rm_game_439) { c.SetB(bvar::sprite_index, Val(spr_heater2).v); }

// Each heat layer covers its own room of the base.
GAME_ROOMCC(rm_game_444) { c.SetB(bvar::sprite_index, Val(spr_heatlayer_1).v); }
GAME_ROOMCC(rm_game_441) { c.SetB(bvar::sprite_index, Val(spr_heatlayer_2).v); }
GAME_ROOMCC(rm_game_442) { c.SetB(bvar::sprite_index, Val(spr_heatlayer_3).v); }
GAME_ROOMCC(rm_game_443) { c.SetB(bvar::sprite_index, Val(spr_heatlayer_4).v); }

// The rest capsules' places.
GAME_ROOMCC(rm_game_453) { c.Set(var::capsuleId, Val(1).v); }
GAME_ROOMCC(rm_game_452) { c.Set(var::capsuleId, Val(2).v); }

// The window light hangs on the facade.
GAME_ROOMCC(rm_game_446) { c.SetB(bvar::y, Val(2492).v); }

// No ship lights in a survival game.
GAME_ROOMCC(rm_game_458)
{
    if (Eq(c.G(var::survival), 1)) c.Call(fn::instance_destroy);
}

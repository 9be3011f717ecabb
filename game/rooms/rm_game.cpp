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

// The window light hangs on the facade.
GAME_ROOMCC(rm_game_446) { c.SetB(bvar::y, Val(2492).v); }

// No ship lights in a survival game.
GAME_ROOMCC(rm_game_458)
{
    if (Eq(c.G(var::survival), 1)) c.Call(fn::instance_destroy);
}

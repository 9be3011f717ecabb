// Instance creation code of the game room: the weather overlays' positions.
#include "kit/Kit.h"

using namespace kit;

GAME_ROOMCC(rm_game_459) { c.SetB(bvar::y, Val(0).v); }

GAME_ROOMCC(rm_game_460)
{
    c.SetB(bvar::x, Val(0).v);
    c.SetB(bvar::y, Val(-8).v);
}

// Instance creation code of the main menu: the row each settings hover area
// stands for.
#include "kit/Kit.h"

using namespace kit;

GAME_ROOMCC(rm_mainmenu_430) { c.Set(var::buttonId, Val(0).v); }
GAME_ROOMCC(rm_mainmenu_431) { c.Set(var::buttonId, Val(1).v); }
GAME_ROOMCC(rm_mainmenu_432) { c.Set(var::buttonId, Val(2).v); }
GAME_ROOMCC(rm_mainmenu_433) {}
GAME_ROOMCC(rm_mainmenu_434) { c.Set(var::buttonId, Val(6).v); }
GAME_ROOMCC(rm_mainmenu_435) { c.Set(var::buttonId, Val(4).v); }
GAME_ROOMCC(rm_mainmenu_436) { c.Set(var::buttonId, Val(5).v); }

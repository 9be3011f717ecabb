// Instance creation code of the main menu: the row each settings hover area
// stands for.
#include "kit/Script.h"

using namespace kit;

namespace {
const SelfVar buttonId{var::buttonId};
} // namespace

GAME_ROOMCC(rm_mainmenu_430) { buttonId = 0; }
GAME_ROOMCC(rm_mainmenu_431) { buttonId = 1; }
GAME_ROOMCC(rm_mainmenu_432) { buttonId = 2; }
GAME_ROOMCC(rm_mainmenu_433) {}
GAME_ROOMCC(rm_mainmenu_434) { buttonId = 6; }
GAME_ROOMCC(rm_mainmenu_435) { buttonId = 4; }
GAME_ROOMCC(rm_mainmenu_436) { buttonId = 5; }

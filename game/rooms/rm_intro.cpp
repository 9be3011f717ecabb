// Instance creation code of the intro: the director plays the intro.
#include "kit/Kit.h"

using namespace kit;

GAME_ROOMCC(rm_intro_437) { c.Set(var::cutscene, Val(1).v); }

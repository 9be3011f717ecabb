// Instance creation code of the outro: the director plays the ending.
#include "kit/Kit.h"

using namespace kit;

GAME_ROOMCC(rm_outro_461) { c.Set(var::cutscene, Val(2).v); }

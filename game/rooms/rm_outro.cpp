// Instance creation code of the outro: the director plays the ending.
#include "kit/Script.h"

using namespace kit;

namespace {
const SelfVar cutscene{var::cutscene};
} // namespace

GAME_ROOMCC(rm_outro_461) { cutscene = 2; }

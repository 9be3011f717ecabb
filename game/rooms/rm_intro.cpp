// Instance creation code of the intro: the director plays the intro.
#include "kit/Script.h"

using namespace kit;

namespace {
const SelfVar cutscene{var::cutscene};
} // namespace

GAME_ROOMCC(rm_intro_437) { cutscene = 1; }

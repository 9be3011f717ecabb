// obj_light_box_powerplant: the power plant's inside light; the plant's
// scenery moves it out of sight while no engineer works there and puts it
// back at baseY.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar baseY{var::baseY};
} // namespace

GAME_EVENT(obj_light_box_powerplant_Create_0)
{
    event_inherited();
    baseY = y;
}

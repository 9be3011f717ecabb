// obj_light_follow: a light that walks with its host, mirrored by the
// host's walking direction.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar host{var::host};
} // namespace

GAME_EVENT(obj_light_follow_Create_0)
{
    event_inherited();
    host = 0;
}

GAME_EVENT(obj_light_follow_Step_0)
{
    event_inherited();
    const int32_t owner = int32_t(Num(host));
    x = ObjGetB(owner, bvar::x);
    const Val facing = ObjGetB(owner, bvar::direction);
    if (facing == 0) image_xscale = -1;
    if (facing == 180) image_xscale = 1;
}

// obj_zoom_independent: keeps its size on screen whatever the width of
// view 0, by scaling with it.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar offsetX{var::offsetX}, offsetY{var::offsetY};
} // namespace

GAME_EVENT(obj_zoom_independent_Create_0)
{
    offsetX = 0;
    offsetY = 0;
}

GAME_EVENT(obj_zoom_independent_Step_0)
{
    const Val scale = c.B(bvar::view_wview, 0) / 1920;
    image_xscale = scale;
    image_yscale = scale;
}

GAME_EVENT(obj_zoom_independent_Step_2) {}

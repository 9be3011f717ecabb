// obj_ui_rest_obsolete: an older rest icon, shown while the main panel's
// choice is its position. Nothing creates it.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar host{var::host}, position{var::position};
} // namespace

GAME_EVENT(obj_ui_rest_obsolete_Create_0)
{
    event_inherited();
    host = 0;
    position = 2;
}

GAME_EVENT(obj_ui_rest_obsolete_Step_0) { visible = ObjGet(obj_ui_main, var::choice) == Val(position) ? 1 : 0; }

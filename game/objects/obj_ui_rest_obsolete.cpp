// obj_ui_rest_obsolete: an older rest icon, shown while the main panel's
// choice is its position. Nothing creates it.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_ui_rest_obsolete_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::position, Val(2).v);
}

GAME_EVENT(obj_ui_rest_obsolete_Step_0)
{
    c.SetB(bvar::visible, Val(Same(ObjGet(obj_ui_main, var::choice).v, c.V(var::position)) ? 1 : 0).v);
}

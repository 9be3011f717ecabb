// obj_module1: a wrecked ship module; once repaired it waits 30 drawn
// frames, then rises and fades away and counts itself in the end module.
#include "kit/Script.h"
#include "scripts/ship_module.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_module1_Create_0) { ship::ModuleCreate(c, 90, 20); }

GAME_EVENT(obj_module1_Draw_0)
{
    ship::ModuleDraw(c, spr_module1_background, spr_lights_module1, Num(x), Num(y) - 18);
}

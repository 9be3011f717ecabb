// obj_module3: a wrecked ship module; once repaired it waits 30 drawn
// frames, then rises and fades away and counts itself in the end module.
#include "kit/Script.h"
#include "scripts/ship_module.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_module3_Create_0) { ship::ModuleCreate(c, 70, 19); }

GAME_EVENT(obj_module3_Draw_0)
{
    ship::ModuleDraw(c, spr_module3_background, spr_lights_module3, Num(x) - 62, Num(y) - 14);
}

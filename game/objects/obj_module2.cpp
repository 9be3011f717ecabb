// obj_module2: a wrecked ship module; once repaired it waits 30 drawn
// frames, then rises and fades away and counts itself in the end module.
#include "kit/Script.h"
#include "scripts/ship_module.h"

using namespace kit;
using namespace kit::script;

GAME_EVENT(obj_module2_Create_0) { ship::ModuleCreate(c, 50, 18); }

GAME_EVENT(obj_module2_Draw_0)
{
    ship::ModuleDraw(c, spr_module2_background, spr_lights_module2, Num(x) - 29, Num(y) + 12);
}

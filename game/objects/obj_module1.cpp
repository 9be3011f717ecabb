// obj_module1: a wrecked ship module; once repaired it waits 30 drawn
// frames, then rises and fades away and counts itself in the end module.
#include "scripts/ship_module.h"

GAME_EVENT(obj_module1_Create_0) { ship::ModuleCreate(c, 90, 20); }

GAME_EVENT(obj_module1_Draw_0)
{
    const double x = facility::GetB(c, varnholt::bvar::x), y = facility::GetB(c, varnholt::bvar::y);
    ship::ModuleDraw(c, varnholt::spr_module1_background, varnholt::spr_lights_module1, x, y - 18);
}

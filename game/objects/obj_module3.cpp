// obj_module3: a wrecked ship module; once repaired it waits 30 drawn
// frames, then rises and fades away and counts itself in the end module.
#include "scripts/ship_module.h"

GAME_EVENT(obj_module3_Create_0) { ship::ModuleCreate(c, 70, 19); }

GAME_EVENT(obj_module3_Draw_0)
{
    const double x = facility::GetB(c, varnholt::bvar::x), y = facility::GetB(c, varnholt::bvar::y);
    ship::ModuleDraw(c, varnholt::spr_module3_background, varnholt::spr_lights_module3, x - 62, y - 14);
}

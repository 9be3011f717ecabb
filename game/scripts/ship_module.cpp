#include "scripts/ship_module.h"

using namespace kit;
using namespace facility;

namespace ship {

void ModuleCreate(Ctx& c, double repairPoints, int descriptionIndex)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1}, {var::active, 1}, {var::level, 0}, {var::upgradable, 0},
                                            {var::damage, 1}, {var::repairPoints, repairPoints}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, descriptionIndex).v);
    PutB(c, bvar::image_speed, 0);
    SetV(c, var::backAlpha, 1);
    c.Set(var::backY, c.B(bvar::y).v);
    SetV(c, var::coolDown, 0);
    if (Eq(c.G(var::survival), 1)) {
        FreeOwnEmitters(c);
        c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

void ModuleDraw(Ctx& c, int backgroundSprite, int lightSprite, double lightX, double lightY)
{
    c.Call(fn::draw_set_alpha, {Val(c.V(var::backAlpha))});
    c.Call(fn::draw_sprite, {backgroundSprite, 0, c.B(bvar::x), Val(c.V(var::backY))});
    c.Call(fn::draw_self);
    c.Script(scr::draw_damage_light, {lightSprite, lightX, lightY});
    c.Call(fn::draw_set_alpha, {1});
    if (Le(c.V(var::damage), 0)) Inc(c, var::coolDown, 1);
    if (Le(c.V(var::damage), 0) && Ge(c.V(var::coolDown), 30)) {
        Inc(c, var::backAlpha, -0.01);
        c.SetB(bvar::image_alpha, c.V(var::backAlpha));
        PutB(c, bvar::y, GetB(c, bvar::y) - 2.2);
    }
    if (Le(c.B(bvar::image_alpha).v, 0)) {
        ObjSet(obj_module_end, var::on, Val(Of(obj_module_end, var::on) + 1).v);
        FreeOwnEmitters(c);
        c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

} // namespace ship

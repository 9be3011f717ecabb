/*
 * Sets up a ship module and runs its departure once it is repaired. Create gives it its starting
 * state, or removes it at once in survival. Draw is also the clock: it counts a delay in coolDown,
 * then fades and lifts the module until it is counted in obj_module_end and destroyed.
 */
#include "scripts/ship_module.h"

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, upgradable{var::upgradable},
    damage{var::damage}, repairPoints{var::repairPoints}, description{var::description}, backAlpha{var::backAlpha},
    backY{var::backY}, coolDown{var::coolDown};
struct global {
    static constexpr GlobalVar survival{var::survival};
};
} // namespace

namespace ship {

void ModuleCreate(Ctx& c, double points, int descriptionIndex)
{
    event_inherited();
    heat = 1;
    active = 1;
    level = 0;
    upgradable = 0;
    damage = 1;
    repairPoints = points;
    description = Text(var::description, descriptionIndex);
    image_speed = 0;
    backAlpha = 1;
    // Draw keeps the background at this height while y climbs.
    backY = y;
    coolDown = 0;
    if (global::survival == 1) {
        FreeOwnEmitters(c);
        instance_destroy(id, false);
    }
}

void ModuleDraw(Ctx& c, int backgroundSprite, int lightSprite, double lightX, double lightY)
{
    draw_set_alpha(backAlpha);
    draw_sprite(backgroundSprite, 0, x, backY);
    draw_self();
    c.Script(scr::draw_damage_light, {lightSprite, lightX, lightY});
    draw_set_alpha(1);
    if (damage <= 0) coolDown += 1;
    // The 30th draw with no damage left starts the fade; about 100 draws later the module has
    // risen some 220 pixels.
    if (damage <= 0 && coolDown >= 30) {
        backAlpha += -0.01;
        image_alpha = backAlpha;
        y = Num(y) - 2.2;
    }
    if (image_alpha <= 0) {
        ObjSet(obj_module_end, var::on, Of(obj_module_end, var::on) + 1);
        FreeOwnEmitters(c);
        instance_destroy(id, false);
    }
}

} // namespace ship

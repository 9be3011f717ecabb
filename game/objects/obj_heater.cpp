// obj_heater: warm while the furnace is lit and the heater works and is
// switched on; its fan turns while warm.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {
const SelfVar heat{var::heat}, active{var::active}, level{var::level}, upgradable{var::upgradable},
    fanAngle{var::fanAngle}, repairPoints{var::repairPoints}, description{var::description}, stat1{var::stat1},
    damage{var::damage};
struct global {
    static constexpr GlobalVar pause{var::pause};
};
} // namespace

GAME_EVENT(obj_heater_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    level = 0;
    upgradable = 0;
    fanAngle = random_range(0, 360);
    repairPoints = 3;
    description = Text(var::description, 2);
    image_speed = 0;
}

GAME_EVENT(obj_heater_Step_0)
{
    event_inherited();
    // Read before heat is set again below, so stat1 shows the previous step's state: 100 for warm,
    // 0 for cold.
    stat1 = Num(heat) * 100;
    // Damage at or below 0 counts as working. All three tests must pass, so a lit furnace with
    // active at 0 still leaves heat at 0.
    const bool warm = !(ObjGet(obj_furnance, var::heat) == 0) && damage <= 0 && active == 1;
    heat = warm ? 1 : 0;
}

GAME_EVENT(obj_heater_Draw_0)
{
    event_inherited();
    if (heat == 0) {
        image_index = 0;
    } else {
        image_index = 1;
        // The fan turns 7 degrees per drawn frame; during a pause it keeps its angle while the
        // warm image stays.
        if (global::pause == 0) fanAngle += -7;
    }
    draw_self();
    const double px = Num(x), py = Num(y);
    const Val sprite = sprite_index;
    if (sprite == spr_heater1) c.Script(scr::draw_damage_light, {spr_lights_heater, px - 12, py - 5});
    else if (sprite == spr_heater2) c.Script(scr::draw_damage_light, {spr_lights_heater, px - 17, py - 14});
    draw_sprite_ext(spr_heater_fan, 0, px - 14, py + 27, 1, 1, fanAngle, 16777215, 1);
    // Reset after the fan, so a shader still set here covers the fan too but does not carry into
    // later drawing.
    shader_reset();
}

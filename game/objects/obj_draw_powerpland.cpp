// obj_draw_powerpland: the power plant's building around the facility.
// While an engineer works there (engeneer = 1) its front and curtain fade
// with the walls on zooming in and its inside light is shown; otherwise
// both stay opaque and the light is moved out of sight.
#include <algorithm>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Draws the plant from values that other objects own: positions from obj_middlegorund_back, fades
// from obj_middleground_front, damage from obj_powerplant. The order of the calls is the layering,
// from the middle part through front, lamp and inside light to the curtain. The draw event also
// changes state, as it limits lightsAlpha and moves obj_light_box_powerplant, so skipping it would
// alter more than the picture.
constexpr int c_white = 16777215;

const SelfVar engeneer{var::engeneer};
struct global {
    static constexpr GlobalVar day{var::day};
};

double Back(int slot) { return Num(ObjGet(obj_middlegorund_back, slot)); }
double Front(int slot) { return Num(ObjGet(obj_middleground_front, slot)); }
void DrawExt(int sprite, int frame, double px, double py, double alpha)
{
    draw_sprite_ext(sprite, frame, px, py, 1, 1, 0, c_white, alpha);
}

} // namespace

GAME_EVENT(obj_draw_powerpland_Create_0) { engeneer = 0; }

GAME_EVENT(obj_draw_powerpland_Draw_0)
{
    const double plantX = Back(var::powerplantX), plantY = Back(var::powerplantY);
    const double shieldX = Back(var::powershieldX), shieldY = Back(var::powershieldY);
    const bool engineer = engeneer == 1;
    const bool zoomedOut = ObjGet(obj_camera, var::zoom) == 1;

    draw_sprite(spr_powerplant_middle, 0, plantX, plantY);
    DrawExt(spr_powerplant_front, 0, plantX, plantY, engineer ? Front(var::wallAlpha) : 1);

    // The lamp's frame follows damage: 1 gives frame 0, 0 or less gives frame 1, and 0.4 gives the
    // whole part of repairFrame. Above 1 no lamp is drawn.
    const Val damage = ObjGet(obj_powerplant, var::damage);
    const double lampX = Num(ObjGetB(obj_powerplant, bvar::x)) - 40;
    const double lampY = Num(ObjGetB(obj_powerplant, bvar::y)) + 59;
    if (damage == 1) draw_sprite(spr_lights_powerplant, 0, lampX, lampY);
    else if (damage <= 0) draw_sprite(spr_lights_powerplant, 1, lampX, lampY);
    else if (damage < 1)
        draw_sprite(spr_lights_powerplant, int(Num(ObjGet(obj_powerplant, var::repairFrame))), lampX, lampY);

    if (global::day == 1) {
        const double lights = Front(var::lightsAlpha);
        if (lights > 0) DrawExt(spr_powerplant_light, zoomedOut ? 0 : 1, plantX, plantY, lights);
        // Stored back so that the curtain code below reads the limited value: 1.2 becomes 1. While
        // day is not 1 the value stays as it was.
        ObjSet(obj_middleground_front, var::lightsAlpha, std::clamp(lights, 0.0, 1.0));
    }

    if (engineer) {
        // Undoes the move to -400 that the other branch makes while no engineer works here.
        ObjSetB(obj_light_box_powerplant, bvar::y, ObjGet(obj_light_box_powerplant, var::baseY));
        DrawExt(spr_powerplant_curtain, 0, shieldX, shieldY, Front(var::wallAlpha));
        if (Front(var::lightsAlpha) > 0 && zoomedOut)
            DrawExt(spr_powerplant_curtain, 1, shieldX, shieldY, Front(var::lightsAlpha));
    } else {
        ObjSetB(obj_light_box_powerplant, bvar::y, -400);
        DrawExt(spr_powerplant_curtain, 0, shieldX, shieldY, 1);
        DrawExt(spr_powerplant_curtain, 1, shieldX, shieldY, Front(var::lightsAlpha));
    }
}

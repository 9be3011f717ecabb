// obj_draw_powerpland: the power plant's building around the facility.
// While an engineer works there (engeneer = 1) its front and curtain fade
// with the walls on zooming in and its inside light is shown; otherwise
// both stay opaque and the light is moved out of sight.
#include <algorithm>

#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

double Back(int slot) { return Num(ObjGet(obj_middlegorund_back, slot).v); }
double Front(int slot) { return Num(ObjGet(obj_middleground_front, slot).v); }
void DrawExt(Ctx& c, int sprite, int frame, double x, double y, double alpha)
{
    c.Call(fn::draw_sprite_ext, {sprite, frame, x, y, 1, 1, 0, c_white, alpha});
}

} // namespace

GAME_EVENT(obj_draw_powerpland_Create_0) { c.Set(var::engeneer, Val(0).v); }

GAME_EVENT(obj_draw_powerpland_Draw_0)
{
    const double plantX = Back(var::powerplantX), plantY = Back(var::powerplantY);
    const double shieldX = Back(var::powershieldX), shieldY = Back(var::powershieldY);
    const bool engineer = Eq(c.V(var::engeneer), 1);
    const bool zoomedOut = Eq(ObjGet(obj_camera, var::zoom).v, 1);

    c.Call(fn::draw_sprite, {spr_powerplant_middle, 0, plantX, plantY});
    DrawExt(c, spr_powerplant_front, 0, plantX, plantY, engineer ? Front(var::wallAlpha) : 1);

    const Val damage = ObjGet(obj_powerplant, var::damage);
    const double lampX = Num(ObjGetB(obj_powerplant, bvar::x).v) - 40;
    const double lampY = Num(ObjGetB(obj_powerplant, bvar::y).v) + 59;
    if (Eq(damage.v, 1)) c.Call(fn::draw_sprite, {spr_lights_powerplant, 0, lampX, lampY});
    else if (Le(damage.v, 0)) c.Call(fn::draw_sprite, {spr_lights_powerplant, 1, lampX, lampY});
    else if (Lt(damage.v, 1))
        c.Call(fn::draw_sprite,
               {spr_lights_powerplant, int(Num(ObjGet(obj_powerplant, var::repairFrame).v)), lampX, lampY});

    if (Eq(c.G(var::day), 1)) {
        const double lights = Front(var::lightsAlpha);
        if (lights > 0) DrawExt(c, spr_powerplant_light, zoomedOut ? 0 : 1, plantX, plantY, lights);
        ObjSet(obj_middleground_front, var::lightsAlpha, Val(std::clamp(lights, 0.0, 1.0)).v);
    }

    if (engineer) {
        ObjSetB(obj_light_box_powerplant, bvar::y, ObjGet(obj_light_box_powerplant, var::baseY).v);
        DrawExt(c, spr_powerplant_curtain, 0, shieldX, shieldY, Front(var::wallAlpha));
        if (Front(var::lightsAlpha) > 0 && zoomedOut)
            DrawExt(c, spr_powerplant_curtain, 1, shieldX, shieldY, Front(var::lightsAlpha));
    } else {
        ObjSetB(obj_light_box_powerplant, bvar::y, Val(-400).v);
        DrawExt(c, spr_powerplant_curtain, 0, shieldX, shieldY, 1);
        DrawExt(c, spr_powerplant_curtain, 1, shieldX, shieldY, Front(var::lightsAlpha));
    }
}

// obj_middlegorund_back: the base's buildings and the land around them
// behind the facilities and the crew, fixed to the world; also the
// laboratory's background, the ship, the back of the power plant and the
// red monitors that flicker during a quake.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr double kPanelY = 1180;

bool Survival(Ctx& c) { return !Eq(c.G(var::survival), 0); }
void Draw(Ctx& c, int sprite, double x, double y) { c.Call(fn::draw_sprite, {sprite, 0, x, y}); }

} // namespace

GAME_EVENT(obj_middlegorund_back_Create_0)
{
    c.Set(var::powerplantX, Val(11489.28).v);
    c.Set(var::powerplantY, Val(2185).v);
    c.Set(var::powershieldX, Add(c.V(var::powerplantX), Val(435).v).v);
    c.Set(var::powershieldY, Val(2107).v);
    c.Set(var::redMonitors, Val(0).v);
}

GAME_EVENT(obj_middlegorund_back_Draw_0)
{
    c.Call(fn::draw_sprite,
           {spr_labolatory_backgrounds, int(Num(ObjGet(obj_labolatory, var::foodLevel).v)), 10105, 2390});

    const bool survival = Survival(c);
    Draw(c, spr_middle01, 0, kPanelY);
    Draw(c, spr_middle02, 2048, kPanelY);
    Draw(c, survival ? spr_middle03_survival : spr_middle03, 4096, kPanelY);
    Draw(c, survival ? spr_middle04_survival : spr_middle04, 6144, kPanelY);
    Draw(c, survival ? spr_middle05_survival : spr_middle05, 8192, kPanelY);

    if (Exists(c, obj_screenshake) || Exists(c, obj_monolithshake))
        c.Set(var::redMonitors, Val(c.Call(fn::choose, {0, 1, 1, 1, 1})).v);
    else c.Set(var::redMonitors, Val(0).v);
    if (Eq(c.G(var::survival), 1) || Exists(c, obj_light_scanner)) c.Set(var::redMonitors, Val(1).v);

    // Nothing stands in the strip at 14336: open snow.
    Draw(c, spr_middle06, 10240, kPanelY);
    Draw(c, spr_middle07, 12288, kPanelY);
    Draw(c, spr_middle09, 16384, kPanelY);
    Draw(c, spr_middle10, 18432, kPanelY);
    Draw(c, spr_middle11, 20480, kPanelY);
    Draw(c, spr_middle12, 22528, kPanelY);

    if (Eq(c.G(var::survival), 0)) Draw(c, spr_middle_ship, 5982, 1607);
    else Draw(c, spr_middle_ship_survival, 5974, 1607);
    const double plantX = Num(c.V(var::powerplantX)), plantY = Num(c.V(var::powerplantY));
    Draw(c, spr_powerplant_curtain_back, Num(c.V(var::powershieldX)), Num(c.V(var::powershieldY)));
    Draw(c, spr_powerplant_back, plantX, plantY);
    if (Eq(c.V(var::redMonitors), 1)) {
        Draw(c, spr_red_monitors, 8859, 2541);
        Draw(c, spr_red_monitors2, plantX + 480, plantY + 266);
    }
}

// obj_middlegorund_back: the base's buildings and the land around them
// behind the facilities and the crew, fixed to the world; also the
// laboratory's background, the ship, the back of the power plant and the
// red monitors that flicker during a quake.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr double kPanelY = 1180;

const SelfVar powerplantX{var::powerplantX}, powerplantY{var::powerplantY}, powershieldX{var::powershieldX},
    powershieldY{var::powershieldY}, redMonitors{var::redMonitors};
const GlobalVar survival{var::survival};

void Draw(int sprite, double px, double py) { draw_sprite(sprite, 0, px, py); }

} // namespace

GAME_EVENT(obj_middlegorund_back_Create_0)
{
    powerplantX = 11489.28;
    powerplantY = 2185;
    powershieldX = powerplantX + 435;
    powershieldY = 2107;
    redMonitors = 0;
}

GAME_EVENT(obj_middlegorund_back_Draw_0)
{
    draw_sprite(spr_labolatory_backgrounds, int(Num(ObjGet(obj_labolatory, var::foodLevel))), 10105, 2390);

    const bool survivalGame = !(survival == 0);
    Draw(spr_middle01, 0, kPanelY);
    Draw(spr_middle02, 2048, kPanelY);
    Draw(survivalGame ? spr_middle03_survival : spr_middle03, 4096, kPanelY);
    Draw(survivalGame ? spr_middle04_survival : spr_middle04, 6144, kPanelY);
    Draw(survivalGame ? spr_middle05_survival : spr_middle05, 8192, kPanelY);

    if (instance_exists(obj_screenshake) || instance_exists(obj_monolithshake)) redMonitors = choose(0, 1, 1, 1, 1);
    else redMonitors = 0;
    if (survival == 1 || instance_exists(obj_light_scanner)) redMonitors = 1;

    // Nothing stands in the strip at 14336: open snow.
    Draw(spr_middle06, 10240, kPanelY);
    Draw(spr_middle07, 12288, kPanelY);
    Draw(spr_middle09, 16384, kPanelY);
    Draw(spr_middle10, 18432, kPanelY);
    Draw(spr_middle11, 20480, kPanelY);
    Draw(spr_middle12, 22528, kPanelY);

    if (survival == 0) Draw(spr_middle_ship, 5982, 1607);
    else Draw(spr_middle_ship_survival, 5974, 1607);
    const double plantX = Num(powerplantX), plantY = Num(powerplantY);
    Draw(spr_powerplant_curtain_back, Num(powershieldX), Num(powershieldY));
    Draw(spr_powerplant_back, plantX, plantY);
    if (redMonitors == 1) {
        Draw(spr_red_monitors, 8859, 2541);
        Draw(spr_red_monitors2, plantX + 480, plantY + 266);
    }
}

// obj_middleground_front: the base's front in front of the facilities and
// the crew. Its walls fade out when the camera zooms in; on a calm day its
// light overlays brighten early and dim later.
#include <algorithm>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;
// All strips drawn here share this top edge, so pieces placed 2048 apart line up; only the ship's
// light has its own height.
constexpr double kPanelY = 1180;

const SelfVar wallAlpha{var::wallAlpha}, lightsAlpha{var::lightsAlpha};
const GlobalVar survival{var::survival}, day{var::day}, dayHour{var::dayHour};
struct global {
    static constexpr GlobalVar pause{var::pause}, time{var::time};
};

void Draw(int sprite, double px, double py) { draw_sprite(sprite, 0, px, py); }
void DrawFaded(int sprite, double px, double py, double alpha)
{
    draw_sprite_ext(sprite, 0, px, py, 1, 1, 0, c_white, alpha);
}

} // namespace

GAME_EVENT(obj_middleground_front_Create_0)
{
    wallAlpha = 1;
    lightsAlpha = 0;
}

GAME_EVENT(obj_middleground_front_Draw_0)
{
    const bool survivalGame = !(survival == 0);
    Draw(spr_middle_front01, 0, kPanelY);
    Draw(spr_middle_front02, 2048, kPanelY);
    Draw(survivalGame ? spr_middle_front03_survival : spr_middle_front03, 4096, kPanelY);
    Draw(survivalGame ? spr_middle_front04_survival : spr_middle_front04, 6144, kPanelY);
    Draw(spr_middle_front05, 8192, kPanelY);
    Draw(spr_middle_front06, 10240, kPanelY);
    Draw(spr_middle_front07, 12288, kPanelY);
    // The jump from 12288 to 16384 leaves the strip at 14336 bare, the same gap that
    // obj_middlegorund_back leaves.
    Draw(spr_middle_front08, 16384, kPanelY);
    Draw(spr_middle_front09, 18432, kPanelY);
    Draw(spr_middle_front10, 20480, kPanelY);
    Draw(spr_middle_front11, 22528, kPanelY);

    // Read before the zoom test below, so a change of opacity shows one drawn frame later.
    const double walls = Num(wallAlpha);
    DrawFaded(spr_middle_walls01, 6144, kPanelY, walls);
    DrawFaded(spr_middle_walls02, 8192, kPanelY, walls);
    DrawFaded(spr_middle_walls03, 10240, kPanelY, walls);

    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (zoom > 1 && wallAlpha > 0) wallAlpha = walls - 0.1;
    if (zoom == 1 && wallAlpha < 1) wallAlpha = walls + 0.1;

    // In other weather or at night the event ends here: no overlay is drawn and lightsAlpha keeps
    // its value for the next calm day. Drawing that must happen regardless belongs above this
    // line.
    if (!(day == 1 && ObjGet(obj_game_control, var::weather) == 0)) return;
    const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio));
    const double hour = Num(dayHour);
    // With dayHour at 8 the lights brighten while time is below 10, hold from 10 to 12 and dim
    // after 12, at half the speed.
    if (global::pause == 0 && global::time < hour + 2) lightsAlpha = Num(lightsAlpha) + ratio / 6;
    if (global::pause == 0 && global::time > hour + 4) lightsAlpha = Num(lightsAlpha) - ratio / 12;
    const double lights = Num(lightsAlpha);
    if (zoom == 1) {
        DrawFaded(spr_light03, 4096, kPanelY, lights);
        DrawFaded(spr_light04, 6144, kPanelY, lights);
        DrawFaded(spr_light05, 8192, kPanelY, lights);
        DrawFaded(spr_light06, 10240, kPanelY, lights);
        DrawFaded(spr_light_ship, 5982, 1607, lights);
    } else {
        DrawFaded(spr_light_inside_03, 4096, kPanelY, lights);
        DrawFaded(spr_light_inside_04, 6144, kPanelY, lights);
        DrawFaded(spr_light_inside_05, 8192, kPanelY, lights);
        DrawFaded(spr_light_inside_06, 10240, kPanelY, lights);
    }
    // Clamping the stored value keeps sums from piling up: 0.98 plus 0.05 is drawn as 1.03 but
    // kept as 1, so dimming starts from 1 at once.
    lightsAlpha = std::clamp(lights, 0.0, 1.0);
}

// obj_middleground_front: the base's front in front of the facilities and
// the crew. Its walls fade out when the camera zooms in; on a calm day its
// light overlays brighten early and dim later.
#include <algorithm>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;
constexpr double kPanelY = 1180;

void Draw(Ctx& c, int sprite, double x, double y) { c.Call(fn::draw_sprite, {sprite, 0, x, y}); }
void DrawFaded(Ctx& c, int sprite, double x, double y, double alpha)
{
    c.Call(fn::draw_sprite_ext, {sprite, 0, x, y, 1, 1, 0, c_white, alpha});
}

} // namespace

GAME_EVENT(obj_middleground_front_Create_0)
{
    c.Set(var::wallAlpha, Val(1).v);
    c.Set(var::lightsAlpha, Val(0).v);
}

GAME_EVENT(obj_middleground_front_Draw_0)
{
    const bool survival = !Eq(c.G(var::survival), 0);
    Draw(c, spr_middle_front01, 0, kPanelY);
    Draw(c, spr_middle_front02, 2048, kPanelY);
    Draw(c, survival ? spr_middle_front03_survival : spr_middle_front03, 4096, kPanelY);
    Draw(c, survival ? spr_middle_front04_survival : spr_middle_front04, 6144, kPanelY);
    Draw(c, spr_middle_front05, 8192, kPanelY);
    Draw(c, spr_middle_front06, 10240, kPanelY);
    Draw(c, spr_middle_front07, 12288, kPanelY);
    Draw(c, spr_middle_front08, 16384, kPanelY);
    Draw(c, spr_middle_front09, 18432, kPanelY);
    Draw(c, spr_middle_front10, 20480, kPanelY);
    Draw(c, spr_middle_front11, 22528, kPanelY);

    const double wallAlpha = V(c, var::wallAlpha);
    DrawFaded(c, spr_middle_walls01, 6144, kPanelY, wallAlpha);
    DrawFaded(c, spr_middle_walls02, 8192, kPanelY, wallAlpha);
    DrawFaded(c, spr_middle_walls03, 10240, kPanelY, wallAlpha);

    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (Gt(zoom.v, 1) && Gt(c.V(var::wallAlpha), 0)) c.Set(var::wallAlpha, Val(wallAlpha - 0.1).v);
    if (Eq(zoom.v, 1) && Lt(c.V(var::wallAlpha), 1)) c.Set(var::wallAlpha, Val(wallAlpha + 0.1).v);

    if (!(Eq(c.G(var::day), 1) && Eq(ObjGet(obj_game_control, var::weather).v, 0))) return;
    const double ratio = Num(ObjGet(obj_game_control, var::secondsRatio).v);
    const double dayHour = Num(c.G(var::dayHour));
    if (Eq(c.G(var::pause), 0) && Lt(c.G(var::time), dayHour + 2))
        c.Set(var::lightsAlpha, Val(V(c, var::lightsAlpha) + ratio / 6).v);
    if (Eq(c.G(var::pause), 0) && Gt(c.G(var::time), dayHour + 4))
        c.Set(var::lightsAlpha, Val(V(c, var::lightsAlpha) - ratio / 12).v);
    const double lights = V(c, var::lightsAlpha);
    if (Eq(zoom.v, 1)) {
        DrawFaded(c, spr_light03, 4096, kPanelY, lights);
        DrawFaded(c, spr_light04, 6144, kPanelY, lights);
        DrawFaded(c, spr_light05, 8192, kPanelY, lights);
        DrawFaded(c, spr_light06, 10240, kPanelY, lights);
        DrawFaded(c, spr_light_ship, 5982, 1607, lights);
    } else {
        DrawFaded(c, spr_light_inside_03, 4096, kPanelY, lights);
        DrawFaded(c, spr_light_inside_04, 6144, kPanelY, lights);
        DrawFaded(c, spr_light_inside_05, 8192, kPanelY, lights);
        DrawFaded(c, spr_light_inside_06, 10240, kPanelY, lights);
    }
    c.Set(var::lightsAlpha, Val(std::clamp(lights, 0.0, 1.0)).v);
}

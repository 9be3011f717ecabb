// obj_background: the farthest layer of the game room. Drifting clouds,
// ten distant landscape panels moving at 0.15 of the camera's travel, the
// distance haze, the monolith group, and the dark-sky and night overlays.
#include <tuple>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;
constexpr double kRoomWidth = 23040, kWrapBelow = -4300;

struct Cloud {
    int sprite, slot;
    double y, drift;
};
constexpr Cloud kClouds[] = {
    {spr_cloud1, var::cloudX1, 500, 200}, {spr_cloud2, var::cloudX2, 200, 200}, {spr_cloud3, var::cloudX3, 300, 100},
    {spr_cloud4, var::cloudX4, 400, 100}, {spr_cloud5, var::cloudX5, 200, 200}, {spr_cloud6, var::cloudX6, 200, 100},
    {spr_cloud7, var::cloudX7, 600, 100},
};

struct Panel {
    int sprite;
    double dx, dy;
};
constexpr Panel kPanels[] = {
    {spr_bkg01, 0, 1670},     {spr_bkg02, 2048, 1670},  {spr_bkg03, 4096, 1640},  {spr_bkg04, 6144, 1640},
    {spr_bkg05, 8192, 1640},  {spr_bkg06, 10240, 1640}, {spr_bkg07, 12288, 1640}, {spr_bkg08, 14336, 1640},
    {spr_bkg09, 16384, 1640}, {spr_bkg10, 18432, 1640},
};

void DrawCloud(Ctx& c, const Cloud& k)
{
    c.Call(fn::draw_sprite_ext, {k.sprite, 0, Val(c.V(k.slot)), k.y, 3, 3, 0, c_white, 0.6});
}

// A full-room overlay: 1100 square stretched to 23100 by 1650.
void DrawOverlay(Ctx& c, int sprite, double alpha)
{
    c.Call(fn::draw_sprite_ext, {sprite, 0, 0, 0, 21, 1.5, 0, c_white, alpha});
}

// The monolith's stages: where each rise ends and how fast the weather
// station on its shoulder climbs with it.
struct Stage {
    double level, target, stationRise;
};
constexpr Stage kStages[] = {{1, 1990, 0.05}, {2, 1230, 0.09}, {3, 480, 0.09}};

// Step: the monolith climbs 0.6 a step towards its stage's height, lifting
// the weather station and shaking the camera; at the height the shake stops
// and the quake fades out. In survival it stands risen and open at once.
void MonolithRise(Ctx& c)
{
    if (Eq(c.G(var::pause), 0)) {
        for (const Stage& s : kStages) {
            if (!Eq(c.V(var::monolithLevel), s.level)) continue;
            if (Gt(c.V(var::monolithY), s.target)) {
                c.Set(var::monolithY, Val(V(c, var::monolithY) - 0.6).v);
                const double stationY = Num(ObjGetB(obj_weatherstation, bvar::y).v);
                ObjSetB(obj_weatherstation, bvar::y, Val(stationY - s.stationRise).v);
                if (!Exists(c, obj_monolithshake)) c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_monolithshake});
            } else {
                c.Call(fn::instance_destroy, {obj_monolithshake, false});
                c.Call(fn::audio_sound_gain, {snd_monolithquake, 0, 500});
            }
        }
    }
    if (Eq(c.G(var::survival), 1) && !Eq(c.V(var::monolithY), 480)) {
        c.Set(var::monolithY, Val(480).v);
        c.Set(var::coverX, Val(460).v);
        c.Set(var::coverY, Val(262).v);
        c.Set(var::eyeY, Val(120).v);
        c.Set(var::darkSkyAlpha, Val(0.8).v);
        c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_light_monolith});
    }
}

// Draw: once woken, the cover slides aside, then the eye opens, then the
// monolith's light comes on (and again whenever it is gone).
void MonolithAwaken(Ctx& c)
{
    const bool running = Eq(c.G(var::pause), 0);
    if (Eq(c.V(var::lightState), 1) && running && Lt(c.V(var::coverX), 460)) {
        c.Set(var::coverX, Val(V(c, var::coverX) + 0.3).v);
        c.Set(var::coverY, Val(V(c, var::coverY) + 0.17).v);
        if (Ge(c.V(var::coverX), 460)) c.Set(var::lightState, Val(2).v);
    }
    if (Eq(c.V(var::lightState), 2) && running && Lt(c.V(var::eyeY), 120)) {
        c.Set(var::eyeY, Val(V(c, var::eyeY) + 0.2).v);
        if (Ge(c.V(var::eyeY), 120)) c.Set(var::lightState, Val(3).v);
    }
    if (Eq(c.V(var::lightState), 3) && !Exists(c, obj_light_monolith))
        c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_light_monolith});
}

} // namespace

GAME_EVENT(obj_background_Create_0)
{
    c.SetB(bvar::x, Val(-320).v);
    c.SetB(bvar::y, Val(-420).v);
    c.Set(var::monolithY, Val(2490).v);
    for (int slot : {var::monolithLevel, var::darkSkyAlpha, var::coverX, var::coverY, var::eyeY, var::lightState})
        c.Set(slot, Val(0).v);
    c.Set(var::vBaseX, c.B(bvar::x).v);
    for (int k = 0; k < 7; ++k) c.Set(kClouds[k].slot, Val(3000 * k).v);
}

GAME_EVENT(obj_background_Step_0)
{
    c.SetB(bvar::x, Val(V(c, var::vBaseX) + 0.15 * Num(ObjGetB(obj_camera, bvar::x).v)).v);
    MonolithRise(c);
}

GAME_EVENT(obj_background_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    for (int k : {0, 2, 4, 6}) DrawCloud(c, kClouds[k]);
    for (const Panel& p : kPanels) c.Call(fn::draw_sprite, {p.sprite, 0, x + p.dx, y + p.dy});
    DrawOverlay(c, spr_distance_layer, 1);

    const double monolithY = V(c, var::monolithY);
    for (auto [sprite, dx, dy] : {std::tuple{spr_monolith, 10732.0, 0.0},
                                  {spr_monolith_eye, 12426.0, 290 + V(c, var::eyeY)},
                                  {spr_monolith_cover, 12320 + V(c, var::coverX), 117 + V(c, var::coverY)}})
        c.Call(fn::draw_sprite_ext, {sprite, 0, x + dx, y + monolithY + dy, 1.8, 1.8, 0, c_white, 1});
    MonolithAwaken(c);
    c.Call(fn::draw_sprite, {spr_monolith_mask1, 0, x + 10240, y + 1790});
    c.Call(fn::draw_sprite, {spr_monolith_mask2, 0, x + 12288, y + 1790});

    if (Gt(c.G(var::dayCounter), 8) && Eq(c.G(var::dayChange), 1) && Lt(c.V(var::darkSkyAlpha), 0.8))
        c.Set(var::darkSkyAlpha, Val(V(c, var::darkSkyAlpha) + 0.05).v);
    DrawOverlay(c, spr_darksky_layer, V(c, var::darkSkyAlpha));
    const Val dayAlpha = ObjGet(obj_lightning, var::dayAlpha);
    if (Gt(dayAlpha.v, 0)) DrawOverlay(c, spr_night_layer, Num(dayAlpha.v));

    for (int k : {1, 3, 5}) DrawCloud(c, kClouds[k]);

    if (Eq(c.G(var::pause), 0)) {
        const double wind = Num(c.G(var::wind)), ratio = Num(ObjGet(obj_game_control, var::secondsRatio).v);
        for (const Cloud& k : kClouds) c.Set(k.slot, Val(V(c, k.slot) - wind * k.drift * ratio).v);
    }
    for (const Cloud& k : kClouds)
        if (V(c, k.slot) < kWrapBelow) c.Set(k.slot, Val(kRoomWidth).v);
}

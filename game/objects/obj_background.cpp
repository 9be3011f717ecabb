// obj_background: the farthest layer of the game room. Drifting clouds,
// ten distant landscape panels moving at 0.15 of the camera's travel, the
// distance haze, the monolith group, and the dark-sky and night overlays.
#include <tuple>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;
constexpr double kRoomWidth = 23040, kWrapBelow = -4300;

const SelfVar monolithY{var::monolithY}, monolithLevel{var::monolithLevel}, darkSkyAlpha{var::darkSkyAlpha},
    coverX{var::coverX}, coverY{var::coverY}, eyeY{var::eyeY}, lightState{var::lightState}, vBaseX{var::vBaseX};
const GlobalVar survival{var::survival}, dayCounter{var::dayCounter}, dayChange{var::dayChange}, wind{var::wind};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause};
};

struct Cloud {
    int sprite;
    SelfVar at;
    double top, drift;
};
const Cloud kClouds[] = {
    {spr_cloud1, SelfVar{var::cloudX1}, 500, 200}, {spr_cloud2, SelfVar{var::cloudX2}, 200, 200},
    {spr_cloud3, SelfVar{var::cloudX3}, 300, 100}, {spr_cloud4, SelfVar{var::cloudX4}, 400, 100},
    {spr_cloud5, SelfVar{var::cloudX5}, 200, 200}, {spr_cloud6, SelfVar{var::cloudX6}, 200, 100},
    {spr_cloud7, SelfVar{var::cloudX7}, 600, 100},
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

void DrawCloud(const Cloud& k) { draw_sprite_ext(k.sprite, 0, k.at, k.top, 3, 3, 0, c_white, 0.6); }

// A full-room overlay: 1100 square stretched to 23100 by 1650.
void DrawOverlay(int sprite, double alpha) { draw_sprite_ext(sprite, 0, 0, 0, 21, 1.5, 0, c_white, alpha); }

// The monolith's stages: where each rise ends and how fast the weather
// station on its shoulder climbs with it.
struct Stage {
    double level, target, stationRise;
};
constexpr Stage kStages[] = {{1, 1990, 0.05}, {2, 1230, 0.09}, {3, 480, 0.09}};

// Step: the monolith climbs 0.6 a step towards its stage's height, lifting
// the weather station and shaking the camera; at the height the shake stops
// and the quake fades out. In survival it stands risen and open at once.
void MonolithRise()
{
    if (global::pause == 0) {
        for (const Stage& s : kStages) {
            if (!(monolithLevel == s.level)) continue;
            if (monolithY > s.target) {
                monolithY = Num(monolithY) - 0.6;
                const double stationY = Num(ObjGetB(obj_weatherstation, bvar::y));
                ObjSetB(obj_weatherstation, bvar::y, stationY - s.stationRise);
                if (!instance_exists(obj_monolithshake)) instance_create(x, y, obj_monolithshake);
            } else {
                instance_destroy(obj_monolithshake, false);
                audio_sound_gain(snd_monolithquake, 0, 500);
            }
        }
    }
    if (survival == 1 && !(monolithY == 480)) {
        monolithY = 480;
        coverX = 460;
        coverY = 262;
        eyeY = 120;
        darkSkyAlpha = 0.8;
        instance_create(x, y, obj_light_monolith);
    }
}

// Draw: once woken, the cover slides aside, then the eye opens, then the
// monolith's light comes on (and again whenever it is gone).
void MonolithAwaken()
{
    const bool running = global::pause == 0;
    if (lightState == 1 && running && coverX < 460) {
        coverX = Num(coverX) + 0.3;
        coverY = Num(coverY) + 0.17;
        if (coverX >= 460) lightState = 2;
    }
    if (lightState == 2 && running && eyeY < 120) {
        eyeY = Num(eyeY) + 0.2;
        if (eyeY >= 120) lightState = 3;
    }
    if (lightState == 3 && !instance_exists(obj_light_monolith)) instance_create(x, y, obj_light_monolith);
}

} // namespace

GAME_EVENT(obj_background_Create_0)
{
    x = -320;
    y = -420;
    monolithY = 2490;
    for (const SelfVar& v : {monolithLevel, darkSkyAlpha, coverX, coverY, eyeY, lightState}) v = 0;
    vBaseX = x;
    for (int k = 0; k < 7; ++k) kClouds[k].at = 3000 * k;
}

GAME_EVENT(obj_background_Step_0)
{
    x = Num(vBaseX) + 0.15 * Num(ObjGetB(obj_camera, bvar::x));
    MonolithRise();
}

GAME_EVENT(obj_background_Draw_0)
{
    const double px = Num(x), py = Num(y);
    for (int k : {0, 2, 4, 6}) DrawCloud(kClouds[k]);
    for (const Panel& p : kPanels) draw_sprite(p.sprite, 0, px + p.dx, py + p.dy);
    DrawOverlay(spr_distance_layer, 1);

    const double rise = Num(monolithY);
    for (auto [sprite, dx, dy] : {std::tuple{spr_monolith, 10732.0, 0.0},
                                  {spr_monolith_eye, 12426.0, 290 + Num(eyeY)},
                                  {spr_monolith_cover, 12320 + Num(coverX), 117 + Num(coverY)}})
        draw_sprite_ext(sprite, 0, px + dx, py + rise + dy, 1.8, 1.8, 0, c_white, 1);
    MonolithAwaken();
    draw_sprite(spr_monolith_mask1, 0, px + 10240, py + 1790);
    draw_sprite(spr_monolith_mask2, 0, px + 12288, py + 1790);

    if (dayCounter > 8 && dayChange == 1 && darkSkyAlpha < 0.8) darkSkyAlpha = Num(darkSkyAlpha) + 0.05;
    DrawOverlay(spr_darksky_layer, Num(darkSkyAlpha));
    const Val dayAlpha = ObjGet(obj_lightning, var::dayAlpha);
    if (dayAlpha > 0) DrawOverlay(spr_night_layer, Num(dayAlpha));

    for (int k : {1, 3, 5}) DrawCloud(kClouds[k]);

    if (global::pause == 0) {
        const double blow = Num(wind), ratio = Num(ObjGet(obj_game_control, var::secondsRatio));
        for (const Cloud& k : kClouds) k.at = Num(k.at) - blow * k.drift * ratio;
    }
    for (const Cloud& k : kClouds)
        if (Num(k.at) < kWrapBelow) k.at = kRoomWidth;
}

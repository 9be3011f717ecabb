// The night over the game room as a player meets it: no darkness by day,
// nightfall over 1200 drawn frames at normal speed and dawn as long, held
// while paused, a lost overlay made again after one bright frame; the
// base's lights swap with the window light as the camera zooms; the
// station's lights ride the station, the scanner sweeps from the
// monolith's eye, the power plant's light box hides without an engineer; a
// light made while the room is drawn shows in that frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Run/Run_Command.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace Lights_test {

namespace {

using kit::Num;
using kit::ObjGet;
using kit::ObjGetB;

class VarnholtLights : public vg::CVarnholtGame {
protected:
    void NewGame(double survival = 0, bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        // The control panel's rate at the nominal frame rate.
        SetInstance("obj_game_control", "secondsRatio", 0.01);
    }
    double DayAlpha() { return InstanceReal("obj_lightning", "dayAlpha"); }
    // A built-in variable of every live instance of an object.
    std::vector<double> Each(const std::string& object, int bvar)
    {
        std::vector<double> values;
        for (int32_t id : InstanceIds(object)) values.push_back(Num(ObjGetB(id, bvar).v));
        return values;
    }
    void Zoom(int z)
    {
        SetInstance("obj_camera", "zoomChoice", z);
        Frames(1);
    }
};

TEST_F(VarnholtLights, NightFallsOverTwelveHundredFramesHoldsWhilePausedAndClearsFromDawn)
{
    NewGame();
    Frames(30);
    ASSERT_EQ(GlobalReal("day"), 1);
    EXPECT_EQ(DayAlpha(), 0) << "no darkness by day";

    // Nightfall: from the frame day turns 0, 0.01 / 15 per drawn frame.
    SetGlobal("time", 22);
    Frames(1);
    ASSERT_EQ(GlobalReal("day"), 0);
    int frames = 1;
    while (DayAlpha() < 0.8 - 1e-9 && frames < 3000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 1200, 1);
    Frames(20);
    EXPECT_NEAR(DayAlpha(), 0.8, 1e-9) << "held at its limit";

    // Paused, the overlay keeps its opacity.
    SetInstance("obj_lightning", "dayAlpha", 0.5);
    SetGlobal("pause", 1);
    Frames(10);
    EXPECT_EQ(DayAlpha(), 0.5);
    SetGlobal("pause", 0);

    // A lost surface: made again, the frame goes without darkness and the
    // opacity does not move; the next frame moves it again.
    SetInstance("obj_lightning", "surf", -1);
    Frames(1);
    EXPECT_GE(InstanceReal("obj_lightning", "surf"), 0);
    EXPECT_EQ(DayAlpha(), 0.5);
    Frames(1);
    // (secondsRatio comes from the frame's measured time: 0.01 within 4e-4 of itself)
    EXPECT_NEAR(DayAlpha(), 0.5 + 0.01 / 15, 1e-6);

    // Dawn clears it as long.
    SetInstance("obj_lightning", "dayAlpha", 0.8);
    SetGlobal("time", 8);
    SetInstance("obj_game_control", "tempTime", 8);
    Frames(1);
    ASSERT_EQ(GlobalReal("day"), 1);
    frames = 1;
    while (DayAlpha() > 1e-9 && frames < 3000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 1200, 1);
}

TEST_F(VarnholtLights, InsideLightsAndTheWindowSwapWithinTenFramesOfAZoom)
{
    NewGame();
    Frames(12);
    EXPECT_EQ(Each("obj_light_box", varnholt::bvar::y), std::vector<double>(4, 2390));
    EXPECT_EQ(InstanceBuiltin("obj_light_window", "y"), 2492);
    for (double a : Each("obj_light_inside", varnholt::bvar::image_alpha)) EXPECT_NEAR(a, 0, 1e-5);
    EXPECT_NEAR(InstanceBuiltin("obj_light_window", "image_alpha"), 1, 1e-5);

    // The camera steps before the lights: its zoom acts in the same frame.
    Zoom(2);
    for (int f = 1; f <= 10; ++f) {
        const double box = InstanceBuiltin("obj_light_box", "image_alpha");
        EXPECT_NEAR(box, 0.1 * f, 1e-5);
        EXPECT_NEAR(InstanceBuiltin("obj_light_window", "image_alpha"), 1 - box, 1e-5);
        if (f < 10) Frames(1);
    }
    for (double a : Each("obj_light_inside", varnholt::bvar::image_alpha)) EXPECT_NEAR(a, 1, 1e-5);
    EXPECT_NEAR(InstanceBuiltin("obj_light_window", "image_alpha"), 0, 1e-5);

    Zoom(1);
    Frames(9);
    for (double a : Each("obj_light_inside", varnholt::bvar::image_alpha)) EXPECT_NEAR(a, 0, 1e-5);
}

TEST_F(VarnholtLights, OutdoorLightsFollowTheStationTheMonolithAndTheEngineer)
{
    NewGame();
    Frames(2);
    // The station's lights ride it.
    ASSERT_NE(Instance_Create(16574, 2643, varnholt::obj_light_ai), nullptr);
    kit::ObjSetB(varnholt::obj_weatherstation, varnholt::bvar::y, kit::Val(2000).v);
    Frames(1);
    EXPECT_EQ(InstanceBuiltin("obj_light_weather", "y"), 1820);
    EXPECT_EQ(InstanceBuiltin("obj_light_weather", "image_yscale"), 5);
    EXPECT_EQ(InstanceBuiltin("obj_light_ai", "y"), 1970);
    EXPECT_EQ(InstanceBuiltin("obj_light_ai", "x"), 16574);

    // The power plant's box is out of sight without an engineer.
    EXPECT_EQ(InstanceReal("obj_light_box_powerplant", "baseY"), 2295);
    EXPECT_EQ(InstanceBuiltin("obj_light_box_powerplant", "y"), -400);
    SetInstance("obj_draw_powerpland", "engeneer", 1);
    Frames(1);
    EXPECT_EQ(InstanceBuiltin("obj_light_box_powerplant", "y"), 2295);
    SetInstance("obj_draw_powerpland", "engeneer", 0);
    Frames(1);
    EXPECT_EQ(InstanceBuiltin("obj_light_box_powerplant", "y"), -400);

    // The monolith's light keeps its place on the far background.
    SetInstance("obj_background", "monolithY", 480);
    ASSERT_NE(Instance_Create(0, 0, varnholt::obj_light_monolith), nullptr);
    Frames(1);
    const double farX = InstanceBuiltin("obj_background", "x");
    EXPECT_NEAR(InstanceBuiltin("obj_light_monolith", "image_xscale"), 1.8, 1e-6);
    EXPECT_NEAR(InstanceBuiltin("obj_light_monolith", "x"), farX + 12370, 1e-6);
    EXPECT_EQ(InstanceBuiltin("obj_light_monolith", "y"), 410);
}

TEST_F(VarnholtLights, TheScannerSweepsBetweenItsEndsFromTheMonolithsEye)
{
    NewGame();
    Frames(1);
    SetInstance("obj_background", "monolithY", 480);
    SetInstance("obj_background", "eyeY", 120);
    ASSERT_NE(Instance_Create(0, 0, varnholt::obj_light_scanner), nullptr);
    auto scale = [&] { return InstanceBuiltin("obj_light_scanner", "image_xscale"); };
    EXPECT_EQ(scale(), -5);
    EXPECT_EQ(InstanceReal("obj_light_scanner", "mid_scale"), 1.5);
    EXPECT_EQ(InstanceReal("obj_light_scanner", "scale_range"), 12.5);
    Frames(1);
    EXPECT_EQ(scale(), -5) << "the first step has no speed yet";
    EXPECT_NEAR(InstanceBuiltin("obj_light_scanner", "x"), InstanceBuiltin("obj_background", "x") + 12755, 1e-6);
    EXPECT_EQ(InstanceBuiltin("obj_light_scanner", "y"), 650);
    Frames(1);
    // Widening to the right at 0.035 x (1.35 - |(-5 - 1.5) / 12.5|^3).
    EXPECT_NEAR(scale(), -5 + 0.035 * (1.35 - std::pow(6.5 / 12.5, 3)), 1e-4);

    // Slowest at the ends, it turns at 14 and at -11 and stays between.
    // Frames of a third of a second: the control bar makes secondsRatio 0.2.
    double low = 100, high = -100;
    bool turnedRight = false, turnedLeft = false;
    double last = scale();
    for (int f = 0; f < 400; ++f) {
        FrameLasting(333333);
        const double now = scale();
        low = std::min(low, now);
        high = std::max(high, now);
        turnedRight |= now < last && last > 13;
        turnedLeft |= now > last && last < -10;
        last = now;
    }
    EXPECT_TRUE(turnedRight && turnedLeft);
    EXPECT_GT(low, -11 - 0.7 * 0.35 - 1e-5);
    EXPECT_LT(high, 14 + 0.7 * 0.35 + 1e-5);

    // Paused: it still moves in the first paused frame, then stands.
    SetGlobal("pause", 1);
    Frames(1);
    const double paused = scale();
    EXPECT_NE(paused, last);
    Frames(5);
    EXPECT_EQ(scale(), paused);
}

// Brightness (0..765) of the frame's pixel at a room point, through view 0.
class VarnholtLightsSeen : public VarnholtLights {
protected:
    int Seen(const std::vector<uint32_t>& frame, double roomX, double roomY)
    {
        const double vx = Num(ObjGetB(varnholt::obj_camera, varnholt::bvar::view_xview, 0).v);
        const double vy = Num(ObjGetB(varnholt::obj_camera, varnholt::bvar::view_yview, 0).v);
        const double vw = Num(ObjGetB(varnholt::obj_camera, varnholt::bvar::view_wview, 0).v);
        const double vh = Num(ObjGetB(varnholt::obj_camera, varnholt::bvar::view_hview, 0).v);
        const int sx = int((roomX - vx) * 1920 / vw), sy = int((roomY - vy) * 1080 / vh);
        EXPECT_TRUE(sx >= 0 && sx < 1920 && sy >= 0 && sy < 1080) << roomX << "," << roomY << " is outside the view";
        if (!(sx >= 0 && sx < 1920 && sy >= 0 && sy < 1080) || frame.size() != 1920u * 1080u) return -1;
        const uint32_t p = frame[size_t(sy) * 1920 + size_t(sx)];
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    }
    void Night()
    {
        SetGlobal("time", 23);
        SetInstance("obj_game_control", "tempTime", 23);
        SetInstance("obj_lightning", "dayAlpha", 0.8);
    }
};

TEST_F(VarnholtLightsSeen, WindowsAtZoomOneAndRoomsAtZoomTwoShowThroughTheNight)
{
    NewGame(0, true);
    SetInstance("obj_camera", "targetX", 9300);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(9300).v);
    Frames(20);
    const double skyX = 9300, skyY = 300, windowX = 10250, windowY = 2560;
    const int skyByDay = Seen(Frame(ShotsWanted() ? "gm7_lights_day_zoom1.png" : ""), skyX, skyY);

    Night();
    Frames(3);
    // The darkness stays frame after frame.
    std::vector<uint32_t> night;
    for (int f = 0; f < 3; ++f) {
        night = Frame(f == 2 && ShotsWanted() ? "gm7_lights_night_zoom1.png" : "");
        EXPECT_LT(Seen(night, skyX, skyY), skyByDay / 2) << "frame " << f;
        Frames(1);
    }
    const int window = Seen(night, windowX, windowY);
    Instance_Destroy(Instance("obj_light_window"), false);
    Frames(2);
    const int windowDark = Seen(Frame(), windowX, windowY);
    EXPECT_GT(window, windowDark + 60) << "the window light cuts through the night";

    // Zoomed in, the rooms' boxes open the night over the rooms. The camera
    // starts where its zoom-in glide ends (zoom 2, a view one screen wide,
    // at the zoomed-in height); the frames let the view follow it and the
    // inside lights fade in (ten frames).
    SetInstance("obj_camera", "zoomChoice", 2);
    SetInstance("obj_camera", "zoom", 2);
    SetInstance("obj_camera", "zoomWTarget", 1920);
    SetInstance("obj_camera", "targetX", 9678);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(9678).v);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::y, kit::Val(2520).v);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_wview, kit::Val(1920).v, 0);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_hview, kit::Val(1080).v, 0);
    Frames(20);
    ASSERT_EQ(Num(ObjGetB(varnholt::obj_camera, varnholt::bvar::view_wview, 0).v), 1920);
    for (double a : Each("obj_light_inside", varnholt::bvar::image_alpha)) ASSERT_NEAR(a, 1, 1e-5);
    const double roomX = 9678, roomY = 2600;
    const int lit = Seen(Frame(ShotsWanted() ? "gm7_lights_night_zoom2.png" : ""), roomX, roomY);
    // The next frame shows the same light; the night itself deepens by a
    // fraction of a level a frame while the clock runs, so allow a level or two.
    Frames(1);
    EXPECT_NEAR(Seen(Frame(), roomX, roomY), lit, 2);
    while (InstanceCount("obj_light_box") > 0) Instance_Destroy(Instance("obj_light_box"), false);
    Frames(2);
    EXPECT_GT(lit, Seen(Frame(), roomX, roomY) + 60);
}

// The lights open the night over what they light and nowhere else: the snow
// under the base's windows and under the wreck stays as dark as the snow
// beside it, while the wreck's portholes glow.
TEST_F(VarnholtLightsSeen, NoPaleHolesInTheNightUnderTheBaseOrTheWreck)
{
    NewGame(0, true);
    Night();
    struct Look {
        double cameraX;
        double litX, litY;    // under a light
        double darkX, darkY;  // the same ground away from every light
        const char* what;
    } looks[] = {{9300, 10498, 3000, 9300, 3000, "under the base's windows"},
                 {5600, 5621, 2850, 6700, 2850, "under the wreck"}};
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        SetInstance("obj_camera", "targetX", l.cameraX);
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(l.cameraX).v);
        Frames(20);
        for (int f = 0; f < 3; ++f) {
            const std::vector<uint32_t> night = Frame();
            EXPECT_NEAR(Seen(night, l.litX, l.litY), Seen(night, l.darkX, l.darkY), 30) << "frame " << f;
            Frames(1);
        }
    }
    // The portholes (the third of five along the hull) are lit against the
    // hull's dark side.
    const std::vector<uint32_t> wreck = Frame();
    EXPECT_GT(Seen(wreck, 4882 + 1400 * 0.6, 1607 + 900 * 0.39), Seen(wreck, 4882 + 1400 * 0.4, 1607 + 900 * 0.75) + 40);
}

// A light made while the room is drawn opens the night in that very frame:
// the monolith's, made by the far background as it wakes, stands at the
// background's own place (over the top left of the room's left end) until
// its first step moves it onto the monolith.
TEST_F(VarnholtLightsSeen, ALightMadeWhileTheRoomIsDrawnShowsInThatFrame)
{
    NewGame(0, true);
    Night();
    SetInstance("obj_camera", "targetX", 2880);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(2880).v);
    Frames(20);
    ASSERT_EQ(InstanceCount("obj_light_monolith"), 0);
    const double glowX = InstanceBuiltin("obj_background", "x") + 330, glowY = 10;
    const int dark = Seen(Frame(), glowX, glowY);

    SetInstance("obj_background", "lightState", 3);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_light_monolith"), 1);
    const int made = Seen(Frame(), glowX, glowY);
    EXPECT_GT(made, dark + 60) << "cut out of the night in the frame it was made";
    Frames(1);
    EXPECT_NEAR(Seen(Frame(), glowX, glowY), dark, 10) << "moved onto the monolith";
}

// Pictures for a person to look at, not checks: run by name with
// --gtest_also_run_disabled_tests. Noon, dusk and night at zoom 1 over the
// whole base and over the wreck, and at zoom 2 inside; a survival night.
class VarnholtLightsPictures : public VarnholtLightsSeen {
protected:
    void Pictures(double survival)
    {
        NewGame(survival, true);
        struct Moment {
            const char* name;
            double time, dayAlpha;
        };
        const Moment moments[] = {{"noon", 12, 0}, {"dusk", 21, 0.4}, {"night", 23, 0.8}};
        struct View {
            int zoom;
            double x;
            const char* name;
        };
        for (const View& v : {View{1, 9300, "zoom1"}, View{2, 9678, "zoom2"}, View{1, 5600, "wreck"}}) {
            const int zoom = v.zoom;
            SetInstance("obj_camera", "zoomChoice", zoom);
            const double x = v.x;
            SetInstance("obj_camera", "targetX", x);
            kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(x).v);
            Frames(200);
            for (const Moment& m : moments) {
                if (survival == 1 && std::string(m.name) != "night") continue;
                SetGlobal("time", m.time);
                SetInstance("obj_game_control", "tempTime", m.time);
                SetInstance("obj_lightning", "dayAlpha", m.dayAlpha);
                SetGlobal("pause", 1);  // the opacity holds for the picture
                Frames(12);
                SetGlobal("pause", 0);
                Frame(std::string("gm7_") + (survival == 1 ? "survival_" : "") + m.name + "_" + v.name + ".png");
            }
        }
    }
};

TEST_F(VarnholtLightsPictures, DISABLED_NoonDuskAndNight) { Pictures(0); }
TEST_F(VarnholtLightsPictures, DISABLED_SurvivalNight) { Pictures(1); }

TEST_F(VarnholtLights, ASurvivalGameHasNoShipLight)
{
    NewGame(1);
    Frames(1);
    EXPECT_EQ(InstanceCount("obj_light_ship"), 0);
    EXPECT_EQ(InstanceCount("spr_light_powerplant2"), 1);
}

} // namespace

} // namespace Lights_test

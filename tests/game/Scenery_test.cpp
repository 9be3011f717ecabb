// The game room's scenery layers as a player meets them: the far layer
// follows the camera at 0.15 and the foreground against it at 0.25; the
// wind drifts the clouds and they come back from the right; the sky darkens
// from the ninth day; the walls fade on zooming in; on a calm day the light
// overlays brighten early and dim later; the red monitors show in a quake,
// with the scanner and in survival; the plant's lamps and the survival
// foreground pieces show their frames; close up, the fog thins inside the
// base and nowhere else.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Run/Run_Command.h"
#include "game/DrawRecorder.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace Scenery_test {

namespace {

class VarnholtScenery : public vg::CVarnholtGame {
protected:
    void NewGame(double survival = 0, bool pixels = false, vg::GameOptions o = {})
    {
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        SetInstance("obj_game_control", "secondsRatio", 0.01);
        Frames(1);
    }
    void CameraAt(double x)
    {
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(x).v);
        SetInstance("obj_camera", "mouse_speed", 0);
        SetInstance("obj_camera", "targetX", x);
    }
};

TEST_F(VarnholtScenery, FarAndNearLayersMoveWithTheCameraAtTheirRates)
{
    NewGame();
    for (double camera : {3200.0, 0.0, 7100.0, 12000.0}) {
        SCOPED_TRACE(camera);
        CameraAt(camera);
        Frames(1);
        const double cam = InstanceBuiltin("obj_camera", "x");
        EXPECT_NEAR(InstanceBuiltin("obj_background", "x"), -320 + 0.15 * cam, 1e-6);
        EXPECT_NEAR(InstanceBuiltin("obj_foreground", "x"), 800 - 0.25 * cam, 1e-6);
        EXPECT_EQ(InstanceBuiltin("obj_foreground", "y"), 1200);
        EXPECT_EQ(InstanceBuiltin("obj_background", "y"), -420);
    }
    // Paused, the layers still follow.
    SetGlobal("pause", 1);
    CameraAt(5000);
    Frames(1);
    EXPECT_NEAR(InstanceBuiltin("obj_background", "x"), -320 + 0.15 * InstanceBuiltin("obj_camera", "x"), 1e-6);
}

TEST_F(VarnholtScenery, WindDriftsTheCloudsWhichComeBackFromTheRightAndStandWhilePaused)
{
    NewGame();
    // The control bar sets secondsRatio from each frame's measured time; the
    // fixture's frames of 16,667 us make it 0.01 within 4e-4 of itself.
    constexpr double px = 0.003;
    SetGlobal("wind", 3);
    const double before[] = {InstanceReal("obj_background", "cloudX1"), InstanceReal("obj_background", "cloudX3")};
    Frames(1);
    EXPECT_NEAR(InstanceReal("obj_background", "cloudX1"), before[0] - 6, px);
    EXPECT_NEAR(InstanceReal("obj_background", "cloudX3"), before[1] - 3, px);

    SetGlobal("pause", 1);
    Frames(3);
    EXPECT_NEAR(InstanceReal("obj_background", "cloudX1"), before[0] - 6, px);
    // The wrap applies also while paused, however far below it went.
    SetInstance("obj_background", "cloudX2", -90000);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_background", "cloudX2"), 23040);
    SetGlobal("pause", 0);

    // Drifted below the edge, a cloud wraps in the same frame.
    SetInstance("obj_background", "cloudX5", -4290);
    Frames(1);
    EXPECT_NEAR(InstanceReal("obj_background", "cloudX5"), -4296, px);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_background", "cloudX5"), 23040);

    // No wrap on the right: a west wind takes them out of the room.
    SetGlobal("wind", -3);
    SetInstance("obj_background", "cloudX7", 23039);
    Frames(2);
    EXPECT_NEAR(InstanceReal("obj_background", "cloudX7"), 23045, px);
}

TEST_F(VarnholtScenery, FromTheNinthDayEachNewDayDarkensTheSky)
{
    NewGame();
    auto newDay = [&](double counter) {
        SetGlobal("dayCounter", counter);
        SetGlobal("time", 24);
        Frames(1);
        ASSERT_EQ(GlobalReal("dayCounter"), counter + 1);
        Frames(2);  // days do not change here: nothing more is added
    };
    newDay(7);
    EXPECT_EQ(InstanceReal("obj_background", "darkSkyAlpha"), 0) << "day 8";
    newDay(8);
    EXPECT_NEAR(InstanceReal("obj_background", "darkSkyAlpha"), 0.05, 1e-9) << "day 9";
    for (int k = 0; k < 20; ++k) newDay(9 + k);
    EXPECT_NEAR(InstanceReal("obj_background", "darkSkyAlpha"), 0.8, 1e-9);
}

TEST_F(VarnholtScenery, WallsFadeOnZoomingInAndCalmDayLightsFollowTheClock)
{
    NewGame();
    SetInstance("obj_camera", "zoomChoice", 2);
    for (int f = 1; f <= 12; ++f) {
        Frames(1);
        EXPECT_NEAR(InstanceReal("obj_middleground_front", "wallAlpha"), std::max(0.0, 1 - 0.1 * f), 1e-9) << f;
    }
    SetInstance("obj_camera", "zoomChoice", 1);
    Frames(12);
    EXPECT_NEAR(InstanceReal("obj_middleground_front", "wallAlpha"), 1, 1e-9);

    // A calm day: the control's weather is 0 and stays so between ticks.
    SetInstance("obj_game_control", "weather", 0);
    const double dawn = GlobalReal("dayHour");
    struct Case {
        double time, alphaBefore, alphaAfter;
    } cases[] = {
        {dawn + 1, 0, 0.01 / 6},          // early: brightens
        {dawn + 1, 0.999, 1},             // clamped at full
        {dawn + 3, 0.5, 0.5},             // between: holds
        {dawn + 5, 0.5, 0.5 - 0.01 / 12}, // late: dims
        {dawn + 5, 0, 0},                 // clamped at none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.time);
        SetGlobal("time", k.time);
        SetInstance("obj_game_control", "tempTime", k.time);
        SetInstance("obj_middleground_front", "lightsAlpha", k.alphaBefore);
        Frames(1);
        EXPECT_NEAR(InstanceReal("obj_middleground_front", "lightsAlpha"), k.alphaAfter, 1e-6);
    }
    // In other weather or while paused nothing moves.
    SetGlobal("time", dawn + 1);
    SetInstance("obj_middleground_front", "lightsAlpha", 0.5);
    SetInstance("obj_game_control", "weather", 2);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_middleground_front", "lightsAlpha"), 0.5);
    SetInstance("obj_game_control", "weather", 0);
    SetGlobal("pause", 1);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_middleground_front", "lightsAlpha"), 0.5);
}

TEST_F(VarnholtScenery, RedMonitorsFlickerInAQuakeAndStayOnWithTheScannerOrInSurvival)
{
    NewGame();
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_middlegorund_back", "redMonitors"), 0);
    EXPECT_EQ(InstanceReal("obj_middlegorund_back", "powershieldX"), 11489.28 + 435);

    ASSERT_NE(Instance_Create(0, 0, varnholt::obj_monolithshake), nullptr);
    std::set<double> seen;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        seen.insert(InstanceReal("obj_middlegorund_back", "redMonitors"));
    }
    EXPECT_EQ(seen, (std::set<double>{0, 1}));
    while (InstanceCount("obj_monolithshake") > 0) Instance_Destroy(Instance("obj_monolithshake"), false);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_middlegorund_back", "redMonitors"), 0);

    ASSERT_NE(Instance_Create(0, 0, varnholt::obj_light_scanner), nullptr);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_middlegorund_back", "redMonitors"), 1);
}

TEST_F(VarnholtScenery, ASurvivalGameKeepsTheRedMonitorsOn)
{
    NewGame(1);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_middlegorund_back", "redMonitors"), 1);
}

// The frames drawn of a sprite in the last frame.
std::vector<double> FramesOf(int sprite)
{
    std::vector<double> frames;
    for (const drawrec::Drawn& d : drawrec::Sprites(sprite)) frames.push_back(d.args.size() > 1 ? d.args[1] : -1);
    return frames;
}

// The foreground's rocks have a survival variant.
TEST_F(VarnholtScenery, SurvivalForegroundRocksShowTheirSecondFrame)
{
    vg::GameOptions o;
    drawrec::Install(o);
    NewGame(1, false, o);
    drawrec::Clear();
    Frames(1);
    for (int sprite : {varnholt::spr_foreground01, varnholt::spr_foreground04})
        EXPECT_EQ(FramesOf(sprite), std::vector<double>{1}) << sprite;
}

// The plant's lamps: frame 0 while broken (damage 1), 1 when whole, the
// repair's frame between; the normal game's rocks show their first frame.
TEST_F(VarnholtScenery, ThePlantsLampsShowTheirStateFrame)
{
    vg::GameOptions o;
    drawrec::Install(o);
    NewGame(0, false, o);
    drawrec::Clear();
    Frames(1);
    for (int sprite : {varnholt::spr_foreground01, varnholt::spr_foreground04})
        EXPECT_EQ(FramesOf(sprite), std::vector<double>{0}) << sprite;
    const struct {
        double damage, repairFrame, frame;
    } cases[] = {{1, 2, 0}, {0, 2, 1}, {-0.5, 2, 1}, {0.5, 2, 2}, {0.5, 3, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.damage);
        SetInstance("obj_powerplant", "damage", k.damage);
        SetInstance("obj_powerplant", "repairFrame", k.repairFrame);
        SetInstance("obj_powerplant", "damageCooldown", 1000);
        drawrec::Clear();
        Frames(1);
        ASSERT_EQ(InstanceReal("obj_powerplant", "damage"), k.damage) << "the plant's own step kept it";
        EXPECT_EQ(FramesOf(varnholt::spr_lights_powerplant), std::vector<double>{k.frame});
    }
}

// What the frame shows at a room point through view 0, as 0xRRGGBB.
uint32_t Seen(const std::vector<uint32_t>& frame, double roomX, double roomY)
{
    using varnholt::bvar::view_hview, varnholt::bvar::view_wview, varnholt::bvar::view_xview,
        varnholt::bvar::view_yview;
    const auto view = [](int b) { return kit::Num(kit::ObjGetB(varnholt::obj_camera, b, 0).v); };
    const int sx = int(std::floor((roomX - view(view_xview)) * 1920 / view(view_wview)));
    const int sy = int(std::floor((roomY - view(view_yview)) * 1080 / view(view_hview)));
    const bool inside = sx >= 0 && sx < 1920 && sy >= 0 && sy < 1080 && frame.size() == 1920u * 1080u;
    EXPECT_TRUE(inside) << roomX << "," << roomY << " is outside the view";
    return inside ? frame[size_t(sy) * 1920 + size_t(sx)] & 0xFFFFFF : 0;
}

int Brightness(uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); }
int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
int Green(uint32_t p) { return int((p >> 8) & 0xFF); }

// The sum of the channels' differences of two pixels, of each of three.
int Apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t k)
{
    return std::abs(Red(a[k]) - Red(b[k])) + std::abs(Green(a[k]) - Green(b[k])) +
           std::abs(int(a[k] & 0xFF) - int(b[k] & 0xFF));
}
// The fog drifting over the scene shifts a colour by a few steps.
void ExpectAlike(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const char* what)
{
    for (size_t k = 0; k < 3; ++k) EXPECT_LE(Apart(a, b, k), 24) << what << ", lamp " << k;
}

// Pixels read back from the screen, at noon in calm weather with the crew
// out of the way.
class VarnholtSceneryShown : public VarnholtScenery {
protected:
    void NewGameSeen()
    {
        NewGame(0, true);
        SetGlobal("time", 12);
        SetInstance("obj_game_control", "tempTime", 12);
        SetInstance("obj_game_control", "weather", 0);
        for (int32_t member : InstanceIds("obj_parent_character")) {
            kit::ObjSetB(member, varnholt::bvar::x, kit::Val(22000).v);
            kit::ObjSetB(member, varnholt::bvar::speed, kit::Val(0).v);
        }
    }
    // The view at a zoom level at once: 1:1 on screen zoomed in, a third
    // at the normal view.
    void ViewAt(int zoom, double x)
    {
        SetInstance("obj_camera", "zoomChoice", zoom);
        SetInstance("obj_camera", "zoom", zoom);
        SetInstance("obj_camera", "zoomWTarget", zoom == 2 ? 1920 : 5760);
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_wview, kit::Val(zoom == 2 ? 1920 : 5760).v, 0);
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_hview, kit::Val(zoom == 2 ? 1080 : 3240).v, 0);
        SetInstance("obj_middleground_front", "wallAlpha", zoom == 2 ? 0 : 1);
        CameraAt(x);
        // The camera at its zoom level's height, the view around it.
        const double y = zoom == 2 ? 2520 : 2460;
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::y, kit::Val(y).v);
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_xview, kit::Val(x - (zoom == 2 ? 960 : 2880)).v, 0);
        kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::view_yview, kit::Val(y - (zoom == 2 ? 540 : 1620)).v, 0);
        Frames(3);
    }
    std::string Png(const std::string& name) { return ShotsWanted() ? "gm7_" + name + ".png" : ""; }
    // The three lamps' centres, as the frame shows them.
    std::vector<uint32_t> Lamps(const std::vector<uint32_t>& frame)
    {
        const double x = InstanceBuiltin("obj_powerplant", "x") - 40, y = InstanceBuiltin("obj_powerplant", "y") + 59;
        return {Seen(frame, x + 12, y + 12), Seen(frame, x + 30, y + 12), Seen(frame, x + 48, y + 12)};
    }
    // A rock's survival frame carries a broken mast rising through its
    // upper part: the point where the mast stands 42 px below the top.
    uint32_t Mast(const std::vector<uint32_t>& frame, double pieceX, double pieceY)
    {
        return Seen(frame, InstanceBuiltin("obj_foreground", "x") + pieceX + 851,
                    InstanceBuiltin("obj_foreground", "y") + pieceY + 1620 + 42);
    }
};

// On screen the plant's lamps take the colour of the state's frame, the
// same in every frame while the state holds: broken (red), whole (at 0 and
// below alike), the repair's two frames, and none above 1. The foreground's
// two rocks show the land behind where the survival frame has its mast;
// in survival the mast stands there, near black, frame after frame.
TEST_F(VarnholtSceneryShown, ThePlantsLampsAndTheSurvivalRocksShowTheirFramesOnScreen)
{
    NewGameSeen();
    // With an engineer the curtain fades when zoomed in and shows the lamps.
    SetInstance("obj_draw_powerpland", "engeneer", 1);
    ViewAt(2, InstanceBuiltin("obj_powerplant", "x"));
    const struct {
        double damage, repairFrame;
        int frame;  // -1: no lamp
    } cases[] = {{1, 2, 0}, {0, 2, 1}, {-0.5, 3, 1}, {0.5, 2, 2}, {0.5, 3, 3}, {1.5, 2, -1}};
    std::map<int, std::vector<uint32_t>> byFrame;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << k.damage << ", repair frame " << k.repairFrame);
        SetInstance("obj_powerplant", "damage", k.damage);
        SetInstance("obj_powerplant", "repairFrame", k.repairFrame);
        SetInstance("obj_powerplant", "damageCooldown", 1000);
        Frames(1);
        ASSERT_EQ(InstanceReal("obj_powerplant", "damage"), k.damage) << "the plant's own step kept it";
        const std::vector<uint32_t> first = Lamps(Frame(Png("lamps_" + std::to_string(k.frame + 1))));
        for (int f = 0; f < 2; ++f) {
            Frames(1);
            ExpectAlike(Lamps(Frame()), first, "the next frames");
        }
        auto [it, fresh] = byFrame.emplace(k.frame, first);
        if (!fresh) ExpectAlike(first, it->second, "the same lamp frame");
    }
    for (const auto& [a, pa] : byFrame)
        for (const auto& [b, pb] : byFrame)
            for (size_t lamp = 0; a < b && lamp < 3; ++lamp)
                EXPECT_GT(Apart(pa, pb, lamp), 60) << "lamp " << lamp << " of frame " << a << " and of frame " << b;
    for (uint32_t p : byFrame[0]) EXPECT_GT(Red(p), Green(p) + 60) << "broken lamps are red: " << std::hex << p;

    // Each rock with the camera where it is in view, and its piece's place.
    const struct {
        double camera, pieceX, pieceY;
    } rocks[] = {{2880, 456, 0}, {6000, 6896, -20}};
    std::vector<uint32_t> seen[2];
    for (int survival : {0, 1}) {
        SetGlobal("survival", survival);
        for (const auto& rock : rocks) {
            ViewAt(1, rock.camera);
            const std::string name = "rock_" + std::to_string(int(rock.pieceX)) + (survival ? "_survival" : "_normal");
            seen[survival].push_back(Mast(Frame(Png(name)), rock.pieceX, rock.pieceY));
            Frames(1);
            seen[survival].push_back(Mast(Frame(), rock.pieceX, rock.pieceY));
        }
    }
    for (size_t k = 0; k < seen[0].size(); ++k) {
        SCOPED_TRACE(testing::Message() << "rock " << k / 2 << ", frame " << k % 2);
        EXPECT_LT(Brightness(seen[1][k]), 100) << std::hex << seen[1][k];
        EXPECT_GT(Brightness(seen[0][k]), Brightness(seen[1][k]) + 150) << std::hex << seen[0][k];
    }
}

// Close up the fog's mask takes the fog out of the base's rooms: with the
// mask applied (zoomAlpha 0) and lifted (1) the rooms differ, the snow
// beside the base and the sky above its roof do not. The weather is held
// (its Pause), so both frames have the same fog.
TEST_F(VarnholtSceneryShown, CloseUpTheFogThinsInsideTheBaseAndNowhereElse)
{
    NewGameSeen();
    ViewAt(2, 7560);
    std::vector<std::pair<double, double>> inside, outside;
    for (double x = 7620; x <= 8060; x += 55)
        for (double y : {2420.0, 2560.0, 2700.0}) inside.push_back({x, y});
    for (double y : {2450.0, 2600.0, 2750.0}) outside.push_back({7000, y});
    for (double x : {7700.0, 8000.0}) outside.push_back({x, 2150});
    std::vector<uint32_t> seen[2];
    for (int lifted : {0, 1}) {
        SetInstance("obj_Weather", "Pause", 1);
        SetInstance("obj_Weather", "FogAlpha", 1);
        SetInstance("obj_Fog", "blizzardAlfa", 1);
        SetInstance("obj_Fog", "zoomAlpha", lifted);
        Frames(1);
        const std::vector<uint32_t> frame = Frame(Png(lifted ? "fog_mask_lifted" : "fog_mask_applied"));
        for (const auto& [x, y] : inside) seen[lifted].push_back(Seen(frame, x, y));
        for (const auto& [x, y] : outside) seen[lifted].push_back(Seen(frame, x, y));
    }
    int apartInside = 0;
    for (size_t k = 0; k < inside.size(); ++k) apartInside += Apart({seen[0][k]}, {seen[1][k]}, 0);
    EXPECT_GT(apartInside, int(inside.size()) * 20) << "the mask leaves the fog in the rooms";
    for (size_t k = inside.size(); k < seen[0].size(); ++k)
        EXPECT_LE(Apart({seen[0][k]}, {seen[1][k]}, 0), 6)
            << "the mask thins the fog outside at " << outside[k - inside.size()].first << ","
            << outside[k - inside.size()].second;
}

} // namespace

} // namespace Scenery_test

// The base's pictures read back from the drawn frames, over several frames:
// by night the facade's big window is a framed window and no snow falls
// inside the rooms seen from close by; the wood pile shows stacked logs up
// to its level and each store's readout has its pictogram; a facility's panel
// keeps its icon clear of its figures and hides what stands behind it; the
// crew panel's kill button sits inside its frame piece; the tutorial's
// picture leaves the crew's job row under it in view; the second intro
// panel's snow has no seam.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/BaseGame.h"
#include "game/PanelTestKit.h"

namespace BasePictures_test {

namespace {

using namespace varnholt;

constexpr int kW = 1920;

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }
int Red(uint32_t p) { return Channel(p, 16); }
int Green(uint32_t p) { return Channel(p, 8); }
int Blue(uint32_t p) { return Channel(p, 0); }
int Luma(uint32_t p) { return (Red(p) * 3 + Green(p) * 6 + Blue(p)) / 10; }
int Apart(uint32_t a, uint32_t b)
{
    return std::max({std::abs(Red(a) - Red(b)), std::abs(Green(a) - Green(b)), std::abs(Blue(a) - Blue(b))});
}

// Pixels of a box that differ between two frames by more than a few levels.
int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Apart(a[size_t(y) * kW + x], b[size_t(y) * kW + x]) > 6;
    return n;
}

class BasePictures : public basegame::CBaseGame {
protected:
    // A new game in the base, the curtain of the room's start lifted.
    void Base()
    {
        NewGame(0, true);
        kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    }
    void CloseView(double x, double y)
    {
        Put("obj_camera", "zoomChoice", 2);
        Put("obj_camera", "zoom", 2);
        Put("obj_camera", "zoomWTarget", 1920);
        kit::ObjSetB(obj_camera, bvar::view_wview, kit::Val(1920).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_hview, kit::Val(1080).v, 0);
        Place(x, y, 960, 540);
    }
    void WideView(double x, double y)
    {
        Put("obj_camera", "zoomChoice", 1);
        Put("obj_camera", "zoom", 1);
        Put("obj_camera", "zoomWTarget", 5760);
        kit::ObjSetB(obj_camera, bvar::view_wview, kit::Val(5760).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_hview, kit::Val(3240).v, 0);
        Place(x, y, 2880, 1620);
    }
    void Place(double x, double y, double halfW, double halfH)
    {
        kit::ObjSetB(obj_camera, bvar::x, kit::Val(x).v);
        kit::ObjSetB(obj_camera, bvar::y, kit::Val(y).v);
        Put("obj_camera", "targetX", x);
        Put("obj_camera", "targetY", y);
        kit::ObjSetB(obj_camera, bvar::view_xview, kit::Val(x - halfW).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_yview, kit::Val(y - halfH).v, 0);
    }
    void Night()
    {
        SetGlobal("time", 23);
        SetInstance("obj_lightning", "dayAlpha", 0.8);
    }
};

// Seen from close by in a snowfall, by day and by night, the rooms' insides
// hold still from frame to frame while the snow drifts over the sky above
// the base (by night the dark hides it there, and it showed only where the
// rooms are lit).
TEST_F(BasePictures, NoSnowFallsInsideTheRoomsSeenFromCloseBy)
{
    Base();
    CloseView(8200, 2520);
    // A snowfall in a strong wind (the snow shows as strongly as the wind
    // blows), without fog.
    auto snowing = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            SetInstance("obj_Weather", "SnowActive", 1);
            SetInstance("obj_Weather", "velocityX", -16);
            SetInstance("obj_Weather", "FogAlpha", 0);
            SetInstance("obj_Weather", "SnowAlpha", 1);
            Frames(1);
        }
    };
    snowing(42);  // the fog's mask and the walls' fade come in with the close view (40 frames)
    // The view from (7240, 1980): the first room's upper part, under its
    // ceiling and above the machines, and the sky over the roof.
    const int room[4] = {7580 - 7240, 2400 - 1980, 7740 - 7240, 2440 - 1980};
    const int sky[4] = {7580 - 7240, 2000 - 1980, 8700 - 7240, 2200 - 1980};
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            Night();
            snowing(4);
        }
        std::vector<uint32_t> before = Frame();
        int inRoom = 0, inSky = 0;
        for (int i = 0; i < 3; ++i) {
            snowing(4);
            const std::vector<uint32_t> after = Frame();
            ASSERT_EQ(after.size(), size_t(kW) * 1080);
            inRoom += Changed(before, after, room[0], room[1], room[2], room[3]);
            inSky += Changed(before, after, sky[0], sky[1], sky[2], sky[3]);
            before = after;
        }
        if (!night) {
            EXPECT_GT(inSky, 200) << "the snow is falling outside";
        }
        EXPECT_LT(inRoom, 20) << "snow drifts through the room";
    }
}

// By night from afar the facade's big window shows its frame, its bars and
// panes lit brighter at the top than at the sill, frame after frame.
TEST_F(BasePictures, TheFacadesWindowByNightIsAFramedWindow)
{
    Base();
    Night();
    WideView(9785, 2460);
    Frames(10);
    // Room (9950, 2530) to (10570, 2760) through the view from (6905, 0),
    // a third of the size on the screen.
    auto at = [](double rx, double ry) { return size_t(ry / 3) * kW + size_t((rx - 6905) / 3); };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        Frames(3);
        const std::vector<uint32_t> f = Frame();
        ASSERT_EQ(f.size(), size_t(kW) * 1080);
        // The bar between the first two panes, beside the first pane's middle.
        const double pane = (620 - 20 - 48) / 4.0;
        const double barX = 9950 + 10 + pane + 8, paneX = 9950 + 10 + pane / 2;
        EXPECT_GT(Luma(f[at(paneX, 2600)]) - Luma(f[at(barX, 2600)]), 30) << "no bar between the panes";
        EXPECT_GT(Luma(f[at(paneX, 2560)]), Luma(f[at(paneX, 2735)]) + 8) << "the pane is one flat colour";
        EXPECT_GT(Red(f[at(paneX, 2560)]), Blue(f[at(paneX, 2560)]) + 60) << "the pane is not lit warm";
    }
}

// A pile of 16 logs: its face shows the logs' warm ends stacked in rows,
// with the dark between them, over several frames; the readouts of wood,
// food and wastes at the bottom left each have their pictogram beside them,
// as the energy has its bolt.
TEST_F(BasePictures, TheWoodPileShowsItsLogsAndEachStoresReadoutItsPictogram)
{
    Base();
    CloseView(8200, 2500);
    Put("obj_wood", "amount", 16);
    Frames(3);
    const double wx = InstanceBuiltin("obj_wood", "x"), wy = InstanceBuiltin("obj_wood", "y");
    const double top = wy - 2.2 * 16 + 80;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        Frames(5);
        const std::vector<uint32_t> f = Frame();
        ASSERT_EQ(f.size(), size_t(kW) * 1080);
        int dark = 0, wood = 0, all = 0;
        for (double y = top + 1; y < wy + 79; ++y)
            for (double x = wx - 45; x < wx + 48; ++x) {
                const uint32_t p = f[size_t(y - 1960) * kW + size_t(x - 7240)];
                ++all;
                dark += Luma(p) < 24;
                wood += Red(p) > Blue(p) + 20 && Luma(p) > 90;
            }
        EXPECT_LT(dark, all / 2) << "a dark block over the pile";
        EXPECT_GT(wood, all / 5) << "no log ends on the pile's face";

        const std::vector<uint32_t> screen = Screen();
        ASSERT_EQ(screen.size(), size_t(kW) * 1080);
        for (int cx : {24, 138, 264}) {
            int bright = 0;
            for (int y = 1040; y < 1060; ++y)
                for (int x = cx - 10; x < cx + 10; ++x) bright += Luma(screen[size_t(y) * kW + x]) > 170;
            EXPECT_GT(bright, 20) << "no pictogram at x " << cx;
        }
    }
}

// The second intro panel's snow runs on without a hard edge: column by
// column near the bottom, averaged over rows, no step between neighbours.
TEST_F(BasePictures, TheSecondIntroPanelsSnowHasNoSeam)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    SetGlobal("survival", 0);
    GotoRoom(rm_intro);
    ASSERT_EQ(Room(), rm_intro) << Log();
    // On to the second panel, faded in.
    SetInstance("obj_cutscenes", "timer", 6.1);
    Frames(70);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Frames(20);
        const std::vector<uint32_t> f = Frame();
        ASSERT_EQ(f.size(), size_t(kW) * 1080);
        // Rows 860 to 940 of the screen lie on the snow under the walkers.
        std::vector<double> column(kW, 0);
        for (int x = 60; x < 1860; ++x)
            for (int y = 860; y < 940; ++y) column[x] += Luma(f[size_t(y) * kW + x]) / 80.0;
        double worst = 0;
        int where = 0;
        for (int x = 61; x < 1860; ++x)
            if (std::abs(column[x] - column[x - 1]) > worst) worst = std::abs(column[x] - column[x - 1]), where = x;
        EXPECT_LT(worst, 4) << "a step at x " << where;
    }
}

class PanelPictures : public panelkit::CPanelGame {
protected:
    void CloseViewOn(double x, double y)
    {
        SetInstance("obj_camera", "zoomChoice", 2);
        SetInstance("obj_camera", "zoom", 2);
        SetInstance("obj_camera", "zoomWTarget", 1920);
        SetInstance("obj_camera", "targetX", x);
        SetInstance("obj_camera", "targetY", y);
        kit::ObjSetB(obj_camera, bvar::x, kit::Val(x).v);
        kit::ObjSetB(obj_camera, bvar::y, kit::Val(y).v);
        kit::ObjSetB(obj_camera, bvar::view_wview, kit::Val(1920).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_hview, kit::Val(1080).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_xview, kit::Val(x - 960).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_yview, kit::Val(y - 540).v, 0);
    }
    // A room position on the screen, through the view as it is now.
    size_t At(double rx, double ry)
    {
        const double vx = kit::Num(kit::ObjGetB(obj_camera, bvar::view_xview, 0).v);
        const double vy = kit::Num(kit::ObjGetB(obj_camera, bvar::view_yview, 0).v);
        return size_t(ry - vy) * kW + size_t(rx - vx);
    }
    static void AtRest(int32_t id) { kit::ObjSet(id, var::time, kit::Val(0.98).v); }
    // The mouse moved over a room position, through the view as it is now.
    void MouseOver(double x, double y)
    {
        for (int settle = 0; settle < 2; ++settle) {
            const double vx = kit::Num(kit::ObjGetB(obj_camera, bvar::view_xview, 0).v);
            const double vy = kit::Num(kit::ObjGetB(obj_camera, bvar::view_yview, 0).v);
            MouseMove(int(x - vx), int(y - vy));
            Frames(1);
        }
    }
};

// The panels opened by pointing, as a player opens them, over several
// frames. The fridge's: its body under the reading is one colour across
// each row (no disc under the figures, no pipe showing through), its icon
// clear of the figures. A crew member's: the kill button's red disc lies
// inside its frame piece, whose edges show on both sides of it, and the
// tutorial's picture above leaves the job row's bars in view.
TEST_F(PanelPictures, PanelsKeepTheirPartsInPlace)
{
    NewGame(false, true);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    SetGlobal("controler", 0);
    const int32_t fridge = InstanceIds("obj_fridge").at(0);
    Set(fridge, var::active, 1);
    Set(fridge, var::damage, 0);
    CloseViewOn(GetB(fridge, bvar::x) + 90, GetB(fridge, bvar::y) - 100);
    Frames(2);
    MouseOver(GetB(fridge, bvar::x) + 60, GetB(fridge, bvar::y) + 60);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1) << "the fridge pointed at opens its panel";
    const int32_t panel = InstanceIds("obj_active_ui").at(0);
    AtRest(panel);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        Frames(3);
        const std::vector<uint32_t> f = Frame();
        ASSERT_EQ(f.size(), size_t(kW) * 1080);
        const double px = GetB(panel, bvar::x), py = GetB(panel, bvar::y);
        // Right of the icon and under the figures, and the strip under the
        // icon: each row of the body alike from end to end.
        for (double y = py - 76; y < py - 8; y += 4) {
            const double from = y < py - 34 ? px + 2 : px - 44;
            int most = 0;
            for (double x = from; x < px + 36; ++x) most = std::max(most, Apart(f[At(x, y)], f[At(px + 36, y)]));
            EXPECT_LT(most, 12) << "row " << y - py;
        }
    }
    MouseMove(10, 10);
    Frames(2);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 0) << "the pointer gone, the panel closes";

    const int32_t member = InstanceIds("obj_parent_character").at(0);
    const double figure = GetB(member, bvar::y) - GetB(member, bvar::sprite_height) / 2;
    CloseViewOn(GetB(member, bvar::x), figure - 150);
    Frames(2);
    MouseOver(GetB(member, bvar::x), figure);
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1) << "the member pointed at opens its panel";
    AtRest(InstanceIds("obj_ui_main").at(0));
    const int32_t kill = InstanceIds("obj_ui_kill").at(0);
    AtRest(kill);
    ASSERT_LT(InstanceReal("obj_story", "tutorialIndex"), 7) << "the tutorial's picture is on show";
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        Frames(3);
        const std::vector<uint32_t> f = Frame();
        ASSERT_EQ(f.size(), size_t(kW) * 1080);
        const double kx = GetB(kill, bvar::x), ky = GetB(kill, bvar::y);
        auto reddish = [&](double x) { return Red(f[At(x, ky)]) > Green(f[At(x, ky)]) + 30; };
        EXPECT_TRUE(reddish(kx - 18)) << "the disc";
        EXPECT_TRUE(reddish(kx + 18)) << "the disc";
        EXPECT_FALSE(reddish(kx - 27)) << "the disc runs over its frame's left edge";
        EXPECT_FALSE(reddish(kx + 27)) << "the disc runs over its frame's right edge";

        // The tutorial's picture, centred at (960, 310) of the screen, ends
        // above the row of job bars (screen rows from 345).
        const std::vector<uint32_t> s = Screen();
        ASSERT_EQ(s.size(), size_t(kW) * 1080);
        int panelColoured = 0;
        for (int x = 780; x < 1140; x += 4) panelColoured += Luma(s[size_t(360) * kW + x]) < 40;
        EXPECT_LT(panelColoured, 30) << "the tutorial's picture covers row 360";
    }
}

} // namespace

} // namespace BasePictures_test

// The game camera as a player meets it: the wheel zooms in once with one
// sound and the view shrinks to 1920 wide; held Left pans 30 px a step at
// zoom 2 and the pan stops instead of reversing over a long frame; Left
// jumps between points of interest; an earthquake shakes the camera's goal
// for 120 steps. With a pad the pointer lands on the thing the camera
// jumped to; a wide tooltip stands 40 px higher than a narrow one. The
// monolith's rise shakes the camera in rumbles of 300 steps.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "IO/Input_State.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace GameCamera_test {

namespace {

constexpr int vk_left = 37;
constexpr int kPadLeft = 2, kPadB = 13;

// Rectangles drawn, as (x1, y1, x2, y2).
std::vector<std::vector<double>> s_rectangles;

void RecordRectangle(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 4) s_rectangles.push_back({kit::Num(args[0]), kit::Num(args[1]), kit::Num(args[2]), kit::Num(args[3])});
    RValue_SetReal(r, 0);
}

class VarnholtCamera : public vg::CVarnholtGame {
protected:
    // With pixels when the screenshots are wanted.
    void NewGame(bool pixels = false, vg::GameOptions o = {})
    {
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", 0);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        Frames(2);
    }
    double ViewWidth() { return kit::Num(kit::ObjGetB(varnholt::obj_camera, varnholt::bvar::view_wview, 0).v); }
    double ViewHeight() { return kit::Num(kit::ObjGetB(varnholt::obj_camera, varnholt::bvar::view_hview, 0).v); }
    int Started(int sound)
    {
        int n = 0;
        for (int s : SoundsStarted()) n += s == sound;
        return n;
    }
};

TEST_F(VarnholtCamera, ZoomingInPlaysOnceAndShrinksTheViewAtSixteenByNine)
{
    NewGame(ShotsWanted());
    EXPECT_EQ(ViewWidth(), 5760);
    Shot("gm2_game_zoom1.png");
    IO_OnWheelUp();
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_camera", "zoom"), 2);
    Frames(1);
    EXPECT_EQ(Started(varnholt::snd_zoomin), 1);
    IO_OnWheelUp();  // a second roll finds zoomChoice already 2
    for (int i = 0; i < 300 && ViewWidth() > 1920.5; ++i) {
        Frames(1);
        EXPECT_NEAR(ViewWidth() / ViewHeight(), 16.0 / 9.0, 1e-6);
    }
    // The width closes on its target geometrically.
    EXPECT_NEAR(ViewWidth(), 1920, 0.5);
    EXPECT_NEAR(ViewHeight(), 1080, 0.5);
    EXPECT_EQ(Started(varnholt::snd_zoomin), 1);
    EXPECT_EQ(InstanceReal("postprocess", "fxaa_on"), 0);
    SetGlobal("ui", 1);
    Frames(2);
    Shot("gm2_game_zoom2_tooltip.png");
}

TEST_F(VarnholtCamera, HeldLeftPansThirtyAStepAtZoomTwoAndALongFrameStopsThePan)
{
    NewGame();
    SetInstance("obj_camera", "zoomChoice", 2);
    Frames(200);
    const double before = InstanceBuiltin("obj_camera", "x");
    KeyDown(vk_left);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_camera", "mouse_speed"), -30);
    EXPECT_NEAR(InstanceBuiltin("obj_camera", "x"), before - 30, 1e-6);
    KeyUp(vk_left);
    Frames(1);

    // Released: the speed decays by the damping rule; a 0.5 s frame would
    // reverse it with the unbounded factor, here it only stops.
    SetInstance("obj_camera", "mouse_speed", -30);
    for (double seconds : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(seconds);
        const double speed = InstanceReal("obj_camera", "mouse_speed");
        FrameLasting(int64_t(seconds * 1000000));
        const double after = InstanceReal("obj_camera", "mouse_speed");
        EXPECT_LE(after, 0);
        EXPECT_GE(after, speed);
    }
    EXPECT_EQ(InstanceReal("obj_camera", "mouse_speed"), 0);
}

// After a key pan the view glides on and slows down as after a drag (30 px a
// step at zoom 2, losing a twentieth a step): it comes to rest within about
// 1.5 s, never turns back, and a press of the button during the glide stops
// it where it is, so the click lands on what is under the pointer.
TEST_F(VarnholtCamera, AfterAKeyPanTheViewGlidesToRestAndAPressStopsIt)
{
    constexpr int vk_right = 39;
    NewGame();
    SetInstance("obj_camera", "zoomChoice", 2);
    Frames(200);
    MouseMove(900, 500);
    auto pan = [&] {
        KeyDown(vk_right);
        Frames(60);
        KeyUp(vk_right);
        Frames(1);
    };
    pan();
    double last = InstanceBuiltin("obj_camera", "x"), lastStep = 30;
    const double released = last;
    int moving = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const double now = InstanceBuiltin("obj_camera", "x"), step = now - last;
        EXPECT_GE(step, 0) << i;
        EXPECT_LE(step, lastStep + 1e-9) << i;
        if (step > 0.5) moving = i + 1;
        last = now;
        lastStep = step;
    }
    EXPECT_GT(moving, 30);
    EXPECT_LT(moving, 100);  // 1.7 s
    EXPECT_NEAR(last - released, 550, 60);

    pan();
    Frames(10);
    MouseDown();
    Frames(1);
    const double held = InstanceBuiltin("obj_camera", "x"), grabbed = GlobalReal("mouseX");
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_NEAR(InstanceBuiltin("obj_camera", "x"), held, 1) << i;
        EXPECT_NEAR(GlobalReal("mouseX"), grabbed, 1) << i;
    }
    MouseUp();
    Frames(30);
    EXPECT_NEAR(InstanceBuiltin("obj_camera", "x"), held, 1);
}

TEST_F(VarnholtCamera, LeftJumpsToTheNearestPointOfInterestLeftOfTheTarget)
{
    NewGame();
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), 7100);
    // The input object steps after the game control: the press acts in
    // the next frame.
    Tap(vk_left);
    Frames(2);
    // The member placed at 7000 faces left: its mirrored drawing stands it 9 px further right.
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), 7009);
    EXPECT_EQ(InstanceReal("obj_game_control", "listTimer"), 2);
    // The points of interest are the room's active objects as well as the
    // crew: left of 6000 the nearest is the third module.
    SetInstance("obj_camera", "targetX", 6000);
    Tap(vk_left);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), InstanceBuiltin("obj_module3", "x"));
    // From the leftmost point (the radio) there is nowhere further left to go.
    const double radio = InstanceBuiltin("obj_radio", "x");
    SetInstance("obj_camera", "targetX", radio);
    Tap(vk_left);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), radio);
}

TEST_F(VarnholtCamera, ADayThreeQuakeShakesTheGoalForOneHundredTwentySteps)
{
    NewGame();
    // Day 3 just before the hour-10 tick, zoomed in; the roll is 1.
    SetInstance("obj_camera", "zoomChoice", 2);
    Frames(2);
    SetGlobal("dayCounter", 3);
    SetGlobal("time", 9.4999);
    SetInstance("obj_game_control", "tempTime", 9);
    SetGlobal("earthquake", 1);
    SetInstance("obj_camera", "zoom", 3);  // the roll is skipped, the due quake starts
    Frames(1);
    SetInstance("obj_camera", "zoom", 2);
    ASSERT_EQ(InstanceCount("obj_screenshake"), 1);
    EXPECT_EQ(Started(varnholt::snd_earthquake), 1);
    int steps = 1;
    double last = InstanceReal("obj_camera", "targetX");
    while (InstanceCount("obj_screenshake") == 1 && steps < 200) {
        Frames(1);
        ++steps;
        const double now = InstanceReal("obj_camera", "targetX");
        EXPECT_LE(std::abs(now - last), 10);
        EXPECT_EQ(now, std::floor(now));
        last = now;
    }
    EXPECT_NEAR(steps, 120, 1);
    EXPECT_EQ(GlobalReal("earthquake"), 0);
    EXPECT_EQ(InstanceCount("obj_screenshake"), 0);
}

// The monolith's rise shakes the camera harder and longer than a quake:
// with a pad, the goal wanders up to 15 px a step and the view follows it;
// the rumble ends after 300 steps and, while the monolith still climbs, a
// fresh one starts in the same step. Paused, the goal and the monolith stand
// still while the rumble's time runs on; at the stage's height the shake
// ends and the goal keeps its last place.
TEST_F(VarnholtCamera, TheMonolithsRiseShakesThePadCameraInThreeHundredStepRumbles)
{
    NewGame();
    PadTap(kPadB);
    Frames(2);
    ASSERT_EQ(GlobalReal("controler"), 1);
    SetInstance("obj_camera", "targetX", 6000);
    Frames(30);
    EXPECT_EQ(Started(varnholt::snd_monolithquake), 0);

    SetInstance("obj_background", "monolithLevel", 1);
    Frames(1);
    const std::vector<int32_t> first = InstanceIds("obj_monolithshake");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Started(varnholt::snd_monolithquake), 1);
    for (int32_t facility : InstanceIds("obj_parent_active"))
        EXPECT_EQ(kit::Num(kit::ObjGet(facility, varnholt::var::earthquakeDamage).v), 10) << facility;

    const auto viewX = [] { return kit::Num(kit::ObjGetB(varnholt::obj_camera, varnholt::bvar::view_xview, 0).v); };
    const auto alarm = [](int32_t shake) { return kit::Num(kit::ObjGetB(shake, varnholt::bvar::alarm, 0).v); };
    EXPECT_EQ(alarm(first[0]), 300);
    double goal = InstanceReal("obj_camera", "targetX");
    double furthest = 0;
    std::set<double> views{viewX()};
    for (int step = 0; step < 40; ++step) {
        Frames(1);
        const double now = InstanceReal("obj_camera", "targetX");
        EXPECT_LE(std::abs(now - goal), 15);
        EXPECT_EQ(now, std::floor(now));
        furthest = std::max(furthest, std::abs(now - goal));
        goal = now;
        views.insert(viewX());
    }
    EXPECT_GT(furthest, 10) << "steps wider than an ordinary quake's";
    // The view eases after the goal a tenth of the way a step, so a goal
    // that wanders back and forth may leave it on one column for a while:
    // a few distinct places prove it follows (seen as few as 6 in 40 steps).
    EXPECT_GT(views.size(), 3u) << "the view follows the wandering goal";
    // The rumble's time is moved on to its last steps: it ends on its alarm
    // and, the monolith still climbing, a fresh one starts in that step.
    ASSERT_EQ(InstanceIds("obj_monolithshake"), first);
    EXPECT_EQ(alarm(first[0]), 260);
    kit::ObjSetB(first[0], varnholt::bvar::alarm, kit::Val(3).v, 0);
    Frames(2);
    EXPECT_EQ(InstanceIds("obj_monolithshake"), first);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_monolithshake"), 1);
    EXPECT_NE(InstanceIds("obj_monolithshake"), first);
    EXPECT_EQ(Started(varnholt::snd_monolithquake), 2);

    // Paused: nothing moves, the rumble's alarm runs on.
    Tap(32);
    Frames(1);
    ASSERT_EQ(GlobalReal("pause"), 1);
    const int32_t shake = InstanceIds("obj_monolithshake")[0];
    const double left = alarm(shake);
    goal = InstanceReal("obj_camera", "targetX");
    const double rise = InstanceReal("obj_background", "monolithY");
    Frames(20);
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), goal);
    EXPECT_EQ(InstanceReal("obj_background", "monolithY"), rise);
    EXPECT_EQ(alarm(shake), left - 20);
    Tap(32);
    Frames(1);
    ASSERT_EQ(GlobalReal("pause"), 0);

    // At the stage's height the shake goes and the goal stays where it was.
    SetInstance("obj_background", "monolithY", 1990.3);
    Frames(2);
    EXPECT_EQ(InstanceCount("obj_monolithshake"), 0);
    goal = InstanceReal("obj_camera", "targetX");
    Frames(10);
    EXPECT_EQ(InstanceReal("obj_camera", "targetX"), goal);
    EXPECT_EQ(Started(varnholt::snd_monolithquake), 2);
}

// The pad's pointer follows the camera's jumps: onto a facility 40 px
// below its origin, onto a standing member 90 px above, and a place with
// nothing on it keeps the pointer's height.
TEST_F(VarnholtCamera, WithAPadThePointerLandsOnWhatTheCameraJumpedTo)
{
    NewGame();
    EXPECT_EQ(InstanceCount("obj_pad_camera"), 0);
    PadTap(kPadB);  // B switches to the pad
    Frames(2);
    ASSERT_EQ(GlobalReal("controler"), 1);
    ASSERT_EQ(InstanceCount("obj_pad_camera"), 1);

    // From 6000 the jump left lands on the third module.
    SetInstance("obj_camera", "targetX", 6000);
    PadTap(kPadLeft);
    Frames(3);
    const double mx = InstanceBuiltin("obj_module3", "x"), my = InstanceBuiltin("obj_module3", "y");
    ASSERT_EQ(InstanceReal("obj_camera", "targetX"), mx);
    EXPECT_EQ(InstanceBuiltin("obj_pad_camera", "x"), mx);
    EXPECT_EQ(InstanceBuiltin("obj_pad_camera", "y"), my);
    EXPECT_EQ(GlobalReal("mouseX"), mx);
    EXPECT_EQ(GlobalReal("mouseY"), my + 40);

    // A member standing still at the camera's goal: the pointer over its head.
    const int32_t member = InstanceIds("obj_parent_character")[0];
    const double cx = kit::Num(kit::ObjGetB(member, varnholt::bvar::x).v);
    const double cy = kit::Num(kit::ObjGetB(member, varnholt::bvar::y).v);
    kit::ObjSetB(member, varnholt::bvar::speed, kit::Val(0).v);
    SetInstance("obj_camera", "targetX", cx + 3);
    SetInstance("obj_pad_camera", "cameraMove", 1);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_pad_camera", "activeId"), member);
    EXPECT_EQ(GlobalReal("mouseX"), cx + 3);
    EXPECT_EQ(GlobalReal("mouseY"), cy - 90);

    // Nothing within 5 px: the new x at the old height.
    SetInstance("obj_camera", "targetX", 100);
    SetInstance("obj_pad_camera", "cameraMove", 1);
    Frames(1);
    EXPECT_EQ(InstanceBuiltin("obj_pad_camera", "x"), 100);
    EXPECT_EQ(InstanceBuiltin("obj_pad_camera", "y"), cy);
    EXPECT_EQ(InstanceReal("obj_pad_camera", "cameraMove"), 0);
}

// The tooltip's box (59 px tall) over the bottom band: a text 900 px wide or
// wider lifts it 40 px.
TEST_F(VarnholtCamera, AWideTooltipStandsFortyPixelsHigher)
{
    s_rectangles.clear();
    vg::GameOptions o;
    o.builtins = {{"draw_rectangle", &RecordRectangle}};
    NewGame(false, o);
    auto boxTop = [&](const std::string& tip) {
        SetGlobal("ui", 1);
        RValue_SetString(GlobalSlot("tooltip"), tip.c_str());
        s_rectangles.clear();
        Frames(1);
        std::vector<double> tops;
        for (const auto& r : s_rectangles)
            if (r[3] - r[1] == 59) tops.push_back(r[1]);
        EXPECT_EQ(tops.size(), 1u) << tip.size();
        return tops.empty() ? 0.0 : tops[0];
    };
    const double narrow = boxTop("Radio");
    EXPECT_EQ(narrow, 990);
    EXPECT_EQ(boxTop(std::string(300, 'W')), narrow - 40);
    EXPECT_EQ(boxTop("Radio"), narrow);
}

} // namespace

} // namespace GameCamera_test

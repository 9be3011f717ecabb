// The easing demo room as a person meets it: the bounce block runs its curve
// for 100 steps, rests and jumps back when its alarm rings at step 150; the
// spring block restarts on the 96th step of each pass; the physics blocks
// fall onto the floors and squash for one step; the frame rate stands at the
// top right; Escape ends the game and R starts it over.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace EasingRoom_test {

namespace {

using namespace varnholt;

constexpr int kTwines = 6;

struct Drawn {
    double x, y;
    std::string text;
};
std::vector<Drawn> s_texts;

void RecordText(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 3) s_texts.push_back({kit::Num(args[0]), kit::Num(args[1]), kit::Text(args[2])});
    RValue_SetReal(r, 0);
}

class VarnholtEasingRoom : public vg::CVarnholtGame {
protected:
    // Into the room; the number of its steps run so far.
    int Enter(vg::GameOptions o = {})
    {
        Start(o);
        EXPECT_TRUE(FramesUntilRoom(1)) << Log();
        GotoRoom(kTwines);
        EXPECT_EQ(Room(), kTwines) << Log();
        return int(std::lround(InstanceReal("obj_move_bounce", "time") * 100));
    }
    double B(const char* object, const char* variable) { return InstanceBuiltin(object, variable); }
};

TEST_F(VarnholtEasingRoom, EasesRunTheirCourseAndRestartOnTime)
{
    int step = Enter();
    ASSERT_LE(step, 1);
    const double bounceStart = 96, springStart = 192;
    double restX = 0;
    bool springReset = false;
    for (; step < 160;) {
        Frames(1);
        ++step;
        const double time = InstanceReal("obj_move_bounce", "time");
        const double x = B("obj_move_bounce", "x");
        if (step <= 100) {
            EXPECT_NEAR(time, step * 0.01, 1e-9) << step;
        } else if (step < 150) {
            EXPECT_NEAR(time, 1, 1e-9) << "the ease stops at its limit, step " << step;
            if (step == 101) restX = x;
            EXPECT_EQ(x, restX) << step;
        } else if (step == 150) {
            // The alarm comes before the step: time 0, then one advance.
            EXPECT_NEAR(time, 0.01, 1e-9);
            EXPECT_NEAR(x, bounceStart + 256 * 8 * 0.01 * 0.01, 1e-3);
        }
        // The spring: back at its start on the 96th step of each pass, about
        // 44 below it on the next.
        const double springTime = InstanceReal("obj_move_spring", "time");
        const double springY = B("obj_move_spring", "y");
        if (step % 96 == 0) {
            EXPECT_EQ(springTime, 0) << step;
            EXPECT_EQ(springY, springStart) << step;
            springReset = true;
        } else if (step % 96 == 1 && step > 1) {
            EXPECT_NEAR(springY - springStart, 44.4, 0.5) << step;
        }
    }
    EXPECT_TRUE(springReset);
    EXPECT_NEAR(restX, bounceStart + 256 * (8 * (1.0 - 1.0435) * (1.0 - 1.0435) + 0.95), 0.01);
    // The cycles: one step of each 101-step pass at easing time 0.
    EXPECT_GE(InstanceReal("obj_scale_cycle", "time"), 0);
}

// The easing curves on the runtime's single-precision sine.
TEST_F(VarnholtEasingRoom, CurvesGiveTheirValues)
{
    Start();
    const struct {
        const char* script;
        std::vector<double> args;
        double value, within;
    } cases[] = {
        {"jfx_spring", {0, 0.3, 10}, 0, 0},
        {"jfx_spring", {0.1, 0.3, 10}, 1.25, 1e-12},
        {"jfx_spring", {0.5, 0.3, 10}, 1.0156249962747097, 1e-15},
        {"jfx_spring", {1, 0.3, 10}, 1.0004882820066996, 1e-15},
        {"jfx_cycle", {0.25, 1}, 1, 0},
        {"jfx_cycle", {0.5, 1}, 0, 0},
        {"jfx_bounce", {0}, 0, 0},
        {"jfx_bounce", {0.3535}, 1.0001265, 1e-6},
        {"jfx_bounce", {1}, 0.965138, 1e-6},
        {"jfx_bounce", {1.0435}, 0.95, 1e-12},
        {"jfx_linear", {0.1, 0.95, 1}, 1, 0},
        {"jfx_linear", {0.1, 1, 1}, 1, 0},
        {"jfx_linear", {0.1, 1.5, 1}, 1.4, 1e-15},
        {"jfx_linear", {0.1, 0.5, 1}, 0.6, 1e-15},
    };
    for (const auto& c : cases) {
        const double v = Script(c.script, c.args);
        EXPECT_NEAR(v, c.value, c.within) << c.script << "(" << c.args[0] << ")";
    }
}

TEST_F(VarnholtEasingRoom, PhysicsBlocksFallLandAndSquashForOneStep)
{
    Enter();
    struct Seen {
        bool fell = false, landed = false, squashed = false, easedBack = false, easing = false;
        double prevX = 1;
    };
    Seen one, two;
    const double squash1[][2] = {{1.1, 0.9}, {1.2, 0.8}, {1.5, 0.5}};
    for (int step = 0; step < 200; ++step) {
        Frames(1);
        for (int k = 0; k < 2; ++k) {
            const char* object = k == 0 ? "obj_move_bounce_physics1" : "obj_move_bounce_physics2";
            Seen& s = k == 0 ? one : two;
            const double sx = B(object, "image_xscale"), sy = B(object, "image_yscale");
            const double onGround = InstanceReal(object, "on_ground");
            if (onGround == 0 && sy > 1) s.fell = true;
            if (onGround == 1) {
                s.landed = true;
                EXPECT_LT(B(object, "y"), 448 - 32 - 16 + 1) << object << " stands on the floor";
                EXPECT_GT(B(object, "y"), 448 - 32 - 16 - 12) << object << " stands on the floor";
            }
            if (s.easing) {
                // The next step eases back by 0.1 instead of squashing again.
                EXPECT_NEAR(s.prevX - sx, 0.1, 1e-6) << object << " step " << step;
                s.easedBack = true;
                s.easing = false;
            }
            // The first grounded step of a landing squashes.
            if (onGround == 1 && InstanceReal(object, "landing") == 0.5) {
                bool squash = false;
                if (k == 1) squash = std::abs(sx - 1.8) < 1e-6 && std::abs(sy - 0.8) < 1e-6;
                else
                    for (const auto& q : squash1) squash |= std::abs(sx - q[0]) < 1e-6 && std::abs(sy - q[1]) < 1e-6;
                EXPECT_TRUE(squash) << object << " at " << sx << " x " << sy;
                s.squashed = true;
                s.easing = true;
            }
            s.prevX = sx;
        }
    }
    for (const Seen* s : {&one, &two}) {
        EXPECT_TRUE(s->fell);
        EXPECT_TRUE(s->landed);
        EXPECT_TRUE(s->squashed);
        EXPECT_TRUE(s->easedBack);
    }
}

// Drawn over many frames: the grey room, the floors standing still, the
// bounce block moving away from its start.
TEST_F(VarnholtEasingRoom, FramesShowTheGreyRoomTheFloorsAndTheMovingBlock)
{
    vg::GameOptions o;
    o.pixels = true;
    Enter(o);
    auto at = [](const std::vector<uint32_t>& f, int x, int y) { return f[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF; };
    // The room fills the 1920 x 1080 surface: two pixels to a room pixel.
    constexpr uint32_t kGrey = 0xA4A4A4;
    uint32_t blockAtStart = 0;
    for (int frame : {1, 30, 45}) {
        Frames(frame == 1 ? 1 : frame == 30 ? 29 : 15);
        const std::vector<uint32_t> f = Frame(frame == 30 ? "gm8_twines_mid_bounce.png" : "");
        ASSERT_EQ(f.size(), size_t(1920) * 1080);
        EXPECT_EQ(at(f, 20, 1060), kGrey) << "frame " << frame;
        EXPECT_NE(at(f, 736 * 2, 448 * 2), kGrey) << "the left floor, frame " << frame;
        EXPECT_NE(at(f, 864 * 2, 448 * 2), kGrey) << "the right floor, frame " << frame;
        if (frame == 1) blockAtStart = at(f, 96 * 2, 448 * 2);
        else EXPECT_EQ(at(f, 96 * 2, 448 * 2), kGrey) << "the block has left its start, frame " << frame;
    }
    EXPECT_NE(blockAtStart, kGrey);
}

TEST_F(VarnholtEasingRoom, FrameRateAtTheTopRightEscapeEndsRestartGoesToTheFirstRoom)
{
    s_texts.clear();
    vg::GameOptions o;
    o.builtins = {{"draw_text", &RecordText}};
    Enter(o);
    Frames(2);
    bool fps = false;
    for (const Drawn& d : s_texts) fps |= d.x == 956 && d.y == 4 && d.text.rfind("FPS: ", 0) == 0;
    EXPECT_TRUE(fps);

    // Both in one step: the restart wins.
    Tap(27);
    Tap('R');
    Frames(2);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Room(), 0);

    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    GotoRoom(kTwines);
    ASSERT_EQ(Room(), kTwines);
    Tap(27);
    Frames(1);
    EXPECT_TRUE(Ended());
}

// The frame rate reaches the presented screen in every frame, in the
// default font: the room's 960 x 540 port sets a render size of half the
// fullscreen frame, and the GUI (1920 x 1080) still lies over the whole
// frame, so "FPS: 0" stands in the top band and ends 4 px left of x 960.
TEST_F(VarnholtEasingRoom, TheFrameRateShowsOnTheScreen)
{
    vg::GameOptions o;
    o.pixels = true;
    Enter(o);
    for (int frames : {1, 10, 20}) {
        SCOPED_TRACE(frames);
        Frames(frames);
        const std::vector<uint32_t> screen = Screen(frames == 20 ? "gm8_twines_screen.png" : "");
        ASSERT_EQ(screen.size(), size_t(1920) * 1080);
        int white = 0, left = 1920, right = -1, bottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 1920; ++x)
                if ((screen[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF) == 0xFFFFFF) {
                    ++white;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(white, 20);
        EXPECT_LE(right, 956);
        EXPECT_GE(right, 950);
        EXPECT_GT(left, 956 - 80) << "one short line ending at x 956";
        EXPECT_LT(bottom, 4 + 20);
    }
}

} // namespace

} // namespace EasingRoom_test

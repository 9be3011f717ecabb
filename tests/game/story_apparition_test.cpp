// The crew's glitch visions on the real game: on day 25, zoomed in near
// x 9500 with the cool-down spent, vision 2 starts (the lowest eligible row
// near the camera), flickers through its timeline and ends at the 197th
// drawn frame; zoomed out, paused or cooling down none starts; after day 25
// with the end module in its last state any near row comes at once.
#include <cmath>
#include <string>
#include <vector>

#include "game/DrawRecorder.h"
#include "game/StoryGame.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace story_apparition_test {

namespace {

using namespace varnholt;

class Apparitions : public storygame::CStoryGame {
protected:
    void NewGame(bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        if (!pixels) drawrec::Install(o);
        StartStory(o);
        MouseMove(960, 540);  // away from the edges, where the pointer pans
        Frames(2);
    }
    // Zoomed in, the camera at x, on the given day, no hour tick near.
    void Place(double day, double x, double cooldown)
    {
        SetGlobal("dayCounter", day);
        SetGlobal("time", 10.1);
        SetInstance("obj_game_control", "tempTime", 10.1);
        SetInstance("obj_camera", "zoomChoice", 2);
        SetInstance("obj_camera", "zoom", 2);
        kit::ObjSetB(obj_camera, bvar::x, kit::Val(x).v);
        SetInstance("obj_varnholt", "glitchCooldown", cooldown);
    }
    double Vision(const std::string& v) { return InstanceReal("obj_varnholt", v); }
    int GlitchSounds()
    {
        int n = 0;
        for (int s : SoundsStarted()) n += s == snd_glitch_story_1 || s == snd_glitch_story_2 || s == snd_glitch_story_3;
        return n;
    }
};

TEST_F(Apparitions, DayTwentyFiveNearRowTwoPlaysItsTimelineAndEndsAtTheHundredNinetySeventhFrame)
{
    NewGame();
    Place(25, 9500, 0);
    Frames(1);
    EXPECT_EQ(Vision("active"), 2);
    EXPECT_EQ(Vision("frame"), 0);
    EXPECT_EQ(Vision("glitchCooldown"), 5);
    EXPECT_EQ(GlitchSounds(), 1);

    // Drawn from the next frame: frame 0.4 draws nothing, 1.2 (k 1) the
    // first frame at half alpha, 3.2 (k 3) a ghost then frame 2.
    drawrec::Clear();
    const int sprite = spr_varnholt_2;
    std::vector<std::vector<drawrec::Drawn>> drawn;
    int frames = 0;
    while (Vision("active") == 2 && frames < 400) {
        drawrec::Clear();
        Frames(1);
        ++frames;
        drawn.push_back(drawrec::Sprites(sprite));
    }
    EXPECT_EQ(frames, 197);
    EXPECT_EQ(Vision("frame"), 0);
    EXPECT_EQ(Vision("search"), 0);
    ASSERT_EQ(drawn.size(), 197u);
    EXPECT_TRUE(drawn[0].empty());
    ASSERT_EQ(drawn[2].size(), 1u);
    EXPECT_EQ(drawn[2][0].args,
              (std::vector<double>{double(sprite), 0, 9562, 2308, 1, 1, 0, 16777215, 0.5}));
    ASSERT_EQ(drawn[7].size(), 2u);
    EXPECT_EQ(drawn[7][0].args[2], 9582);
    EXPECT_EQ(drawn[7][0].args[3], 2298);
    EXPECT_EQ(drawn[7][1].args[1], 2);
    EXPECT_TRUE(drawn[50].empty()) << "k 20: the pause in the middle";
    ASSERT_EQ(drawn[196].size(), 1u) << "the last frame draws k 79";
    EXPECT_EQ(drawn[196][0].args[2], 9602);
    // The cool-down holds a new one back.
    Frames(3);
    EXPECT_EQ(Vision("active"), 0);
    EXPECT_EQ(GlitchSounds(), 1);
}

// Which rows come: by day and cool-down, only zoomed in and unpaused, only
// within 700 pixels of the camera.
TEST_F(Apparitions, SelectionByDayCameraZoomPauseAndCoolDown)
{
    NewGame();
    struct Case {
        const char* what;
        double day, cameraX, cooldown;
        int zoom, pause;
        double active;
    };
    const Case cases[] = {
        {"day 25 near row 2", 25, 9500, 0, 2, 0, 2},
        {"zoomed out", 25, 9500, 0, 1, 0, 0},
        {"paused", 25, 9500, 0, 2, 1, 0},
        {"cooling down", 25, 9500, 1, 2, 0, 0},
        {"day 10: rows 7 to 9 only", 10, 4300, 0, 2, 0, 7},
        {"day 10 near row 1 only", 10, 4960, 0, 2, 0, 0},
        {"day 14 near row 1", 14, 3900, 0, 2, 0, 1},
        {"day 26: rows 6 and 10 to 12 are over", 26, 15200, 0, 2, 0, 0},
        {"day 20 near row 12", 20, 15200, 0, 2, 0, 12},
        {"row 2 just over 700 away", 25, 10263, -3, 2, 0, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Stopped by hand: a vision's own end clears the search as well.
        SetInstance("obj_varnholt", "active", 0);
        SetInstance("obj_varnholt", "search", 0);
        Place(k.day, k.cameraX, k.cooldown);
        SetInstance("obj_camera", "zoomChoice", k.zoom);
        SetInstance("obj_camera", "zoom", k.zoom);
        SetGlobal("pause", k.pause);
        Frames(1);
        EXPECT_EQ(Vision("active"), k.active);
        SetGlobal("pause", 0);
    }

    // After day 25 with the end module in its last state: any near row,
    // cool-down or not, and the cool-down becomes 1.
    SetInstance("obj_varnholt", "active", 0);
    SetInstance("obj_varnholt", "search", 0);
    Place(27, 13300, 3);
    SetInstance("obj_module_end", "on", 3);
    Frames(1);
    EXPECT_EQ(Vision("active"), 8);
    EXPECT_EQ(Vision("glitchCooldown"), 1);
}

// The cool-down falls by one at each hour tick, also below 0.
TEST_F(Apparitions, CoolDownCountsHours)
{
    NewGame();
    Place(3, 9500, 1);
    for (double expected : {0, -1}) {
        const double t = GlobalReal("time");
        SetGlobal("time", std::round(t) + 0.48);
        SetInstance("obj_game_control", "tempTime", std::round(t) + 0.48);
        Frames(1);
        for (int k = 0; k < 50 && GlobalReal("timeChange") != 1; ++k) Frames(1);
        EXPECT_EQ(Vision("glitchCooldown"), expected);
    }
    EXPECT_EQ(Vision("active"), 0) << "day 3 has no visions";
}

} // namespace

} // namespace story_apparition_test

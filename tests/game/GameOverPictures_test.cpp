// Pictures for a person to look at, not checks beyond a painted frame: the
// story's game-over screen as its trail of footprints walks away (at its
// start, half way and at its end) and the survival screen, whose trail
// stands at its first print. Run by name with
// --gtest_also_run_disabled_tests; the PNGs go to the test's temporary
// folder.
#include <set>
#include <string>
#include <vector>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace GameOverPictures_test {

namespace {

using namespace varnholt;

class GameOverPictures : public vg::CVarnholtGame {
protected:
    void Shot(const std::string& png)
    {
        const std::vector<uint32_t> pixels = Frame(png);
        EXPECT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 8u) << png;
    }
};

TEST_F(GameOverPictures, DISABLED_TheTrailWalksAwayOverTheGameOverScreen)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    for (double survival : {0.0, 1.0}) {
        SetGlobal("survival", survival);
        SetGlobal("dayCounter", 9);
        SetGlobal("bestScore", 12);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(rm_gameover);
        ASSERT_EQ(Room(), rm_gameover) << Log();
        kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
        Frames(2);
        if (survival == 1) {
            Shot("ct2b_gameover_survival.png");
            continue;
        }
        // The trail's own step moves it 0.02 frames a step: put it where the
        // picture wants it.
        for (double frame : {0.0, 6.5, 13.1}) {
            SetInstance("obj_footsteps", "frame", frame);
            kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
            Frames(1);
            Shot("ct2b_gameover_trail_" + std::to_string(int(frame)) + ".png");
        }
        GotoRoom(rm_mainmenu);
    }
}

} // namespace

} // namespace GameOverPictures_test

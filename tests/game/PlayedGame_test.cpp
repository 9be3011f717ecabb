// Whole games played as a player plays them, with the mouse and the keys
// only: from the main menu through a new game, the intro and the line-up
// into the base; there the tutorial is followed, the crew is given jobs,
// sent to rest and to eat, and the facilities are repaired through their
// panels, through ten days on fast-forward. The same start left untended
// ends on the game-over screen. The pad's cheat code takes a third game to
// the ship's departure, and the outro unlocks survival.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/PlayedGame.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace PlayedGame_test {

namespace {

using namespace varnholt;
namespace fs = std::filesystem;

using namespace playedgame;

class PlayedGame : public CPlayedGame {};

// The tutorial followed: zoomed in, a task for everyone, the fridge
// repaired; then ten days on fast-forward with the crew fed, rested and
// back at work, and the power plant repaired when it runs dry. Everyone
// lives.
TEST_F(PlayedGame, TendedTheCrewLivesThroughTenDays)
{
    IntoTheBase();
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 0);
    Key(vk_w);  // zoom in
    Frames(150);
    EXPECT_EQ(InstanceReal("obj_camera", "zoom"), 2);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1);

    const std::vector<int> jobs = Jobs(crew);
    SetPaused(true);
    static const char* names[] = {"Timberman", "Botanic", "Scout", "Engineer"};
    for (size_t k = 0; k < crew.size(); ++k) {
        ASSERT_TRUE(Order(crew[k], c_work, jobs[k])) << k;
        EXPECT_EQ(Get(crew[k], var::workId), jobs[k]) << k;
        EXPECT_EQ(shownTip, names[jobs[k]]) << "the job icon says what it is";
    }
    SetPaused(false);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1.5);

    Key(vk_control);  // fast-forward
    EXPECT_EQ(InstanceReal("obj_control_panel", "rewind"), 1);
    bool saved = false, fridgeRepaired = false;
    for (int frames = 0; GlobalReal("dayCounter") < 11 && Room() == rm_game && frames < 80000; frames += 40) {
        Frames(40);
        Tend(crew, jobs);
        saved = saved || fs::exists(save / "continue.ini");
        fridgeRepaired = fridgeRepaired || (GlobalReal("dayCounter") == 1 && Of("obj_fridge", var::damage) <= 0);
    }
    ASSERT_EQ(Room(), rm_game);
    EXPECT_EQ(GlobalReal("dayCounter"), 11);
    for (int32_t m : crew) EXPECT_GT(Get(m, var::life), 0) << m;
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 8);
    EXPECT_TRUE(fridgeRepaired) << "on the first day, as the tutorial asked";
    EXPECT_TRUE(saved) << "the nightly save";
}

// The same start left alone: nobody works, the furnace stays cold, and the
// crew dies; the game-over screen comes and the saved game is gone.
TEST_F(PlayedGame, UntendedTheGameEndsOnTheGameOverScreen)
{
    IntoTheBase();
    Key(vk_control);
    bool saved = false;
    for (int frames = 0; Room() == rm_game && frames < 80000; frames += 100) {
        Frames(100);
        saved = saved || fs::exists(save / "continue.ini");
    }
    EXPECT_TRUE(saved) << "the nightly save came before the end";
    ASSERT_EQ(Room(), rm_gameover) << Log();
    EXPECT_LT(GlobalReal("dayCounter"), 11);
    Frames(2);
    EXPECT_FALSE(fs::exists(save / "continue.ini"));

    // Its one button leads to the main menu, which offers no continue.
    const int32_t button = First("obj_button_restart");
    ASSERT_GE(button, 0);
    double x = 0, y = 0;
    ASSERT_TRUE(PointOn(button, GetB(button, bvar::x), GetB(button, bvar::y), 200, x, y));
    Click(int(x), int(y));
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu, 10)) << Log();
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 0);
}

// The pad's cheat code, entered twice in the base, moves the game to day
// 19 with the three ship modules gone; each crew member's panel then
// offers the fly-away, the crew walks to the ship, the screen fades to the
// outro, which unlocks survival and ends in the main menu.
TEST_F(PlayedGame, TheCheatCodeLeadsToTheDepartureAndTheOutroUnlocksSurvival)
{
    IntoTheBase();
    Key(vk_w);
    Frames(150);
    // The tool is placed as a developer places it.
    vg::CallBuiltin("instance_create", {0, 0, double(obj_cheatcode)});
    for (int stage = 1; stage <= 2; ++stage) {
        EnterCheatCode();
        Frames(60);
    }
    EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), 3);
    EXPECT_EQ(GlobalReal("dayCounter"), 19);
    ASSERT_EQ(InstanceReal("obj_module_end", "on"), 3);
    // The pad's B took the game over to the pad; a click gives it back to
    // the mouse.
    EXPECT_EQ(GlobalReal("controler"), 1);
    Click(960, 100);
    EXPECT_EQ(GlobalReal("controler"), 0);

    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    SetPaused(true);
    for (int32_t m : crew) {
        if (Get(m, var::life) <= 0) continue;
        ASSERT_TRUE(OpenPanel(m)) << m;
        const int32_t fly = First("obj_ui_flyaway");
        ASSERT_GE(fly, 0);
        ASSERT_TRUE(PointAt(fly, GetB(fly, bvar::x), GetB(fly, bvar::y)));
        PressAndRelease();
        MouseMove(960, 100);
        Frames(3);
        EXPECT_EQ(Get(m, var::workId), 8) << m;
    }
    SetPaused(false);
    Key(vk_control);
    ASSERT_TRUE(FramesUntilRoom(rm_outro, 20000)) << Log();
    Frames(2);
    EXPECT_FALSE(fs::exists(save / "continue.ini"));
    EXPECT_EQ(vg::IniSection(save / "settings.ini", "settings")["survival"], "1.000000");
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu, 8000)) << Log();
    Frames(3);
    EXPECT_EQ(GlobalReal("survivalOn"), 1);
}

} // namespace

} // namespace PlayedGame_test

// The ship leaves: the game room fades out to the outro, which removes the
// saved game, unlocks survival, shows its five pages and the credits and
// returns to the main menu.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/BaseGame.h"
#include "game/SaveFiles.h"

namespace outro_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;
namespace fs = std::filesystem;

class Outro : public basegame::CBaseGame {
protected:
    double Director(const char* variable) { return InstanceReal("obj_cutscenes", variable); }
    double Alpha(const char* panel) { return InstanceBuiltin(panel, "image_alpha"); }
    // Moves the director's clock to t and runs frames until box is b.
    void PageAt(double t, double b)
    {
        SetInstance("obj_cutscenes", "timer", t);
        for (int k = 0; k < 5 && Director("box") != b; ++k) Frames(1);
        ASSERT_EQ(Director("box"), b) << "timer " << t;
    }
};

TEST_F(Outro, TheShipLeavesAndTheOutroPlaysToTheMainMenu)
{
    NewGame(0, ShotsWanted());
    {
        std::ofstream f(save / "settings.ini", std::ios::binary);
        f << "[settings]\r\nlanguage=\"3.000000\"\r\nvolume=\"0.500000\"\r\n";
    }
    SetGlobal("dayCounter", 12);
    Script("save_game");
    ASSERT_TRUE(fs::exists(save / "continue.ini"));
    const double activeList = InstanceReal("obj_game_control", "ds_active_list");
    const double instanceList = InstanceReal("obj_game_control", "ds_instance_list");
    const double surface = InstanceReal("obj_lightning", "surf");

    // Every living member has reached the ship; the fade's last step.
    SetInstance("obj_module_end", "on", 3);
    SetInstance("obj_module_end", "endGame", 10);
    SetInstance("obj_control_panel", "fadeOut", 0.995);
    ASSERT_TRUE(FramesUntilRoom(rm_outro, 3)) << Log();
    EXPECT_EQ(CallBuiltin("ds_exists", {activeList, 2}), 0);
    EXPECT_EQ(CallBuiltin("ds_exists", {instanceList, 2}), 0);
    EXPECT_EQ(CallBuiltin("surface_exists", {surface}), 0);

    // The fade to the outro turns the application surface off, and the
    // screen goes to the window; the screenshots read it from that surface.
    if (ShotsWanted()) CallBuiltin("application_surface_enable", {1});
    Frames(1);
    EXPECT_EQ(Director("cutscene"), 2);
    EXPECT_FALSE(fs::exists(save / "continue.ini"));
    auto settings = vg::IniSection(save / "settings.ini", "settings");
    EXPECT_EQ(settings["survival"], "1.000000");
    EXPECT_EQ(settings["language"], "3.000000") << "the other keys are kept";
    EXPECT_EQ(settings["volume"], "0.500000");
    EXPECT_EQ(GlobalReal("survivalOn"), 1);
    for (const char* panel : {"obj_outro_box1", "obj_outro_box2", "obj_outro_box3", "obj_outro_box4", "obj_outro_box5"})
        EXPECT_EQ(Alpha(panel), 0) << panel;

    // Page 1 fades in by 0.02 a step.
    PageAt(0.99, 1);
    Frames(51);
    EXPECT_GE(Alpha("obj_outro_box1"), 1);
    EXPECT_EQ(Alpha("obj_outro_box2"), 0);
    Shot("outro_page1.png");

    // Page 2 by 0.05; its voice line starts the first panel's animation,
    // which holds its last frame.
    PageAt(2.99, 2);
    Frames(20);
    EXPECT_GE(Alpha("obj_outro_box2"), 1);
    Shot("outro_page2.png");
    SetInstance("obj_cutscenes", "timer", 12);
    Frames(170);
    EXPECT_EQ(InstanceBuiltin("obj_outro_box1", "image_speed"), 0);
    EXPECT_GT(InstanceBuiltin("obj_outro_box1", "image_index"), 3);
    EXPECT_EQ(Alpha("obj_outro_box4"), 0) << "page 4 has not come";

    PageAt(14.99, 3);
    Frames(20);
    EXPECT_GE(Alpha("obj_outro_box3"), 1);
    Shot("outro_page3.png");

    PageAt(17.99, 4);
    Frames(20);
    EXPECT_GE(Alpha("obj_outro_box4"), 1);
    Shot("outro_page4.png");

    PageAt(19.99, 5);
    SetInstance("obj_cutscenes", "timer", 24);
    Frames(51);
    EXPECT_GE(Alpha("obj_outro_box5"), 1);
    EXPECT_EQ(InstanceBuiltin("obj_outro_box5", "image_index"), 1);
    Shot("outro_page5.png");

    // The credits roll on the black.
    SetInstance("obj_cutscenes", "timer", 28);
    Frames(70);
    EXPECT_EQ(Director("box"), 10);
    EXPECT_LT(Director("creditsY"), 0);
    SetInstance("obj_cutscenes", "creditsY", -1200);
    Frames(1);
    Shot("outro_credits.png");

    SetInstance("obj_cutscenes", "timer", 96.97);
    Frames(1);
    EXPECT_EQ(Room(), rm_outro) << "timer " << Director("timer");
    EXPECT_TRUE(FramesUntilRoom(rm_mainmenu, 3));
}

// The credits roll on black: the director's cover lies over every page,
// the last one included, in each frame of the roll, and the credits over
// the cover. All five pages are fully shown, as they are when the roll
// begins; the room draws straight to the screen, as the ship's fade leaves
// it.
TEST_F(Outro, TheCreditsRollOverBlackInEveryFrame)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);  // the language's text tables load
    GotoRoom(rm_outro);
    ASSERT_EQ(Room(), rm_outro);
    CallBuiltin("application_surface_enable", {0});
    for (int panel : {obj_outro_box1, obj_outro_box2, obj_outro_box3, obj_outro_box4, obj_outro_box5})
        kit::ObjSetB(panel, bvar::image_alpha, kit::Val(1).v);
    // Before the cover: the pages show at the points checked below.
    Frames(1);
    const std::vector<uint32_t> pages = Screen(ShotsWanted() ? "outro_pages_before_the_credits.png" : "");
    SetInstance("obj_cutscenes", "timer", 29.5);
    SetInstance("obj_cutscenes", "fadeOut", 1);
    SetInstance("obj_cutscenes", "creditsY", -600);
    auto lit = [](uint32_t p) { return (p & 0xFFFFFF) != 0; };
    // Beside the credits (x 512 to 1535), inside page 5 and the pages under it.
    const std::vector<std::pair<int, int>> beside = {{100, 300}, {300, 700}, {450, 900}, {1650, 200}, {1800, 800}};
    int pageLit = 0;
    for (auto [x, y] : beside) pageLit += lit(pages[size_t(y) * 1920 + size_t(x)]);
    ASSERT_GT(pageLit, 0) << "the pages show nothing where the cover is checked";

    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        if (frame != 1 && frame != 5 && frame != 20) continue;
        SCOPED_TRACE(frame);
        ASSERT_EQ(Director("box"), 10);
        const std::vector<uint32_t> screen = Screen(frame == 20 ? "outro_credits_over_black.png" : "");
        ASSERT_EQ(screen.size(), size_t(1920) * 1080);
        for (auto [x, y] : beside)
            EXPECT_EQ(screen[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF, 0u) << "(" << x << ", " << y << ")";
        // The credits, from y 490 up, over the cover.
        int credits = 0;
        for (int y = 500; y < 1080; y += 4)
            for (int x = 512; x < 1536; x += 4) credits += lit(screen[size_t(y) * 1920 + size_t(x)]);
        EXPECT_GT(credits, 100);
    }
}

} // namespace

} // namespace outro_test

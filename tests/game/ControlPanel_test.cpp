// The control bar of the game room: the pause and fast-forward switches and
// the clock rate they set, the pause menu under the pointer and the pad, the
// help picture, and the bar's readouts and map icons as drawn.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/DrawRecorder.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace ControlPanel_test {

namespace {

using namespace varnholt;

constexpr int vk_enter = 13, vk_control = 17, vk_escape = 27, vk_space = 32, vk_up = 38, vk_down = 40;

class GameControlPanel : public vg::CVarnholtGame {
protected:
    void NewGame(bool record = false)
    {
        vg::GameOptions o;
        if (record) drawrec::Install(o);
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", 0);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        ASSERT_EQ(InstanceCount("obj_control_panel"), 1);
        Frames(2);
    }
    double Panel(const std::string& v) { return InstanceReal("obj_control_panel", v); }
    int Started(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
    // A left click at a GUI point (the window is the GUI's size).
    void ClickGui(int x, int y)
    {
        MouseMove(x, y);
        Frames(1);
        MouseDown();
        Frames(1);
        MouseUp();
        Frames(1);
    }
};

// Space pauses and resumes with a click; Control runs the clock four times
// faster, animating the button, until the game is paused, which stops the
// sound and the animation in the same step while fast-forward stays chosen.
TEST_F(GameControlPanel, PauseAndFastForwardSetTheClockRate)
{
    NewGame();
    const int clicks = Started(snd_click);
    Tap(vk_space);
    Frames(1);
    EXPECT_EQ(GlobalReal("pause"), 1);
    EXPECT_EQ(Panel("pause"), 1);
    EXPECT_EQ(Started(snd_click), clicks + 1);
    Frames(1);
    Tap(vk_space);
    Frames(1);
    EXPECT_EQ(GlobalReal("pause"), 0);

    const double normal = InstanceReal("obj_game_control", "secondsRatio");
    EXPECT_NEAR(normal, 0.01 * GlobalReal("deltaTime"), 1e-12);
    Tap(vk_control);
    Frames(1);
    EXPECT_EQ(Panel("rewind"), 1);
    EXPECT_NEAR(InstanceReal("obj_game_control", "secondsRatio"), 0.04 * GlobalReal("deltaTime"), 1e-12);
    Frames(4);
    EXPECT_NEAR(Panel("rewindFrame"), 1.0, 1e-9) << "0.2 a step, five steps";
    EXPECT_GE(Started(snd_rewind), 1);

    Tap(vk_space);
    Frames(1);
    EXPECT_EQ(Panel("rewind"), 1);
    EXPECT_EQ(Panel("rewindFrame"), 0);
    EXPECT_NEAR(InstanceReal("obj_game_control", "secondsRatio"), 0.01 * GlobalReal("deltaTime"), 1e-12);
}

// A game paused with the button stays paused through the menu: Escape opens
// it, Continue closes it and puts back the pause from before. Space and
// Control do nothing while it is open. Back asks the game to leave.
TEST_F(GameControlPanel, ContinueKeepsTheButtonsPauseAndBackAsksToLeave)
{
    NewGame();
    Tap(vk_space);
    Frames(1);
    ASSERT_EQ(GlobalReal("pause"), 1);
    Tap(vk_escape);
    Frames(1);
    EXPECT_EQ(GlobalReal("pauseMenu"), 1);
    Tap(vk_control);
    Tap(vk_space);
    Frames(1);
    EXPECT_EQ(Panel("rewind"), 0) << "the switches are frozen while the menu is open";
    EXPECT_EQ(Panel("pause"), 1);

    ClickGui(960, 460);  // Continue
    EXPECT_EQ(GlobalReal("pauseMenu"), 0);
    EXPECT_EQ(GlobalReal("pause"), 1) << "still paused by the button";
    EXPECT_EQ(GlobalReal("gameExit"), 0);

    Tap(vk_escape);
    Frames(1);
    ASSERT_EQ(GlobalReal("pauseMenu"), 1);
    ClickGui(960, 540);  // Back
    EXPECT_EQ(GlobalReal("gameExit"), 1);
}

// A click made in the instant the pointer arrives from away from the menu
// acts on the entry under it: Continue closes the menu, Back asks to leave.
TEST_F(GameControlPanel, AClickInThePointersArrivingInstantActsOnTheEntryUnderIt)
{
    NewGame();
    Tap(vk_escape);
    Frames(1);
    ASSERT_EQ(GlobalReal("pauseMenu"), 1);
    MouseMove(100, 100);
    Frames(2);
    InstantClick(960, 460);  // Continue
    EXPECT_EQ(GlobalReal("pauseMenu"), 0);

    Tap(vk_escape);
    Frames(1);
    ASSERT_EQ(GlobalReal("pauseMenu"), 1);
    MouseMove(100, 100);
    Frames(2);
    InstantClick(960, 540);  // Back
    EXPECT_EQ(GlobalReal("gameExit"), 1);
}

// The pointer picks entries by their pictures' boxes: straight from Continue
// to Back moves the cursor without a second hover sound; off every entry the
// cursor is 0 and a release there selects nothing.
TEST_F(GameControlPanel, PointerMovesTheCursorAndHoversOnceFromOutside)
{
    NewGame();
    Tap(vk_escape);
    Frames(1);
    MouseMove(960, 460);
    Frames(1);
    EXPECT_EQ(Panel("menuPosition"), 1);
    const int hovers = Started(snd_click_hover);
    MouseMove(960, 540);
    Frames(1);
    EXPECT_EQ(Panel("menuPosition"), 2);
    EXPECT_EQ(Started(snd_click_hover), hovers) << "no sound between neighbouring entries";
    MouseMove(200, 200);
    Frames(1);
    EXPECT_EQ(Panel("menuPosition"), 0);
    MouseDown();
    Frames(1);
    MouseUp();
    Frames(2);
    EXPECT_EQ(GlobalReal("pauseMenu"), 1);
    EXPECT_EQ(Panel("showHelp"), 0);
    EXPECT_EQ(GlobalReal("gameExit"), 0);
    MouseMove(960, 620);
    Frames(1);
    EXPECT_EQ(Panel("menuPosition"), 3);
    EXPECT_EQ(Started(snd_click_hover), hovers + 1) << "onto an entry from outside all of them";
}

// With the pad the cursor stops at 1 and 3. Help holds the menu open against
// Escape; the release of back closes the picture and the next Escape the
// menu.
TEST_F(GameControlPanel, PadCursorStopsAtTheEndsAndHelpHoldsTheMenu)
{
    NewGame();
    Tap(vk_escape);
    Frames(1);
    ASSERT_EQ(Panel("menuPosition"), 0) << "the pointer is on no entry";
    SetGlobal("controler", 1);
    Tap(vk_up);
    Frames(2);
    EXPECT_EQ(Panel("menuPosition"), 0) << "up from no entry stays there";
    Tap(vk_down);
    Frames(2);
    EXPECT_EQ(Panel("menuPosition"), 1);
    Tap(vk_up);
    Frames(2);
    EXPECT_EQ(Panel("menuPosition"), 1) << "up from Continue stays";
    for (int i = 0; i < 3; ++i) {
        Tap(vk_down);
        Frames(2);
    }
    EXPECT_EQ(Panel("menuPosition"), 3);
    Tap(vk_enter);
    Frames(2);
    EXPECT_EQ(Panel("showHelp"), 1);

    KeyDown(vk_escape);
    Frames(1);
    EXPECT_EQ(GlobalReal("pauseMenu"), 1) << "Escape does not close the menu under help";
    KeyUp(vk_escape);
    Frames(2);
    EXPECT_EQ(Panel("showHelp"), 0) << "the release of back closes help";
    EXPECT_EQ(GlobalReal("pauseMenu"), 1);
    Tap(vk_escape);
    Frames(1);
    EXPECT_EQ(GlobalReal("pauseMenu"), 0);
}

// The bar's readouts as drawn: the clock rounds, a damaged station reads
// "--°" over frame 0, a down plant with a charged battery shows the battery's
// hours; map icons are drawn over the whole base only.
// The wheel after a save: "Saving" beside it, or that the save did not
// reach the disk when the last one failed.
TEST_F(GameControlPanel, TheSavingWheelSaysWhenASaveFailed)
{
    NewGame(true);
    for (const auto& [failed, caption] :
         {std::pair{0, "Saving"}, std::pair{1, "Not saved: the disk did not take the save"}}) {
        SCOPED_TRACE(caption);
        SetGlobal("saveFailed", failed);
        SetInstance("obj_game_control", "loadingWheel", -1);
        drawrec::Clear();
        Frames(1);
        EXPECT_EQ(drawrec::TextsAt(105, 17), std::vector<std::string>{caption});
        SetInstance("obj_game_control", "loadingWheel", 0);
    }
}

TEST_F(GameControlPanel, ReadoutsAndMapIconsAsDrawn)
{
    NewGame(true);
    SetGlobal("time", 7.6);
    SetInstance("obj_weatherstation", "damage", 1);
    SetInstance("obj_weatherstation", "active", 1);
    SetInstance("obj_powerplant", "damage", 1);
    SetInstance("obj_battery", "amount", 40);
    SetInstance("obj_battery", "batteryMax", 30);
    SetInstance("obj_battery", "level", 4);  // it holds ten times its level
    kit::ObjSet(obj_parent_character, var::life, kit::Val(1).v);
    kit::ObjSet(obj_parent_character, var::stateIcon, kit::Val(2).v);
    SetInstance("obj_camera", "zoomChoice", 2);
    SetInstance("obj_camera", "zoom", 2);
    drawrec::Clear();
    Frames(1);

    EXPECT_EQ(drawrec::TextsAt(1520, 1043), std::vector<std::string>{"8:00"});
    EXPECT_EQ(drawrec::TextsAt(1760, 1043), std::vector<std::string>{"--°"});
    const std::vector<drawrec::Drawn> box = drawrec::Sprites(spr_weather_box_icon);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].args[1], 0);
    const std::vector<drawrec::Drawn> strip = drawrec::Sprites(spr_ui_resources);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].args[1], 0);
    EXPECT_TRUE(drawrec::Drew("12"));
    EXPECT_TRUE(drawrec::Drew("h"));
    EXPECT_TRUE(drawrec::Sprites(spr_ui_energy).empty());
    EXPECT_TRUE(drawrec::Sprites(spr_ui_state_mini).empty()) << "no map icons in the close view";

    // A working station shows its icon and the rounded temperature; the
    // wide view shows a state icon over each living crew member.
    SetInstance("obj_weatherstation", "damage", 0);
    SetInstance("obj_weatherstation", "weatherIcon", 2);
    SetInstance("obj_camera", "zoomChoice", 1);
    SetInstance("obj_camera", "zoom", 1);
    drawrec::Clear();
    Frames(1);
    const long degrees = std::lround(GlobalReal("temperature"));
    EXPECT_EQ(drawrec::TextsAt(1760, 1043), std::vector<std::string>{std::to_string(degrees) + "°"});
    ASSERT_EQ(drawrec::Sprites(spr_weather_box_icon).size(), 1u);
    // The station and the members set their icons in their own steps.
    EXPECT_EQ(drawrec::Sprites(spr_weather_box_icon)[0].args[1], InstanceReal("obj_weatherstation", "weatherIcon"));
    const std::vector<drawrec::Drawn> crew = drawrec::Sprites(spr_ui_state_mini);
    EXPECT_EQ(crew.size(), size_t(InstanceCount("obj_parent_character")));
    std::vector<double> drawn, icons;
    for (const drawrec::Drawn& d : crew) drawn.push_back(d.args[1]);
    for (int32_t m : InstanceIds("obj_parent_character")) icons.push_back(kit::Num(kit::ObjGet(m, var::stateIcon).v));
    std::sort(drawn.begin(), drawn.end());
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(drawn, icons);
}

// A survival game's caption of a new day, read back as drawn in the middle
// of the screen: the number after the word in English, and where each of
// Japanese, Chinese and Korean says it, with its counter.
TEST_F(GameControlPanel, TheSurvivalCaptionSaysTheDayAsEachLanguageDoes)
{
    vg::GameOptions o;
    drawrec::Install(o);
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);
    SetGlobal("survival", 1);
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(rm_game);
    ASSERT_EQ(Room(), rm_game) << Log();
    const struct {
        int language;
        const char* caption;
    } kCases[] = {{0, "Day 5"}, {10, "5日目"}, {11, "第5天"}, {12, "5일째"}, {0, "Day 5"}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.language);
        SetGlobal("language", k.language);
        SetInstance("obj_texts", "loadLanguage", 1);
        SetGlobal("dayCounter", 5);
        Frames(1);
        SetInstance("obj_game_control", "survivalMessage", 4);
        drawrec::Clear();
        Frames(1);
        EXPECT_EQ(drawrec::TextsAt(960, 340), std::vector<std::string>{k.caption});
    }
}

} // namespace

} // namespace ControlPanel_test

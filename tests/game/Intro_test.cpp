// The intro as a player meets it: left alone it reaches the crew line-up
// and waits; the caption names the chosen three; confirming on the prompt
// leaves for the game room; a confirm during the panels skips to the
// line-up; a survival game passes straight through.
#include <string>
#include <utility>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace Intro_test {

namespace {

class VarnholtIntro : public vg::CVarnholtGame {
protected:
    void ToIntro(double survival = 0, bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        GotoRoom(2);
        ASSERT_EQ(Room(), 2) << Log();
    }
    double Timer() { return InstanceReal("obj_cutscenes", "timer"); }
    double Box() { return InstanceReal("obj_cutscenes", "box"); }
    std::string Caption()
    {
        CInstance* i = Instance("obj_cutscenes");
        return i ? kit::Text(kit::ObjGet(varnholt::obj_cutscenes, varnholt::var::cutsceneText).v) : "";
    }
    std::string CutsceneEntry(int k) { return kit::Text(kit::ObjGet(varnholt::obj_texts, varnholt::var::cutscenes, k).v); }
    std::string StoryName(int k)
    {
        return kit::Text(kit::ObjGet(varnholt::obj_texts, varnholt::var::story, kit::Index2(k, 0)).v);
    }
    // A confirm with the pointer on the prompt: Enter released while the
    // mouse is over it.
    void ConfirmOnPrompt()
    {
        const double x = InstanceBuiltin("obj_intro_next", "x"), y = InstanceBuiltin("obj_intro_next", "y");
        MouseMove(int(x) + 10, int(y) + 20);
        Frames(1);
        Tap(13);
        Frames(2);
    }
};

TEST_F(VarnholtIntro, LeftAloneItReachesTheLineUpAndWaitsThenThePromptLeavesForTheGame)
{
    ToIntro(0, ShotsWanted());
    Frames(1);
    const double team[] = {GlobalElement("team", 0), GlobalElement("team", 1), GlobalElement("team", 2)};
    EXPECT_TRUE(team[0] == 1 || team[0] == 2);
    EXPECT_TRUE(team[1] == 3 || team[1] == 6);
    EXPECT_TRUE(team[2] == 4 || team[2] == 5);

    // The first panel comes at timer 0.5 with its subtitle and voice line.
    Frames(40);
    EXPECT_EQ(Box(), 1);
    EXPECT_EQ(Caption(), CutsceneEntry(0));
    Shot("gm2_intro_panel1.png");
    // Pictures of the next three panels, each a little after it opens.
    if (ShotsWanted()) {
        for (const auto& [box, opens] : {std::pair{2, 6.0}, {3, 12.0}, {4, 19.0}}) {
            SetInstance("obj_cutscenes", "timer", opens - 0.1);
            Frames(150);
            EXPECT_EQ(Box(), box);
            Shot("gm2_intro_panel" + std::to_string(box) + ".png");
        }
    }
    // The clock is moved on to the fourth panel's end (the panels take
    // about 1,400 frames); the panels are over when round(timer) is 26.
    SetInstance("obj_cutscenes", "box", 4);
    SetInstance("obj_cutscenes", "timer", 25.3);
    int frames = 0;
    while (Box() != -1 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(Timer(), 25.5, 0.05) << "box -1 when round(timer) is 26";

    // The line-up appears, the caption names the three, and nothing more
    // happens without a confirm.
    Frames(90);
    ASSERT_EQ(InstanceCount("obj_intro_crew"), 1);
    const std::string name1 = " " + StoryName(int(team[0])) + " ";
    const std::string name2 = " " + StoryName(int(team[1])) + ",";
    const std::string name3 = " " + StoryName(int(team[2])) + ",";
    EXPECT_EQ(Caption(), CutsceneEntry(10) + name2 + name3 + name1 + CutsceneEntry(11));
    EXPECT_EQ(InstanceBuiltin("obj_intro_next", "y"), 980);
    Shot("gm2_intro_lineup.png");
    Frames(60);
    EXPECT_EQ(Room(), 2);
    EXPECT_EQ(Box(), -1);

    ConfirmOnPrompt();
    EXPECT_EQ(Box(), 6);
    ASSERT_TRUE(FramesUntilRoom(3, 200)) << Log();
}

TEST_F(VarnholtIntro, AConfirmOnThePromptDuringThePanelsSkipsToTheLineUp)
{
    ToIntro();
    Frames(120);
    // The first confirm brings the prompt into view; the one on it skips.
    Tap(13);
    Frames(2);
    ASSERT_EQ(InstanceBuiltin("obj_intro_next", "y"), 980);
    ASSERT_GT(Box(), 0);
    ConfirmOnPrompt();
    EXPECT_EQ(Box(), -1);
    EXPECT_NEAR(Timer(), 26, 0.1);
    // The line-up accepts the prompt only once the timer is above 27.
    ConfirmOnPrompt();
    EXPECT_EQ(Box(), -1);
    while (Timer() < 27.1) Frames(1);
    ConfirmOnPrompt();
    EXPECT_EQ(Box(), 6);
    EXPECT_TRUE(FramesUntilRoom(3, 200));
}

// The line-up's second line says how to go on, and that is what goes on:
// Return, Space or the A key with the pointer elsewhere leave the crew where
// they are, a click on the arrow leaves, as does the pad's A (its pointer
// stays on the arrow), which the hint names as the pad's.
TEST_F(VarnholtIntro, TheLineUpSaysHowToGoOnAndTheArrowDoesIt)
{
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "mouse");
        TearDown();
        SetUp();
        ToIntro();
        Frames(120);
        Tap(13);
        Frames(2);
        ConfirmOnPrompt();
        ASSERT_EQ(Box(), -1);
        auto hintNow = [] { return kit::Text(kit::ObjGet(varnholt::obj_cutscenes, varnholt::var::cutsceneText2).v); };
        for (int i = 0; i < 600 && (Timer() < 27.1 || hintNow().empty()); ++i) Frames(1);
        const std::string hint = hintNow();
        EXPECT_EQ(hint, CutsceneEntry(16));
        EXPECT_EQ(hint.find("any key"), std::string::npos) << hint;
        EXPECT_NE(hint.find("arrow"), std::string::npos) << hint;
        EXPECT_NE(hint.find("A on the pad"), std::string::npos) << hint;

        MouseMove(200, 200);
        for (int key : {13, 32, 65}) {
            Tap(key);
            Frames(3);
        }
        EXPECT_EQ(Box(), -1) << "a key away from the arrow";
        if (pad) {
            SetGlobal("controler", 1);
            Frames(2);
            PadTap(12);
            Frames(3);
        } else {
            const double x = InstanceBuiltin("obj_intro_next", "x"), y = InstanceBuiltin("obj_intro_next", "y");
            Click(int(x) + 10, int(y) + 20);
        }
        EXPECT_EQ(Box(), 6);
        EXPECT_TRUE(FramesUntilRoom(3, 200));
    }
}

TEST_F(VarnholtIntro, ASurvivalGameLeavesAfterItsFirstStepWithItsCrewChosen)
{
    ToIntro(1);
    Frames(2);
    EXPECT_EQ(Room(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_GT(GlobalElement("team", k), 0) << k;
    for (int s : SoundsStarted()) EXPECT_NE(s, varnholt::snd_intro_1);
}

} // namespace

} // namespace Intro_test

// The story's box as a player meets it on the real game: the first day's
// tutorial (text 0 at every hour tick, text 1 on zooming in, the later steps
// on the clock and the fridge, the end on the second day), the crew's story
// lines at hours 8 and 20 with their reveal and display time, and the box's
// pieces as the Draw GUI event lays them out. The clock is moved to just
// before each hour tick that a check needs.
#include <cmath>
#include <string>
#include <vector>

#include "IO/Input_State.h"
#include "game/DrawRecorder.h"
#include "game/StoryGame.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace story_box_test {

namespace {

using namespace varnholt;

class StoryBox : public storygame::CStoryGame {
protected:
    // A new story game with the crew 1, 3, 4, its first frames run.
    void NewGame(bool record = false)
    {
        vg::GameOptions o;
        if (record) drawrec::Install(o);
        StartStory(o);
        Frames(2);
    }
    // The same with frames drawn by the GL device and read back.
    void NewGameWithPixels()
    {
        vg::GameOptions o;
        o.pixels = true;
        StartStory(o);
        Frames(2);
    }
    std::string StoryText(int slot) { return kit::Text(kit::ObjGet(obj_story, slot).v); }
    std::string Table(int table, int index) { return kit::Text(kit::ObjGet(obj_texts, table, index).v); }
    double Entry(int slot) { return InstanceElement("obj_story", "characterList", slot); }
    void SetLine(int slot, int chapter, const std::string& text)
    {
        kit::ObjSet(obj_texts, var::story, kit::Val(text).v, kit::Index2(slot, chapter));
    }
};

TEST_F(StoryBox, DayOneWithoutInputRepeatsTextZeroThenTheWheelOpensTextOneAndDayTwoEndsIt)
{
    NewGame();
    EXPECT_EQ(Story("tutorialIndex"), 0);
    EXPECT_EQ(Story("showDialog"), 0) << "Create's 3 frames close the empty box";

    for (double hour : {9, 10}) {
        SCOPED_TRACE(hour);
        JumpTo(1, hour - 0.52);
        UntilTick();
        EXPECT_EQ(Story("showDialog"), 1);
        EXPECT_EQ(Story("characterId"), 11);
        EXPECT_EQ(StoryText(var::text), Table(var::tutorial, 0));
        // 1,800 frames: counted down once in the opening frame, and the
        // box closes in the frame after its time reaches 0.
        EXPECT_EQ(Story("displayTime"), 1799);
        SetInstance("obj_story", "displayTime", 2);
        Frames(2);
        EXPECT_EQ(Story("showDialog"), 1);
        Frames(1);
        EXPECT_EQ(Story("showDialog"), 0);
        EXPECT_EQ(Story("textPosition"), 0);
    }

    // The wheel: the camera shrinks the view over some frames (it steps
    // after the story); text 1 comes in the first frame that finds the
    // width below 1930.
    IO_OnWheelUp();
    auto width = [] { return kit::Num(kit::ObjGetB(obj_camera, bvar::view_wview, 0).v); };
    std::vector<double> seen;  // the width at the start of each frame
    while (seen.size() < 400 && Story("tutorialIndex") == 0) {
        seen.push_back(width());
        Frames(1);
    }
    ASSERT_GT(seen.size(), 10u);
    EXPECT_LT(seen.back(), 1930);
    EXPECT_GE(seen[seen.size() - 2], 1930) << "a frame that found the width below 1930 went by";
    EXPECT_EQ(Story("tutorialIndex"), 1);
    EXPECT_EQ(Story("showDialog"), 1);
    EXPECT_EQ(Story("characterId"), 11);
    EXPECT_EQ(StoryText(var::text), Table(var::tutorial, 1));
    EXPECT_EQ(Story("displayTime"), 1799);
    EXPECT_EQ(InstanceReal("obj_game_control", "listActive"), 1);

    // The next day ends the tutorial and closes the box.
    JumpTo(2, 3.1);
    Frames(1);
    EXPECT_EQ(Story("tutorialIndex"), 8);
    EXPECT_EQ(Story("showDialog"), 0);
}

// With the pad in hand the tutorial's first two steps speak of the pad: the
// D-pad zooms in, and A gives a task; the box shows the pad's texts
// (entries 10 and 11), and the fridge's step names no click.
TEST_F(StoryBox, WithThePadTheFirstStepsNameThePadsControls)
{
    NewGame();
    PadTap(13);  // B takes the pad
    Frames(2);
    ASSERT_EQ(GlobalReal("controler"), 1);
    JumpTo(1, 9 - 0.52);
    UntilTick();
    ASSERT_EQ(Story("showDialog"), 1);
    const std::string zoom = StoryText(var::text);
    EXPECT_EQ(zoom, Table(var::tutorial, 10));
    EXPECT_NE(zoom.find("D-pad"), std::string::npos) << zoom;
    EXPECT_EQ(zoom.find("mouse"), std::string::npos) << zoom;

    PadTap(0);  // the D-pad up zooms in
    for (int i = 0; i < 400 && Story("tutorialIndex") == 0; ++i) Frames(1);
    ASSERT_EQ(Story("tutorialIndex"), 1);
    const std::string task = StoryText(var::text);
    EXPECT_EQ(task, Table(var::tutorial, 11));
    EXPECT_NE(task.find("press A"), std::string::npos) << task;
    EXPECT_EQ(task.find("click"), std::string::npos) << task;
    EXPECT_EQ(Table(var::tutorial, 12).find("click"), std::string::npos);
    // The steps that name no control read the same for both.
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(Table(var::tutorial, 10 + k), Table(var::tutorial, k)) << k;
}

// A task given, a sound fridge, then the steps on the clock: text 3, 4 and 5
// after 2, 2 and 3 hours, text 6 two hours later (steps 2 to 6 all open
// their texts), and three quiet hours after it the tutorial is over.
TEST_F(StoryBox, TutorialStepsFollowTheTaskTheFridgeAndTheClock)
{
    NewGame();
    SetInstance("obj_story", "tutorialIndex", 1);
    SetInstance("obj_fridge", "damage", 0.5);
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_FALSE(crew.empty());
    kit::ObjSet(crew[0], var::workId, kit::Val(1).v);
    JumpTo(1, 10.2);
    Frames(1);
    // The task moves to 1.5 and the sound fridge on to 2 in the same frame,
    // without text 2.
    EXPECT_EQ(Story("tutorialIndex"), 2);
    EXPECT_EQ(Story("tutorialCoolDown"), 10);
    EXPECT_EQ(Story("showDialog"), 0);

    // A fridge wearing to between 0.7 and 0.8 at step 2 starts the wait
    // again: at 11 the period restarts, so hour 12 is too early.
    JumpTo(1, 11.2);
    SetInstance("obj_fridge", "damage", 0.75);
    Frames(1);
    EXPECT_EQ(Story("tutorialCoolDown"), 11);
    SetInstance("obj_fridge", "damage", 0.5);
    JumpTo(1, 11.48);
    UntilTick();
    EXPECT_EQ(Story("tutorialIndex"), 2);

    struct Step {
        double tickHour, index;
        int text;
    };
    const Step steps[] = {{13, 3, 3}, {15, 4, 4}, {18, 5, 5}, {20, 6, 6}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        SetInstance("obj_story", "displayTime", 0);
        Frames(1);
        // An hour early nothing moves.
        JumpTo(1, s.tickHour - 1.52);
        UntilTick();
        EXPECT_EQ(Story("tutorialIndex"), s.index - 1);
        JumpTo(1, s.tickHour - 0.52);
        UntilTick();
        EXPECT_EQ(Story("tutorialIndex"), s.index);
        EXPECT_EQ(Story("showDialog"), 1);
        EXPECT_EQ(Story("characterId"), 11);
        EXPECT_EQ(StoryText(var::text), Table(var::tutorial, s.text));
        EXPECT_EQ(Story("displayTime"), 899);
        EXPECT_EQ(Story("tutorialCoolDown"), s.tickHour);
    }
    // Step 6 waits for its box to close and three hours.
    JumpTo(1, 22.48);
    UntilTick();
    EXPECT_EQ(Story("tutorialIndex"), 6) << "the box of text 6 is still open";
    // The box closes after the Step of the frame its time runs out in.
    SetInstance("obj_story", "displayTime", 0);
    Frames(1);
    EXPECT_EQ(Story("tutorialIndex"), 6);
    Frames(1);
    EXPECT_EQ(Story("tutorialIndex"), 8);
}

// The crew's story from day 2: at each due moment the lowest slot whose
// entry is the chapter speaks; an "empty" line counts without a box; a
// moment that falls on an open box is lost; with three members the chapter
// moves on after three moments.
TEST_F(StoryBox, CrewStoryLinesRevealAtThirtyCharactersASecondAndSizeTheBox)
{
    NewGame(true);
    for (int slot : {1, 3, 4}) EXPECT_EQ(Entry(slot), 1) << slot;
    EXPECT_EQ(Entry(2), 0);

    JumpTo(2, 7.48);
    UntilTick();
    EXPECT_EQ(Story("tutorialIndex"), 8);
    const std::string line = Table(var::story, kit::Index2(1, 1));
    ASSERT_GT(line.size(), 40u);
    EXPECT_EQ(StoryText(var::text), line);
    EXPECT_EQ(Story("showDialog"), 1);
    EXPECT_EQ(Story("characterId"), 1);
    EXPECT_EQ(Entry(1), 2);
    EXPECT_EQ(Story("storyMaxCharacters"), 1);
    const double lines = Story("textLines");
    EXPECT_EQ(lines, std::ceil(Story("textWidth") / 1330));
    EXPECT_EQ(Story("displayTime"), 360 * lines - 1);
    EXPECT_EQ(Started(snd_show_dialog), 1);
    // Half a character a frame from the opening frame on: 30 in a second.
    drawrec::Clear();
    Frames(59);
    EXPECT_EQ(StoryText(var::textDisplay), line.substr(0, 30));
    // Drawn at the margin with the text's own line height, wrapped at 1330.
    bool drew = false;
    for (const drawrec::Drawn& d : drawrec::Calls())
        if (d.fn == "draw_text_ext" && d.text == line.substr(0, 30)) {
            drew = true;
            EXPECT_EQ(d.args[0], 450);
            EXPECT_EQ(d.args[1], 75);
            EXPECT_EQ(d.args[3], Story("textHeight") + 5);
            EXPECT_EQ(d.args[4], 1330);
        }
    EXPECT_TRUE(drew);
    const std::vector<drawrec::Drawn> portrait = drawrec::Sprites(spr_portrait);
    ASSERT_FALSE(portrait.empty());
    EXPECT_EQ(portrait.back().args, (std::vector<double>{double(spr_portrait), 1, 60, 60}));
    EXPECT_TRUE(drawrec::Sprites(spr_portrait_tutorial).empty()) << "the tutorial is over";

    // Hour 20, slot 3's line is "empty": no box, no sound, counted.
    SetLine(3, 1, "empty");
    SetInstance("obj_story", "displayTime", 0);
    JumpTo(2, 19.48);
    UntilTick();
    EXPECT_EQ(Story("showDialog"), 0);
    EXPECT_EQ(Entry(3), 2);
    EXPECT_EQ(Story("storyMaxCharacters"), 2);
    EXPECT_EQ(Started(snd_show_dialog), 1);

    // Day 3 hour 8 falls on an open box: lost, not counted.
    SetInstance("obj_story", "displayTime", 5000);
    SetInstance("obj_story", "showDialog", 1);
    JumpTo(3, 7.48);
    UntilTick();
    EXPECT_EQ(Entry(4), 1);
    EXPECT_EQ(Story("storyMaxCharacters"), 2);

    // Hour 20: slot 4 speaks a two-line text for 720 frames; its box's body
    // is half the middle piece, the bottom edge right under it; the third
    // moment moves the chapter on.
    std::string two;
    while (two.size() < 180) two += "The cold came down from the ridge again. ";
    SetLine(4, 1, two);
    SetInstance("obj_story", "displayTime", 0);
    Frames(1);
    JumpTo(3, 19.48);
    UntilTick();
    EXPECT_EQ(Story("characterId"), 4);
    EXPECT_EQ(Story("textLines"), 2) << Story("textWidth");
    EXPECT_EQ(Story("displayTime"), 719);
    EXPECT_EQ(Story("storyIndex"), 2);
    EXPECT_EQ(Story("storyMaxCharacters"), 0);
    drawrec::Clear();
    Frames(3);
    const std::vector<drawrec::Drawn> middle = drawrec::Sprites(spr_dialog_box_middle);
    const std::vector<drawrec::Drawn> down = drawrec::Sprites(spr_dialog_box_down);
    const std::vector<drawrec::Drawn> up = drawrec::Sprites(spr_dialog_box_up);
    ASSERT_EQ(middle.size(), 3u) << "one box in each frame";
    ASSERT_EQ(down.size(), 3u);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up.back().args, (std::vector<double>{double(spr_dialog_box_up), 0, 370, 60}));
    EXPECT_EQ(middle.back().args,
              (std::vector<double>{double(spr_dialog_box_middle), 0, 370, 74, 1, 0.5, 0, 16777215, 1}));
    EXPECT_EQ(down.back().args, (std::vector<double>{double(spr_dialog_box_down), 0, 370, 74 + 2 * 156 / 4.0}));
}

// Paused, the box stays with its text where it stood and its time held;
// in fast time the time runs 1.28 a frame.
TEST_F(StoryBox, PauseHoldsTheBoxAndFastTimeRunsItsTimeFaster)
{
    NewGame();
    JumpTo(1, 8.48);
    UntilTick();
    Frames(10);
    const std::string shown = StoryText(var::textDisplay);
    const double time = Story("displayTime");
    SetGlobal("pause", 1);
    Frames(20);
    EXPECT_EQ(Story("showDialog"), 1);
    EXPECT_EQ(StoryText(var::textDisplay), shown);
    EXPECT_EQ(Story("displayTime"), time);
    SetGlobal("pause", 0);
    SetInstance("obj_control_panel", "rewind", 1);
    Frames(1);
    const double ratio = InstanceReal("obj_game_control", "secondsRatio");
    EXPECT_NEAR(Story("displayTime"), time - ratio * 32, 1e-9);
}

// The box as it comes out of the GL device: closed, the top of the screen
// shows no words; at the hour's tick the tutorial's first text opens it, and
// once revealed its words are there in bright letters, frame after frame.
TEST_F(StoryBox, TheOpenedBoxShowsItsWordsOnTheScreen)
{
    NewGameWithPixels();
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    auto bright = [](const std::vector<uint32_t>& screen) {
        int n = 0;
        for (int y = 60; y < 130; ++y)
            for (int x = 380; x < 1840; ++x) {
                const uint32_t p = screen[size_t(y) * 1920 + size_t(x)];
                n += int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) > 600;
            }
        return n;
    };
    const std::vector<uint32_t> closed = Screen();
    ASSERT_EQ(closed.size(), 1920u * 1080u);
    ASSERT_EQ(Story("showDialog"), 0);

    JumpTo(1, 9 - 0.52);
    UntilTick();
    ASSERT_EQ(Story("showDialog"), 1);
    // The box as it stands once revealed (the pace of the reveal has a test
    // of its own above): its position past the last character, then the
    // frames that copy the whole text out and draw it.
    SetInstance("obj_story", "textPosition", double(StoryText(var::text).size()));
    Frames(30);
    ASSERT_EQ(StoryText(var::textDisplay), StoryText(var::text));
    for (int f = 0; f < 3; ++f) {
        const std::vector<uint32_t> open = Screen(f == 0 ? "story_box_open.png" : "");
        ASSERT_EQ(open.size(), 1920u * 1080u);
        EXPECT_GT(bright(open), bright(closed) + 300) << "frame " << f;
        Frames(1);
    }
}

} // namespace

} // namespace story_box_test

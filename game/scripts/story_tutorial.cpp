// The first day's tutorial: six texts in the story's box, each with its
// picture, moved on by zooming in, a task given, the fridge's wear and the
// game hours since the previous step. It ends on the second day at the
// latest.
#include "kit/Script.h"
#include "scripts/story.h"

using namespace kit::script;

namespace story {

namespace {

const SelfVar characterId{var::characterId}, displayTime{var::displayTime}, second{var::second}, show{var::show},
    showDialog{var::showDialog}, text{var::text}, textDisplay{var::textDisplay}, textPosition{var::textPosition},
    tutorialCoolDown{var::tutorialCoolDown}, tutorialIndex{var::tutorialIndex}, verPad{var::verPad},
    workId{var::workId};
const GlobalVar controler{var::controler}, dayCounter{var::dayCounter}, timeChange{var::timeChange};

// The waiting time of h hours has passed: the rounded hour is the one h
// hours after the period began.
bool Waited(Ctx& c, double h)
{
    return Hour(c) == Val(Num(tutorialCoolDown) + h);
}

bool NoBox()
{
    return showDialog == 0;
}

void Close()
{
    displayTime = 0;
    showDialog = 0;
}

// A new step whose text is still to be opened.
void Reach(double step)
{
    tutorialIndex = step;
    show = 1;
    textDisplay = "";
}

// Opens tutorial text k of the player's device for the given seconds.
void OpenText(Ctx& c, int k, double seconds)
{
    text = ObjGet(obj_texts, var::tutorial, k + int32_t(Num(verPad)));
    Measure(c);
    textPosition = 0;
    characterId = 11;
    showDialog = 1;
    displayTime = seconds * Num(second);
    show = 0;
}

// Steps 2 to 6 on the clock, each after its waiting time with no box open.
void ClockSteps(Ctx& c)
{
    struct Row {
        double from, hours, to;
    };
    for (const Row& r : {Row{2, 2, 3}, Row{3, 2, 4}, Row{4, 3, 5}, Row{5, 2, 6}}) {
        if (!(tutorialIndex == r.from && Waited(c, r.hours) && NoBox())) continue;
        if (r.from == 2 && !(ObjGet(obj_fridge, var::damage) < 0.8)) continue;
        Reach(r.to);
        tutorialCoolDown = Hour(c);
    }
}

// The texts, on the first day only. Step 6 opens the last text of the
// device's half like steps 2 to 5, so that every picture has its words.
void Texts(Ctx& c)
{
    if (!(dayCounter == 1)) return;
    if (tutorialIndex == 0 && timeChange == 1) {
        text = ObjGet(obj_texts, var::tutorial, 0 + int32_t(Num(verPad)));
        Measure(c);
        characterId = 11;
        showDialog = 1;
        displayTime = 30 * Num(second);
        show = 0;
    }
    if (tutorialIndex == 1 && show == 1) {
        textPosition = 0;
        Close();
        OpenText(c, 1, 30);
    }
    for (int k = 2; k <= 6; ++k) {
        if (!(tutorialIndex == k && show == 1)) continue;
        Close();
        OpenText(c, k, 15);
    }
    if (tutorialIndex == 6 && NoBox() && Waited(c, 3)) tutorialIndex = 7;
}

} // namespace

void Tutorial(Ctx& c)
{
    if (controler == 0) verPad = 0;
    if (controler == 1) verPad = 10;

    // Zooming in: text 1 comes in this frame, in place of any open box.
    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (zoom == 2 && c.B(bvar::view_wview, 0) < 1930 && tutorialIndex == 0) {
        tutorialIndex = 1;
        textDisplay = "";
        Close();
        show = 1;
        ObjSet(obj_game_control, var::listActive, 1);
        ObjSet(obj_game_control, var::listTimer, 0);
    }

    // A task given to any member of the crew.
    if (instance_exists(obj_parent_character) && tutorialIndex == 1) {
        bool tasked = false;
        for (With w(c, obj_parent_character); w.Valid(); w.Next()) tasked = tasked || !(workId == 9);
        if (tasked) {
            Close();
            tutorialCoolDown = Hour(c);
            tutorialIndex = 1.5;
        }
    }

    const Val damage = ObjGet(obj_fridge, var::damage);
    if (Waited(c, 2) && NoBox() && tutorialIndex == 1.5 && damage >= 1) {
        Reach(2);
    } else if (damage < 0.9 && tutorialIndex == 1.5) {
        tutorialIndex = 2;
        Close();
    }

    if (tutorialIndex == 2 && damage > 0.7 && damage <= 0.8) {
        tutorialCoolDown = Hour(c);
        Close();
    }

    ClockSteps(c);
    Texts(c);

    if (dayCounter >= 2 && tutorialIndex < 8) tutorialIndex = 7;
    if (tutorialIndex == 7) {
        Close();
        tutorialIndex = 8;
    }
}

} // namespace story

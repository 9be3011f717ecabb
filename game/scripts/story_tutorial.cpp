// The first day's tutorial: six texts in the story's box, each with its
// picture, moved on by zooming in, a task given, the fridge's wear and the
// game hours since the previous step. It ends on the second day at the
// latest.
#include "scripts/story.h"

namespace story {

namespace {

// The waiting time of h hours has passed: the rounded hour is the one h
// hours after the period began.
bool Waited(Ctx& c, double h)
{
    return Same(Hour(c).v, Val(V(c, var::tutorialCoolDown) + h).v);
}

bool NoBox(Ctx& c)
{
    return Is(c, var::showDialog, 0);
}

void Close(Ctx& c)
{
    SetV(c, var::displayTime, 0);
    SetV(c, var::showDialog, 0);
}

// A new step whose text is still to be opened.
void Reach(Ctx& c, double step)
{
    SetV(c, var::tutorialIndex, step);
    SetV(c, var::show, 1);
    SetV(c, var::textDisplay, Val(""));
}

// Opens tutorial text k of the player's device for the given seconds.
void OpenText(Ctx& c, int k, double seconds)
{
    const Val text = ObjGet(obj_texts, var::tutorial, k + int32_t(V(c, var::verPad)));
    SetV(c, var::text, text);
    Measure(c);
    SetV(c, var::textPosition, 0);
    SetV(c, var::characterId, 11);
    SetV(c, var::showDialog, 1);
    SetV(c, var::displayTime, seconds * V(c, var::second));
    SetV(c, var::show, 0);
}

// Steps 2 to 6 on the clock, each after its waiting time with no box open.
void ClockSteps(Ctx& c)
{
    struct Row {
        double from, hours, to;
    };
    for (const Row& r : {Row{2, 2, 3}, Row{3, 2, 4}, Row{4, 3, 5}, Row{5, 2, 6}}) {
        if (!(Is(c, var::tutorialIndex, r.from) && Waited(c, r.hours) && NoBox(c))) continue;
        if (r.from == 2 && !Lt(ObjGet(obj_fridge, var::damage).v, 0.8)) continue;
        Reach(c, r.to);
        SetV(c, var::tutorialCoolDown, Hour(c));
    }
}

// The texts, on the first day only. Step 6 opens the last text of the
// device's half like steps 2 to 5, so that every picture has its words.
void Texts(Ctx& c)
{
    if (!GIs(c, var::dayCounter, 1)) return;
    if (Is(c, var::tutorialIndex, 0) && GIs(c, var::timeChange, 1)) {
        SetV(c, var::text, ObjGet(obj_texts, var::tutorial, 0 + int32_t(V(c, var::verPad))));
        Measure(c);
        SetV(c, var::characterId, 11);
        SetV(c, var::showDialog, 1);
        SetV(c, var::displayTime, 30 * V(c, var::second));
        SetV(c, var::show, 0);
    }
    if (Is(c, var::tutorialIndex, 1) && Is(c, var::show, 1)) {
        SetV(c, var::textPosition, 0);
        Close(c);
        OpenText(c, 1, 30);
    }
    for (int k = 2; k <= 6; ++k) {
        if (!(Is(c, var::tutorialIndex, k) && Is(c, var::show, 1))) continue;
        Close(c);
        OpenText(c, k, 15);
    }
    if (Is(c, var::tutorialIndex, 6) && NoBox(c) && Waited(c, 3)) SetV(c, var::tutorialIndex, 7);
}

} // namespace

void Tutorial(Ctx& c)
{
    if (GIs(c, var::controler, 0)) SetV(c, var::verPad, 0);
    if (GIs(c, var::controler, 1)) SetV(c, var::verPad, 10);

    // Zooming in: text 1 comes in this frame, in place of any open box.
    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (Eq(zoom.v, 2) && Lt(c.B(bvar::view_wview, 0).v, 1930) && Is(c, var::tutorialIndex, 0)) {
        SetV(c, var::tutorialIndex, 1);
        SetV(c, var::textDisplay, Val(""));
        Close(c);
        SetV(c, var::show, 1);
        ObjSet(obj_game_control, var::listActive, Val(1).v);
        ObjSet(obj_game_control, var::listTimer, Val(0).v);
    }

    // A task given to any member of the crew.
    if (True(c.Call(fn::instance_exists, {obj_parent_character})) && Is(c, var::tutorialIndex, 1)) {
        bool tasked = false;
        for (With w(c, obj_parent_character); w.Valid(); w.Next()) tasked = tasked || !Eq(c.V(var::workId), 9);
        if (tasked) {
            Close(c);
            SetV(c, var::tutorialCoolDown, Hour(c));
            SetV(c, var::tutorialIndex, 1.5);
        }
    }

    const Val damage = ObjGet(obj_fridge, var::damage);
    if (Waited(c, 2) && NoBox(c) && Is(c, var::tutorialIndex, 1.5) && Ge(damage.v, 1)) {
        Reach(c, 2);
    } else if (Lt(damage.v, 0.9) && Is(c, var::tutorialIndex, 1.5)) {
        SetV(c, var::tutorialIndex, 2);
        Close(c);
    }

    if (Is(c, var::tutorialIndex, 2) && Gt(damage.v, 0.7) && Le(damage.v, 0.8)) {
        SetV(c, var::tutorialCoolDown, Hour(c));
        Close(c);
    }

    ClockSteps(c);
    Texts(c);

    if (Ge(c.G(var::dayCounter), 2) && Lt(c.V(var::tutorialIndex), 8)) SetV(c, var::tutorialIndex, 7);
    if (Is(c, var::tutorialIndex, 7)) {
        Close(c);
        SetV(c, var::tutorialIndex, 8);
    }
}

} // namespace story

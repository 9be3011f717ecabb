// Eating at the food waypoint, learning at the terminal and the final walk
// to the end module's line-up.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Runs three activities that work out their step anew from the member's position on each call. Eat
// and Learn share a pattern: away from the waypoint, QueueWalk moves the member and keeps it in
// line; at the waypoint with queuePosition 0, the activity itself runs until its value reaches 1
// and workId changes. FinalWalk uses no queue, but waits until restProgress is back at 0.
const SelfVar idle{var::idle}, queueId{var::queueId}, state{var::state}, queuePosition{var::queuePosition},
    workBreak{var::workBreak}, hunger{var::hunger}, workId{var::workId}, lastWorkId{var::lastWorkId},
    restProgress{var::restProgress}, pathBase{var::pathBase}, endPosition{var::endPosition},
    learningId{var::learningId};
const GlobalVar timeChange{var::timeChange};

// A queue walk that turns the member to face when it stands at its place.
void QueueWalk(Ctx& c, double placeX, double spacing, double facing, double waypoint, double code)
{
    // Cleared first, so that a 1 in the test below can only come from this call's
    // WalkToQueuePlace.
    idle = 0;
    WalkToQueuePlace(c, placeX, spacing);
    if (idle == 1) direction = facing;
    // Once queueId holds this queue's code the member is not entered again.
    if (!(queueId == code)) JoinQueue(c, waypoint, code);
}

} // namespace

void Eat(Ctx& c)
{
    const double food = Num(ObjGetB(obj_waypoint_food, bvar::x));
    const double r = Num(ObjGet(obj_game_control, var::secondsRatio));
    const bool there = Within(Num(x), food, 5);
    if (!there) state = 15;
    if (there && queuePosition == 0) state = 16;
    if (state == 15) QueueWalk(c, food, -100, 0, obj_waypoint_food, 8);
    if (state == 16) {
        workBreak = 1;
        speed = 0;
        idle = 0;
        direction = 0;
        // hunger counts fullness, so eating raises it. The fridge loses 1.2 for every 0.06 gained:
        // going from 0.4 to 1 takes 12 units. With an empty fridge the member stays here, idle.
        if (hunger < 1 && Val(Num(ObjGet(obj_fridge, var::amount))) > 0) {
            hunger += 0.06 * r;
            ObjSet(obj_fridge, var::amount, ObjGet(obj_fridge, var::amount) + -1.2 * r);
            SetAnim(c, "food");
        } else {
            SetAnim(c, "idle_1");
        }
    }
    // Stands outside state 16, so a member that is already full gives up its place even while
    // walking.
    if (hunger >= 1) {
        idle = 0;
        hunger = 1;
        // The meal is over: the place at the table goes to the next in line.
        LeaveQueue(c);
        queuePosition = 0;
        // 222 differs from the codes passed to QueueWalk here, so the next queue walk joins
        // afresh.
        queueId = 222;
        workId = lastWorkId;
    }
}

void FinalWalk(Ctx& c)
{
    // 3 makes CapsuleRelease lower the member; the walk starts once that has set restProgress to
    // 0.
    if (restProgress == 1) restProgress = 3;
    if (!(y >= Num(pathBase) || lastWorkId == 3)) return;
    if (!(restProgress == 0)) return;
    const double module = Num(ObjGetB(obj_module_end, bvar::x));
    // Places lie 150 apart: with the module at 1000, endPosition 0 gives 750 and 2 gives 1050. The
    // first then faces right and the second left, both towards the module.
    const double spot = module - 250 + 150 * Num(endPosition);
    const double px = Num(x);
    if (Within(px, spot, 8)) {
        // Must come before SetAnim: the animation not yet being idle_1 is what marks the arrival,
        // so standing still adds nothing more.
        if (!Anim(c, "idle_1")) ObjSet(obj_module_end, var::endGame, ObjGet(obj_module_end, var::endGame) + 1);
        idle = 1;
        speed = 0;
        SetAnim(c, "idle_1");
        direction = Val(px) < module ? 0 : 180;
    } else {
        idle = 0;
        SetAnim(c, "walk");
        WalkTowards(c, spot, Num(y));
    }
}

void Learn(Ctx& c)
{
    const double terminal = Num(ObjGetB(obj_waypoint_learn, bvar::x));
    const bool there = Within(Num(x), terminal, 5);
    if (!there) state = 10;
    if (there && queuePosition == 0) state = 11;
    if (state == 10) QueueWalk(c, terminal, 110, 180, obj_waypoint_learn, 2);
    const int job = int(Num(learningId));
    if (state == 11) {
        SetAnim(c, "sitting_loop");
        idle = 0;
        speed = 0;
        direction = 180;
        // Progress moves only on a timeChange of 1, so learning from 0 takes about 20 of them.
        if (timeChange == 1) SetWork(c, job, 1, Work(c, job, 1) + 0.05);
    }
    if (Val(Work(c, job, 1)) >= 1) {
        state = 1;
        SetWork(c, job, 1, 1);
        workId = job;
    }
}

} // namespace crew

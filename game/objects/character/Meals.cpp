// Eating at the food waypoint, learning at the terminal and the final walk
// to the end module's line-up.
#include "objects/character/Character.h"

namespace crew {

namespace {

// A queue walk that turns the member to face when it stands at its place.
void QueueWalk(Ctx& c, double placeX, double spacing, double facing, double waypoint, double code)
{
    Set(c, var::idle, 0);
    WalkToQueuePlace(c, placeX, spacing);
    if (Is(c, var::idle, 1)) SetB(c, bvar::direction, facing);
    if (!Is(c, var::queueId, code)) JoinQueue(c, waypoint, code);
}

} // namespace

void Eat(Ctx& c)
{
    const double food = OB(obj_waypoint_food, bvar::x), r = O(obj_game_control, var::secondsRatio);
    const bool there = Within(B(c, bvar::x), food, 5);
    if (!there) Set(c, var::state, 15);
    if (there && Is(c, var::queuePosition, 0)) Set(c, var::state, 16);
    if (Is(c, var::state, 15)) QueueWalk(c, food, -100, 0, obj_waypoint_food, 8);
    if (Is(c, var::state, 16)) {
        Set(c, var::workBreak, 1);
        SetB(c, bvar::speed, 0);
        Set(c, var::idle, 0);
        SetB(c, bvar::direction, 0);
        if (Lt(c.V(var::hunger), 1) && GtN(O(obj_fridge, var::amount), 0)) {
            Inc(c, var::hunger, 0.06 * r);
            OAdd(obj_fridge, var::amount, -1.2 * r);
            SetAnim(c, "food");
        } else {
            SetAnim(c, "idle_1");
        }
    }
    if (Ge(c.V(var::hunger), 1)) {
        Set(c, var::idle, 0);
        Set(c, var::hunger, 1);
        // The meal is over: the place at the table goes to the next in line.
        LeaveQueue(c);
        Set(c, var::queuePosition, 0);
        Set(c, var::queueId, 222);
        c.Set(var::workId, c.V(var::lastWorkId));
    }
}

void FinalWalk(Ctx& c)
{
    if (Is(c, var::restProgress, 1)) Set(c, var::restProgress, 3);
    if (!(GeN(B(c, bvar::y), V(c, var::pathBase)) || Is(c, var::lastWorkId, 3))) return;
    if (!Is(c, var::restProgress, 0)) return;
    const double module = OB(obj_module_end, bvar::x);
    const double spot = module - 250 + 150 * V(c, var::endPosition);
    const double x = B(c, bvar::x);
    if (Within(x, spot, 8)) {
        if (!Anim(c, "idle_1")) OAdd(obj_module_end, var::endGame, 1);
        Set(c, var::idle, 1);
        SetB(c, bvar::speed, 0);
        SetAnim(c, "idle_1");
        SetB(c, bvar::direction, LtN(x, module) ? 0 : 180);
    } else {
        Set(c, var::idle, 0);
        SetAnim(c, "walk");
        WalkTowards(c, spot, B(c, bvar::y));
    }
}

void Learn(Ctx& c)
{
    const double terminal = OB(obj_waypoint_learn, bvar::x);
    const bool there = Within(B(c, bvar::x), terminal, 5);
    if (!there) Set(c, var::state, 10);
    if (there && Is(c, var::queuePosition, 0)) Set(c, var::state, 11);
    if (Is(c, var::state, 10)) QueueWalk(c, terminal, 110, 180, obj_waypoint_learn, 2);
    const int job = int(V(c, var::learningId));
    if (Is(c, var::state, 11)) {
        SetAnim(c, "sitting_loop");
        Set(c, var::idle, 0);
        SetB(c, bvar::speed, 0);
        SetB(c, bvar::direction, 180);
        if (GIs(c, var::timeChange, 1)) SetWork(c, job, 1, Work(c, job, 1) + 0.05);
    }
    if (GeN(Work(c, job, 1), 1)) {
        Set(c, var::state, 1);
        SetWork(c, job, 1, 1);
        Set(c, var::workId, job);
    }
}

} // namespace crew

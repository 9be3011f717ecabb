// Resting: a member claims one of the two capsules or queues for one, lies
// in it until its life is full, and is lowered back to its job; the capsule
// is released once the member is down (or at once when its job changes).
#include "objects/character/Character.h"

namespace crew {

namespace {

// with (obj_capsule_back) if (capsuleId == other.restPosition) ...
template <class F>
void ForMyCapsule(Ctx& c, F f)
{
    const Val position(c.V(var::restPosition));
    for (With w(c, obj_capsule_back); w.Valid(); w.Next())
        if (Same(c.V(var::capsuleId), position.v)) f();
}

// The capsule follows the member's height.
void CapsuleFollows(Ctx& c, bool attach)
{
    const double y = B(c, bvar::y);
    ForMyCapsule(c, [&] {
        SetB(c, bvar::y, y - 170 + V(c, var::offsetY));
        if (attach) Set(c, var::playerAttached, 1);
        else if (Anim(c, "back_2")) Set(c, var::state, 3);
    });
}

} // namespace

void Rest(Ctx& c)
{
    const double space = O(obj_waypoint_rest, var::capsuleSpace);
    if (Is(c, var::restPosition, 0) && Is(c, var::queuePosition, 0)) {
        for (int i = 1; i <= 2; ++i) {
            Set(c, var::i, i);
            if (EqN(O(obj_waypoint_rest, var::restSlots, i), 0)) {
                OSet(obj_waypoint_rest, var::restSlots, 1, i);
                Set(c, var::restPosition, i);
                Set(c, var::queueTrigger, 1);
                break;
            }
        }
    }
    const int32_t member = int32_t(B(c, bvar::id));
    ForMyCapsule(c, [&] {
        const bool sound = Eq(c.V(var::active), 1) && Le(c.V(var::damage), 0);
        OSet(member, var::capsuleBroken, sound ? 0 : 1);
    });
    Set(c, var::state, Is(c, var::restPosition, 0) ? 14 : 13);

    const double spot = O(obj_capsule_back, var::capsuleX) + V(c, var::restPosition) * space;
    if (Is(c, var::state, 13) && Within(B(c, bvar::x), spot, 5)) Set(c, var::state, 12);
    if (Is(c, var::state, 13) && Is(c, var::capsuleBroken, 0)) {
        if (Is(c, var::queueTrigger, 1)) {
            LeaveQueue(c);
            Set(c, var::queueId, 7);
            Set(c, var::queueTrigger, 0);
        }
        Set(c, var::idle, 0);
        SetAnim(c, "walk");
        WalkTowards(c, spot, B(c, bvar::y));
    }
    if (Is(c, var::state, 14)) {
        Set(c, var::idle, 0);
        SetAnim(c, "walk");
        const double place = OB(obj_waypoint_rest, bvar::x) + 120 * V(c, var::queuePosition), y = B(c, bvar::y);
        if (GtN(Distance(c, B(c, bvar::x), y, place, y), V(c, var::walkSpeed))) {
            c.Call(fn::move_towards_point, {place, y, Val(c.V(var::walkSpeed))});
        } else {
            SetB(c, bvar::direction, 180);
            SetB(c, bvar::speed, 0);
            Set(c, var::idle, 1);
        }
        if (!Is(c, var::queueId, 7)) JoinQueue(c, obj_waypoint_rest, 7);
    }
    if (Is(c, var::state, 12)) {
        Set(c, var::workBreak, 1);
        SetAnim(c, "idle_1");
        SetB(c, bvar::speed, 0);
        Set(c, var::idle, 1);
        Set(c, var::restProgress, 1);
        Set(c, var::path, 2);
        SetB(c, bvar::direction, 180);
        if (Is(c, var::capsuleBroken, 1)) {
            Set(c, var::restProgress, 3);
            Set(c, var::workId, 111);
            Set(c, var::workBreak, 0);
            Set(c, var::idle, 0);
            Set(c, var::path, 0);
        }
        if (Is(c, var::capsuleBroken, 0)) {
            const double r = 0.015 * O(obj_game_control, var::secondsRatio);
            Inc(c, var::life, r);
            Inc(c, var::varnholt, -4 * r);
        }
        CapsuleFollows(c, true);
    }
    if (Ge(c.V(var::life), 1) && Is(c, var::state, 12)) {
        c.Set(var::workId, c.V(var::lastWorkId));
        Set(c, var::idle, 0);
        Set(c, var::restProgress, 3);
        Set(c, var::path, 0);
    }
}

void CapsuleRelease(Ctx& c)
{
    const bool resting = Is(c, var::workId, 4);
    if (!resting && !Is(c, var::workId, 111)) Set(c, var::capsuleBroken, 0);
    if (Is(c, var::restProgress, 3)) {
        Set(c, var::path, 0);
        CapsuleFollows(c, false);
    }
    if (Is(c, var::restProgress, 3) && GtN(B(c, bvar::y), V(c, var::pathBase))) {
        Set(c, var::restCooldown, 20);
        Set(c, var::restProgress, 0);
        if (Is(c, var::lastWorkId, 9)) SetB(c, bvar::x, B(c, bvar::x) - 20);
    }
    if (Ge(c.V(var::restCooldown), 1)) Inc(c, var::restCooldown, -1);

    const bool byJob = !Is(c, var::restPosition, 0) && !Is(c, var::workId, 4) && !Is(c, var::workId, 8) &&
                       !Is(c, var::restProgress, 3);
    if (!(Is(c, var::restCooldown, 1) || byJob)) return;
    OSet(obj_waypoint_rest, var::restSlots, 0, int32_t(V(c, var::restPosition)));
    const int32_t member = int32_t(B(c, bvar::id));
    ForMyCapsule(c, [&] {
        Set(c, var::playerAttached, 0);
        OSet(member, var::restPosition, 0);
    });
    if (Is(c, var::capsuleBroken, 1)) {
        Set(c, var::workId, 4);
        Set(c, var::capsuleBroken, 0);
        Set(c, var::queuePosition, 0);
        Set(c, var::queueId, 222);
        Set(c, var::state, 14);
    }
    Set(c, var::restCooldown, 0);
    Set(c, var::restPosition, 0);
}

} // namespace crew

// Resting: a member claims one of the two capsules or queues for one, lies
// in it until its life is full, and is lowered back to its job; the capsule
// is released once the member is down (or at once when its job changes).
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Moves a member through resting with two functions that hand over through restProgress. Rest
// claims a slot in obj_waypoint_rest's restSlots, which the members share, and picks state 14
// (waiting), 13 (walking to the capsule) or 12 (lying in it); it sets restProgress to 1 while
// resting and 3 when done. CapsuleRelease sees the 3, lets the capsule follow the member down,
// resets it to 0 and frees the slot.
const SelfVar restPosition{var::restPosition}, capsuleId{var::capsuleId}, offsetY{var::offsetY},
    playerAttached{var::playerAttached}, state{var::state}, queuePosition{var::queuePosition}, i{var::i},
    queueTrigger{var::queueTrigger}, active{var::active}, damage{var::damage}, capsuleBroken{var::capsuleBroken},
    queueId{var::queueId}, idle{var::idle}, walkSpeed{var::walkSpeed}, workBreak{var::workBreak},
    restProgress{var::restProgress}, path{var::path}, workId{var::workId}, life{var::life},
    lastWorkId{var::lastWorkId}, pathBase{var::pathBase}, restCooldown{var::restCooldown};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};

// with (obj_capsule_back) if (capsuleId == other.restPosition) ...
template <class F>
void ForMyCapsule(Ctx& c, F f)
{
    // Copied before the loop, since inside it the variables belong to the capsule.
    const Val position = restPosition;
    for (With w(c, obj_capsule_back); w.Valid(); w.Next())
        if (Val(capsuleId) == position) f();
}

// The capsule follows the member's height.
void CapsuleFollows(Ctx& c, bool attach)
{
    const double memberY = Num(y);
    ForMyCapsule(c, [&] {
        y = memberY - 170 + Num(offsetY);
        // Inside the callback state is the capsule's own, not the member's.
        if (attach) playerAttached = 1;
        else if (Anim(c, "back_2")) state = 3;
    });
}

} // namespace

void Rest(Ctx& c)
{
    const double space = Num(ObjGet(obj_waypoint_rest, var::capsuleSpace));
    // Only a member without a capsule and with queuePosition 0 may claim one. It takes the lowest
    // free slot; if both are taken, restPosition stays 0 and the member waits in state 14.
    if (restPosition == 0 && queuePosition == 0) {
        for (int k = 1; k <= 2; ++k) {
            i = k;
            if (Val(Num(ObjGet(obj_waypoint_rest, var::restSlots, k))) == 0) {
                ObjSet(obj_waypoint_rest, var::restSlots, 1, k);
                restPosition = k;
                queueTrigger = 1;
                break;
            }
        }
    }
    const int32_t member = int32_t(Num(id));
    ForMyCapsule(c, [&] {
        const bool sound = active == 1 && damage <= 0;
        ObjSet(member, var::capsuleBroken, sound ? 0 : 1);
    });
    // Set anew on each call, so state 12 has to be found again from the position below.
    state = restPosition == 0 ? 14 : 13;

    const double spot = Num(ObjGet(obj_capsule_back, var::capsuleX)) + Num(restPosition) * space;
    if (state == 13 && Within(Num(x), spot, 5)) state = 12;
    if (state == 13 && capsuleBroken == 0) {
        // queueTrigger was set with the claim and is cleared here, so the member leaves the queue
        // once rather than at each walking step.
        if (queueTrigger == 1) {
            LeaveQueue(c);
            queueId = 7;
            queueTrigger = 0;
        }
        idle = 0;
        SetAnim(c, "walk");
        WalkTowards(c, spot, Num(y));
    }
    if (state == 14) {
        idle = 0;
        SetAnim(c, "walk");
        const double place = Num(ObjGetB(obj_waypoint_rest, bvar::x)) + 120 * Num(queuePosition), py = Num(y);
        // Stops when the rest of the way is no longer than one step, which keeps the member from
        // overshooting its place and turning back.
        if (Val(Distance(c, Num(x), py, place, py)) > Num(walkSpeed)) {
            move_towards_point(place, py, walkSpeed);
        } else {
            direction = 180;
            speed = 0;
            idle = 1;
        }
        if (!(queueId == 7)) JoinQueue(c, obj_waypoint_rest, 7);
    }
    if (state == 12) {
        workBreak = 1;
        SetAnim(c, "idle_1");
        speed = 0;
        idle = 1;
        restProgress = 1;
        path = 2;
        direction = 180;
        if (capsuleBroken == 1) {
            restProgress = 3;
            // 111 marks a rest broken off: CapsuleRelease keeps capsuleBroken for it and later
            // turns it back into 4.
            workId = 111;
            workBreak = 0;
            idle = 0;
            path = 0;
        }
        if (capsuleBroken == 0) {
            // With a secondsRatio of 1, life gains 0.015 and the affliction loses four times that,
            // 0.06.
            const double r = 0.015 * Num(ObjGet(obj_game_control, var::secondsRatio));
            life += r;
            self::varnholt += -4 * r;
        }
        CapsuleFollows(c, true);
    }
    if (life >= 1 && state == 12) {
        workId = lastWorkId;
        idle = 0;
        restProgress = 3;
        path = 0;
    }
}

void CapsuleRelease(Ctx& c)
{
    const bool resting = workId == 4;
    if (!resting && !(workId == 111)) capsuleBroken = 0;
    if (restProgress == 3) {
        path = 0;
        CapsuleFollows(c, false);
    }
    if (restProgress == 3 && y > Num(pathBase)) {
        // Counts only while workId is 4 or 8; for other jobs byJob already holds in this same
        // call. It drops to 19 just below and reaches 1 on the 19th call, which frees the slot.
        restCooldown = 20;
        restProgress = 0;
        if (lastWorkId == 9) x = Num(x) - 20;
    }
    if (restCooldown >= 1) restCooldown += -1;

    // The test for 3 keeps the capsule claimed while the member is still being lowered.
    const bool byJob = !(restPosition == 0) && !(workId == 4) && !(workId == 8) && !(restProgress == 3);
    if (!(restCooldown == 1 || byJob)) return;
    // Needs restPosition as the slot index, so it must run before that is cleared.
    ObjSet(obj_waypoint_rest, var::restSlots, 0, int32_t(Num(restPosition)));
    const int32_t member = int32_t(Num(id));
    ForMyCapsule(c, [&] {
        playerAttached = 0;
        ObjSet(member, var::restPosition, 0);
    });
    if (capsuleBroken == 1) {
        workId = 4;
        capsuleBroken = 0;
        queuePosition = 0;
        // Not 7, so the waiting branch of Rest calls JoinQueue again.
        queueId = 222;
        state = 14;
    }
    restCooldown = 0;
    restPosition = 0;
}

} // namespace crew

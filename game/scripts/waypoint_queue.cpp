// The queue procedures every occupation of a crew member uses: stepping out
// of a waypoint's queue, joining one, and walking to one's place in it.
#include "objects/character/Character.h"

namespace crew {

void WalkTowards(Ctx& c, double x, double y)
{
    const double distance = Distance(c, B(c, bvar::x), B(c, bvar::y), x, y);
    if (LeN(distance, 0)) {
        SetB(c, bvar::speed, 0);
        return;
    }
    const double speed = V(c, var::walkSpeed);
    c.Call(fn::move_towards_point, {x, y, distance < speed ? distance : speed});
}

void LeaveQueue(Ctx& c)
{
    const Val queueId(c.V(var::queueId));
    const Val position(c.V(var::queuePosition));
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (Same(c.V(var::queueId), queueId.v) && Gt(c.V(var::queuePosition), Num(position.v)))
            Inc(c, var::queuePosition, -1);
    for (With w(c, obj_parent_waypoint); w.Valid(); w.Next())
        if (Same(c.V(var::queueId), queueId.v)) Inc(c, var::queue, -1);
}

// A waypoint's count can stand below 0 within a step, until the waypoint's
// own Step brings it back: a member resting in a capsule stands in the rest
// queue uncounted yet lowers the count when it leaves, and leaving the forest
// lowers every tree. A member joining then takes place 0: a place below 0 is
// one that nobody ahead could ever free.
void JoinQueue(Ctx& c, double waypoint, double code)
{
    LeaveQueue(c);
    Val queue = ObjGet(int32_t(waypoint), var::queue);
    if (Lt(queue.v, 0)) queue = Val(0);
    c.Set(var::queuePosition, queue.v);
    ObjSet(int32_t(waypoint), var::queue, kit::Add(queue.v, Val(1).v).v);
    Set(c, var::queueId, code);
}

void WalkToQueuePlace(Ctx& c, double placeX, double spacing)
{
    const double y = B(c, bvar::y);
    if (Is(c, var::queuePosition, 0)) {
        WalkTowards(c, placeX, y);
        return;
    }
    const double place = placeX + V(c, var::queuePosition) * spacing;
    if (GtN(Distance(c, B(c, bvar::x), y, place, y), V(c, var::walkSpeed))) {
        c.Call(fn::move_towards_point, {place, y, Val(c.V(var::walkSpeed))});
    } else {
        SetB(c, bvar::speed, 0);
        Set(c, var::idle, 1);
    }
}

} // namespace crew

using namespace kit;

GAME_SCRIPT(leave_waypoint_queue) { crew::LeaveQueue(c); }

GAME_SCRIPT(join_waypoint_queue) { crew::JoinQueue(c, Num(ARG(0).v), Num(ARG(1).v)); }

GAME_SCRIPT(walk_to_queue_place) { crew::WalkToQueuePlace(c, Num(ARG(0).v), Num(ARG(1).v)); }

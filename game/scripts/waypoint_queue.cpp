// The queue procedures every occupation of a crew member uses: stepping out
// of a waypoint's queue, joining one, and walking to one's place in it.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace {
const kit::SelfVar walkSpeed{kit::var::walkSpeed}, queueId{kit::var::queueId},
    queuePosition{kit::var::queuePosition}, queue{kit::var::queue}, idle{kit::var::idle};
} // namespace

namespace crew {

void WalkTowards(Ctx&, double px, double py)
{
    const double distance = Num(point_distance(Num(x), Num(y), px, py));
    if (Val(distance) <= 0) {
        speed = 0;
        return;
    }
    const double step = Num(walkSpeed);
    move_towards_point(px, py, distance < step ? distance : step);
}

void LeaveQueue(Ctx& c)
{
    const Val leftId = queueId;
    const Val leftPosition = queuePosition;
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (Val(queueId) == leftId && queuePosition > Num(leftPosition)) queuePosition += -1;
    for (With w(c, obj_parent_waypoint); w.Valid(); w.Next())
        if (Val(queueId) == leftId) queue += -1;
}

// A waypoint's count can stand below 0 within a step, until the waypoint's
// own Step brings it back: a member resting in a capsule stands in the rest
// queue uncounted yet lowers the count when it leaves, and leaving the forest
// lowers every tree. A member joining then takes place 0: a place below 0 is
// one that nobody ahead could ever free.
void JoinQueue(Ctx& c, double waypoint, double code)
{
    LeaveQueue(c);
    Val count = ObjGet(int32_t(waypoint), var::queue);
    if (count < 0) count = 0;
    queuePosition = count;
    ObjSet(int32_t(waypoint), var::queue, count + 1);
    queueId = code;
}

void WalkToQueuePlace(Ctx& c, double placeX, double spacing)
{
    const double py = Num(y);
    if (queuePosition == 0) {
        WalkTowards(c, placeX, py);
        return;
    }
    const double place = placeX + Num(queuePosition) * spacing;
    const double away = Num(point_distance(Num(x), py, place, py));
    if (Val(away) > Num(walkSpeed)) {
        move_towards_point(place, py, walkSpeed);
    } else {
        speed = 0;
        idle = 1;
    }
}

} // namespace crew

GAME_SCRIPT(leave_waypoint_queue) { crew::LeaveQueue(c); }

GAME_SCRIPT(join_waypoint_queue) { crew::JoinQueue(c, Num(ARG(0)), Num(ARG(1))); }

GAME_SCRIPT(walk_to_queue_place) { crew::WalkToQueuePlace(c, Num(ARG(0)), Num(ARG(1))); }

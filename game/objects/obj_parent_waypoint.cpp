// obj_parent_waypoint and its kinds: the places where the crew queues,
// gathers and delivers. Each counts its queue and carries the code members
// copy while they stand in it; a tree advances one stage per felling, a
// wasteland shows what stock it has left.
#include "objects/character/Character.h"

GAME_EVENT(obj_parent_waypoint_Create_0)
{
    using namespace crew;
    Set(c, var::queue, 0);
    Set(c, var::queueId, 0);
}

GAME_EVENT(obj_parent_waypoint_Step_0)
{
    using namespace crew;
    if (Lt(c.V(var::queue), 0)) Set(c, var::queue, 0);
    // A tree takes the timberman's cracking stroke and shows its next stage;
    // one standing left of the room shows its first for good.
    if (!EqN(B(c, bvar::object_index), obj_waypoint_forest)) return;
    if (Is(c, var::chopOn, 1)) {
        Set(c, var::chopOn, 2);
        SetB(c, bvar::image_index, B(c, bvar::image_index) + 1);
    }
    if (LtN(B(c, bvar::x), 0)) SetB(c, bvar::image_index, 0);
}

GAME_EVENT(obj_parent_waypoint_Draw_0)
{
    using namespace crew;
    const double kind = B(c, bvar::object_index);
    if (EqN(kind, obj_waypoint_forest)) c.Call(fn::draw_self);
    if (EqN(kind, obj_waypoint_wasteland)) {
        c.SetB(bvar::image_index, c.V(var::amount));
        c.Call(fn::draw_self);
        if (Is(c, var::amount, 0)) SetB(c, bvar::x, B(c, bvar::room_width) + 5000);
    }
}

namespace crew {
namespace {

void Kind(Ctx& c, double code)
{
    c.Inherited();
    Set(c, var::queueId, code);
}

} // namespace
} // namespace crew

GAME_EVENT(obj_waypoint_porch_Create_0)
{
    using namespace crew;
    Kind(c, 0);
}

GAME_EVENT(obj_waypoint_forest_Create_0)
{
    using namespace crew;
    Kind(c, 1);
    Set(c, var::chopOn, 0);
    SetB(c, bvar::image_speed, 0);
    SetB(c, bvar::image_index, 0);
    SetB(c, bvar::y, 2689);
}

GAME_EVENT(obj_waypoint_learn_Create_0)
{
    using namespace crew;
    Kind(c, 2);
}
GAME_EVENT(obj_waypoint_wastehouse_Create_0)
{
    using namespace crew;
    Kind(c, 3);
}

GAME_EVENT(obj_waypoint_wasteland_Create_0)
{
    using namespace crew;
    Kind(c, 4);
    Set(c, var::amount, 5);
    Set(c, var::downloadRate, 0.25);
}

GAME_EVENT(obj_waypoint_greenhouse1_Create_0)
{
    using namespace crew;
    Kind(c, 5);
}
GAME_EVENT(obj_waypoint_greenhouse2_Create_0)
{
    using namespace crew;
    Kind(c, 6);
}

GAME_EVENT(obj_waypoint_rest_Create_0)
{
    using namespace crew;
    Kind(c, 7);
    Set(c, var::capsuleSpace, 190);
    SetElement(c.V(var::restSlots), 1, Val(0).v);
    SetElement(c.V(var::restSlots), 2, Val(0).v);
}

GAME_EVENT(obj_waypoint_food_Create_0)
{
    using namespace crew;
    Kind(c, 8);
}
GAME_EVENT(obj_waypoint_castaway_Create_0)
{
    using namespace crew;
    Kind(c, 9);
}
GAME_EVENT(obj_waypoint_powerplant_Create_0)
{
    using namespace crew;
    Kind(c, 10);
}

// The gate points of the power plant draw nothing.
GAME_EVENT(obj_gate_Draw_0) {}

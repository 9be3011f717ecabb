// obj_parent_waypoint and its kinds: the places where the crew queues,
// gathers and delivers. Each counts its queue and carries the code members
// copy while they stand in it; a tree advances one stage per felling, a
// wasteland shows what stock it has left.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar queue{var::queue}, queueId{var::queueId}, chopOn{var::chopOn}, amount{var::amount},
    downloadRate{var::downloadRate}, capsuleSpace{var::capsuleSpace};

void Kind(double code)
{
    event_inherited();
    queueId = code;
}

} // namespace

GAME_EVENT(obj_parent_waypoint_Create_0)
{
    queue = 0;
    queueId = 0;
}

GAME_EVENT(obj_parent_waypoint_Step_0)
{
    if (queue < 0) queue = 0;
    // A tree takes the timberman's cracking stroke and shows its next stage;
    // one standing left of the room shows its first for good.
    if (!(object_index == obj_waypoint_forest)) return;
    if (chopOn == 1) {
        chopOn = 2;
        image_index = Num(image_index) + 1;
    }
    if (x < 0) image_index = 0;
}

GAME_EVENT(obj_parent_waypoint_Draw_0)
{
    const Val kind = object_index;
    if (kind == obj_waypoint_forest) draw_self();
    if (kind == obj_waypoint_wasteland) {
        image_index = amount;
        draw_self();
        if (amount == 0) x = Num(room_width) + 5000;
    }
}

GAME_EVENT(obj_waypoint_porch_Create_0) { Kind(0); }

GAME_EVENT(obj_waypoint_forest_Create_0)
{
    Kind(1);
    chopOn = 0;
    image_speed = 0;
    image_index = 0;
    y = 2689;
}

GAME_EVENT(obj_waypoint_learn_Create_0) { Kind(2); }
GAME_EVENT(obj_waypoint_wastehouse_Create_0) { Kind(3); }

GAME_EVENT(obj_waypoint_wasteland_Create_0)
{
    Kind(4);
    amount = 5;
    downloadRate = 0.25;
}

GAME_EVENT(obj_waypoint_greenhouse1_Create_0) { Kind(5); }
GAME_EVENT(obj_waypoint_greenhouse2_Create_0) { Kind(6); }

GAME_EVENT(obj_waypoint_rest_Create_0)
{
    Kind(7);
    capsuleSpace = 190;
    SetElement(c.V(var::restSlots), 1, 0);
    SetElement(c.V(var::restSlots), 2, 0);
}

GAME_EVENT(obj_waypoint_food_Create_0) { Kind(8); }
GAME_EVENT(obj_waypoint_castaway_Create_0) { Kind(9); }
GAME_EVENT(obj_waypoint_powerplant_Create_0) { Kind(10); }

// The gate points of the power plant draw nothing.
GAME_EVENT(obj_gate_Draw_0) {}

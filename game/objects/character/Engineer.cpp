// The engineer: through the power plant's gate, up to its level, into the
// plant's queue, and at the front it keeps the plant and the battery charged.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {
// Moves the engineer through three states: 17 walks to a gate, 1 queues for the plant, 2 works
// there. The checks at the top run every frame and a later one overrides an earlier one; when none
// applies, the previous state goes on. pathPowerPlant remembers that the gate was passed.
const SelfVar pathPowerPlant{var::pathPowerPlant}, state{var::state}, path{var::path}, idle{var::idle},
    queueId{var::queueId};
} // namespace

void Engineer(Ctx& c)
{
    const double px = Num(x), py = Num(y);
    if (!Meets(c, px, py, obj_waypoint_powerplant) && pathPowerPlant == 0) {
        state = 17;
        path = 0;
    }
    if (Meets(c, px, py, obj_gate)) {
        pathPowerPlant = 1;
        state = 1;
        // Path 2 makes Levels raise the member towards the plant's level.
        path = 2;
        depth = -10;
    }
    if (Meets(c, px, py, obj_waypoint_powerplant) && Val(Work(c, 3, 2)) < Work(c, 3, 1)) state = 2;

    if (state == 17) {
        const double plant = Num(ObjGetB(obj_powerplant, bvar::x));
        // The gate is on the member's own side of the plant; exactly at the plant's x neither call
        // runs.
        if (Val(px) < plant) WalkTowards(c, Num(ObjGetB(obj_gate_ppleft, bvar::x)), py);
        if (Val(px) > plant) WalkTowards(c, Num(ObjGetB(obj_gate_ppright, bvar::x)), py);
    }
    if (state == 1) {
        idle = 0;
        SetAnim(c, "walk");
        WalkToQueuePlace(c, Num(ObjGetB(obj_waypoint_powerplant, bvar::x)), -130);
        if (!(queueId == 10)) JoinQueue(c, obj_waypoint_powerplant, 10);
    }
    if (state == 2) {
        SetAnim(c, "botanic");
        // The amount restarts from level * 10 every frame, so the addition below does not build
        // up: level 3 gives 30 plus one frame's share.
        ObjSet(obj_powerplant, var::amount, ObjGet(obj_powerplant, var::level) * 10);
        // The plant's numbers (0 for anything else).
        const Val plantDamage = Num(ObjGet(obj_powerplant, var::damage));
        const Val plantActive = Num(ObjGet(obj_powerplant, var::active));
        if (plantDamage >= 1) ObjSet(obj_powerplant, var::repairOn, 1);
        const double efficency = Work(c, 3, 1), ratio = Num(ObjGet(obj_game_control, var::secondsRatio));
        // Damage of 0.5 stops the charging without asking for a repair, which starts at 1.
        if (plantActive == 1 && plantDamage <= 0) {
            idle = 0;
            speed = 0;
            ObjSet(obj_battery, var::amount, ObjGet(obj_battery, var::amount) + efficency * 10 * (ratio / 10));
            ObjSet(obj_powerplant, var::amount, ObjGet(obj_powerplant, var::amount) + efficency * 20 * (ratio / 6));
        } else {
            speed = 0;
            SetAnim(c, "botanic");
        }
    }
}

} // namespace crew

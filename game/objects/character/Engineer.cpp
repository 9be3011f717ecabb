// The engineer: through the power plant's gate, up to its level, into the
// plant's queue, and at the front it keeps the plant and the battery charged.
#include "objects/character/Character.h"

namespace crew {

void Engineer(Ctx& c)
{
    const double x = B(c, bvar::x), y = B(c, bvar::y);
    if (!Meets(c, x, y, obj_waypoint_powerplant) && Is(c, var::pathPowerPlant, 0)) {
        Set(c, var::state, 17);
        Set(c, var::path, 0);
    }
    if (Meets(c, x, y, obj_gate)) {
        Set(c, var::pathPowerPlant, 1);
        Set(c, var::state, 1);
        Set(c, var::path, 2);
        SetB(c, bvar::depth, -10);
    }
    if (Meets(c, x, y, obj_waypoint_powerplant) && LtN(Work(c, 3, 2), Work(c, 3, 1))) Set(c, var::state, 2);

    if (Is(c, var::state, 17)) {
        const double plant = OB(obj_powerplant, bvar::x);
        if (LtN(x, plant)) WalkTowards(c, OB(obj_gate_ppleft, bvar::x), y);
        if (GtN(x, plant)) WalkTowards(c, OB(obj_gate_ppright, bvar::x), y);
    }
    if (Is(c, var::state, 1)) {
        Set(c, var::idle, 0);
        SetAnim(c, "walk");
        WalkToQueuePlace(c, OB(obj_waypoint_powerplant, bvar::x), -130);
        if (!Is(c, var::queueId, 10)) JoinQueue(c, obj_waypoint_powerplant, 10);
    }
    if (Is(c, var::state, 2)) {
        SetAnim(c, "botanic");
        ObjSet(obj_powerplant, var::amount, Mul(ObjGet(obj_powerplant, var::level).v, Val(10).v).v);
        if (GeN(O(obj_powerplant, var::damage), 1)) OSet(obj_powerplant, var::repairOn, 1);
        const double efficency = Work(c, 3, 1), ratio = O(obj_game_control, var::secondsRatio);
        if (EqN(O(obj_powerplant, var::active), 1) && LeN(O(obj_powerplant, var::damage), 0)) {
            Set(c, var::idle, 0);
            SetB(c, bvar::speed, 0);
            OAdd(obj_battery, var::amount, efficency * 10 * (ratio / 10));
            OAdd(obj_powerplant, var::amount, efficency * 20 * (ratio / 6));
        } else {
            SetB(c, bvar::speed, 0);
            SetAnim(c, "botanic");
        }
    }
}

} // namespace crew

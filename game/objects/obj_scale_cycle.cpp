// obj_scale_cycle and obj_move_cycle: a circle that pulses through the sine
// and a block that swings 96 pixels either side of its start. Their easing
// time wraps to 0 instead of waiting for an alarm.
#include "kit/Kit.h"

using namespace kit;

namespace {

void Wrap(Ctx& c)
{
    if (Lt(c.V(var::time), 1)) c.Set(var::time, Add(c.V(var::time), Val(0.01).v).v);
    else c.Set(var::time, Val(0).v);
}

Val Cycle(Ctx& c) { return c.Script(scr::jfx_cycle, {Val(c.V(var::time)), 1}); }

} // namespace

GAME_EVENT(obj_scale_cycle_Create_0)
{
    c.Set(var::scale, Val(0).v);
    c.Set(var::time, Val(0).v);
}

GAME_EVENT(obj_scale_cycle_Step_0)
{
    Wrap(c);
    c.Set(var::scale, Cycle(c).v);
    c.SetB(bvar::image_xscale, c.V(var::scale));
    c.SetB(bvar::image_yscale, c.V(var::scale));
}

GAME_EVENT(obj_move_cycle_Create_0)
{
    c.Set(var::start_x, c.B(bvar::x).v);
    c.Set(var::new_x, Val(0).v);
    c.Set(var::time, Val(0).v);
}

GAME_EVENT(obj_move_cycle_Step_0)
{
    Wrap(c);
    c.Set(var::new_x, Mul(Val(96).v, Cycle(c).v).v);
    c.SetB(bvar::x, Add(c.V(var::start_x), c.V(var::new_x)).v);
}

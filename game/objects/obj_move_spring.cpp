// obj_move_spring: a block that springs up 50 pixels to its start, over and
// over: each pass restarts once its easing time is past 0.95.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_move_spring_Create_0)
{
    c.Set(var::start_y, c.B(bvar::y).v);
    c.Set(var::new_y, Val(0).v);
    c.Set(var::distance, Val(50).v);
    c.Set(var::time, Val(0).v);
}

GAME_EVENT(obj_move_spring_Step_0)
{
    if (Lt(c.V(var::time), 1)) c.Set(var::time, Add(c.V(var::time), Val(0.01).v).v);
    const Val spring = c.Script(scr::jfx_spring, {Val(c.V(var::time)), 0.2, 10});
    c.Set(var::new_y, Sub(Val(0).v, Mul(spring.v, c.V(var::distance)).v).v);
    c.SetB(bvar::y, Add(Add(c.V(var::start_y), c.V(var::new_y)).v, c.V(var::distance)).v);
    if (Gt(c.V(var::time), 0.95)) {
        c.SetB(bvar::y, c.V(var::start_y));
        c.Set(var::time, Val(0).v);
    }
}

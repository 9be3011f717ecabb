// obj_par_popup: the panels' opening motion, a spring from 30 px below the
// panel's place up into it over 50 steps.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_par_popup_Create_0)
{
    c.Set(var::start_y, c.B(bvar::y).v);
    c.Set(var::new_y, Val(0).v);
    c.Set(var::distance, Val(30).v);
    c.Set(var::time, Val(0).v);
}

GAME_EVENT(obj_par_popup_Step_0)
{
    if (Lt(c.V(var::time), 1)) c.Set(var::time, Add(c.V(var::time), Val(0.02).v).v);
    const Val spring = c.Script(scr::jfx_spring, {Val(c.V(var::time)), 0.3, 10});
    c.Set(var::new_y, Sub(Val(0).v, Mul(spring.v, c.V(var::distance)).v).v);
    c.SetB(bvar::y, Add(Add(c.V(var::start_y), c.V(var::new_y)).v, c.V(var::distance)).v);
}

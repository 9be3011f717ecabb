// Easing: the damped spring the pop-up panels rise with.
#include "kit/Kit.h"

using namespace kit;

// 1 + 2^(-damping·t) · sin((t - period/4) · 2π / period): 0 at t = 0, then
// overshooting 1 and settling on it.
GAME_SCRIPT(jfx_spring)
{
    const Val t = ARG(0), period = ARG(1), damping = ARG(2);
    const Val m = Mul(Sub(Val(0).v, damping.v).v, t.v);
    const Val phase = Div(Mul(Sub(t.v, Div(period.v, Val(4).v).v).v, Val(6.28318530717959).v).v, period.v);
    const Val s(c.Call(fn::sin, {phase}));
    const Val a(c.Call(fn::power, {2, m}));
    const Val out = Add(Mul(a.v, s.v).v, Val(1).v);
    RValue_Copy(result, &out.v);
}

// The easing library: curves from a normalised time (spring, cycle,
// bounce), a bounded step towards a target, and a move of an instance a
// fraction of the way to a point. The sine is the runtime's, at single
// precision.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr double kTwoPi = 6.28318530717959;
constexpr double kPi = 3.14159265358979;

void Return(RValue* result, const Val& v)
{
    RValue_Release(result);
    RValue_Copy(result, &v.v);
}

Val Num2(double v) { return Val(v); }

} // namespace

GAME_SCRIPT(jfx_to_point)
{
    const int32_t target = int32_t(Num(ARG(0).v));
    const Val tx = ARG(1), ty = ARG(2), f = ARG(3);
    const Val x = ObjGetB(target, bvar::x);
    ObjSetB(target, bvar::x, Add(x.v, Mul(Sub(tx.v, x.v).v, f.v).v).v);
    const Val y = ObjGetB(target, bvar::y);
    ObjSetB(target, bvar::y, Add(y.v, Mul(Sub(ty.v, y.v).v, f.v).v).v);
}

GAME_SCRIPT(jfx_spring)
{
    const Val t = ARG(0), period = ARG(1), damping = ARG(2);
    const Val m = Mul(Sub(Num2(0).v, damping.v).v, t.v);
    const Val phase = Div(Mul(Sub(t.v, Div(period.v, Num2(4).v).v).v, Num2(kTwoPi).v).v, period.v);
    const Val s(c.Call(fn::sin, {phase}));
    const Val a(c.Call(fn::power, {2, m}));
    Return(result, Add(Mul(a.v, s.v).v, Num2(1).v));
}

GAME_SCRIPT(jfx_cycle)
{
    Val k = Mul(Num2(2).v, ARG(1).v);
    k = Mul(k.v, Num2(kPi).v);
    k = Mul(k.v, ARG(0).v);
    Return(result, Val(c.Call(fn::sin, {k})));
}

GAME_SCRIPT(jfx_bounce_calc)
{
    const Val u = ARG(0);
    Return(result, Mul(Mul(u.v, u.v).v, Num2(8).v));
}

GAME_SCRIPT(jfx_bounce)
{
    const Val t = ARG(0);
    auto piece = [&](double shift, double lift) {
        const Val u = Sub(t.v, Num2(shift).v);
        return Add(c.Script(scr::jfx_bounce_calc, {u}).v, Num2(lift).v);
    };
    if (Lt(t.v, 0.3535)) Return(result, c.Script(scr::jfx_bounce_calc, {t}));
    else if (Lt(t.v, 0.7408)) Return(result, piece(0.54719, 0.7));
    else if (Lt(t.v, 0.9644)) Return(result, piece(0.8526, 0.9));
    else Return(result, piece(1.0435, 0.95));
}

GAME_SCRIPT(jfx_linear)
{
    const Val step = ARG(0), current = ARG(1), target = ARG(2);
    if (Lt(current.v, Num(target.v)))
        Return(result, Val(c.Call(fn::min, {Add(current.v, step.v), target})));
    else
        Return(result, Val(c.Call(fn::max, {Sub(current.v, step.v), target})));
}

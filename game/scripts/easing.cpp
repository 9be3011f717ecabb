// The easing library: curves from a normalised time (spring, cycle,
// bounce), a bounded step towards a target, and a move of an instance a
// fraction of the way to a point. The sine is the runtime's, at single
// precision.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr double kTwoPi = 6.28318530717959;
constexpr double kPi = 3.14159265358979;

} // namespace

GAME_SCRIPT(jfx_to_point)
{
    const int32_t target = int32_t(Num(ARG(0)));
    const Val tx = ARG(1), ty = ARG(2), f = ARG(3);
    const Val px = ObjGetB(target, bvar::x);
    ObjSetB(target, bvar::x, px + (tx - px) * f);
    const Val py = ObjGetB(target, bvar::y);
    ObjSetB(target, bvar::y, py + (ty - py) * f);
}

GAME_SCRIPT(jfx_spring)
{
    const Val t = ARG(0), period = ARG(1), damping = ARG(2);
    const Val m = (0 - damping) * t;
    const Val phase = (t - period / 4) * kTwoPi / period;
    const Val s = c.Call(fn::sin, {phase});
    const Val a = power(2, m);
    Return(result, a * s + 1);
}

GAME_SCRIPT(jfx_cycle)
{
    Val k = 2 * ARG(1);
    k *= kPi;
    k *= ARG(0);
    Return(result, c.Call(fn::sin, {k}));
}

GAME_SCRIPT(jfx_bounce_calc)
{
    const Val u = ARG(0);
    Return(result, u * u * 8);
}

GAME_SCRIPT(jfx_bounce)
{
    const Val t = ARG(0);
    auto piece = [&](double shift, double lift) {
        const Val u = t - shift;
        return c.Script(scr::jfx_bounce_calc, {u}) + lift;
    };
    if (t < 0.3535) Return(result, c.Script(scr::jfx_bounce_calc, {t}));
    else if (t < 0.7408) Return(result, piece(0.54719, 0.7));
    else if (t < 0.9644) Return(result, piece(0.8526, 0.9));
    else Return(result, piece(1.0435, 0.95));
}

GAME_SCRIPT(jfx_linear)
{
    const Val step = ARG(0), current = ARG(1), target = ARG(2);
    if (current < Num(target)) Return(result, c.Call(fn::min, {current + step, target}));
    else Return(result, c.Call(fn::max, {current - step, target}));
}

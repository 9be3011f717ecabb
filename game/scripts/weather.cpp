// The weather controller's scripts: the wind noise, a bounded step towards a
// target, the opacity caps of snow and fog, and setting the wind at once.
#include <algorithm>
#include <cmath>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar velocityX{var::velocityX}, velocityY{var::velocityY};

double Sin(Ctx& c, double t) { return Num(c.Call(fn::sin, {t})); }
double Cos(Ctx& c, double t) { return Num(c.Call(fn::cos, {t})); }
// obj_Weather.<slot> as a number, and written.
double W(int slot) { return Num(ObjGet(obj_Weather, slot)); }
void SetW(int slot, double v) { ObjSet(obj_Weather, slot, v); }

// 1 unless the switch is off or both wind components of the caller are
// below 5.
double ActiveFor(int switchSlot)
{
    if (ObjGet(obj_Weather, switchSlot) == 0) return 0;
    const double vx = std::abs(Num(velocityX)), vy = std::abs(Num(velocityY));
    // Each component is tested alone: 4 and 4 give 0, while 0 and -5 give 1.
    if (vx < 5 && vy < 5) return 0;
    return 1;
}

} // namespace

GAME_SCRIPT(sin_noise)
{
    const double t = Num(ARG(0));
    // The weights add up to 3, so the result stays within ±1.02.
    const double v =
        0.34 * (Sin(c, t) + 0.25 * Sin(c, 3 * t) + 0.75 * Cos(c, t + 0.2) + Cos(c, 0.3 - t));
    Return(result, v);
}

GAME_SCRIPT(interpolate_towards)
{
    const double current = Num(ARG(0)), target = Num(ARG(1)), step = Num(ARG(2));
    const double d = target - current;
    // Moves by at most step and lands exactly on the target: from 10 to 4 by 2.5 gives 7.5, 5,
    // then 4.
    if (std::abs(d) - step > 0) Return(result, current + (d > 0 ? 1 : d < 0 ? -1 : 0) * std::min(std::abs(d), step));
    else Return(result, target);
}

GAME_SCRIPT(get_snow_max_alpha)
{
    const double vx = std::abs(Num(velocityX)), vy = std::abs(Num(velocityY));
    // The stronger component decides: 6 and -9 give 0.6, and 15 or more gives 1.
    Return(result, std::min(1.0, std::max(vx, vy) / 15));
}

GAME_SCRIPT(get_fog_active) { Return(result, ActiveFor(var::FogActive)); }
GAME_SCRIPT(get_snow_active) { Return(result, ActiveFor(var::SnowActive)); }

GAME_SCRIPT(set_wind)
{
    // Read before the writes below, so noise and blizzard follow the wind being replaced.
    const double a = std::abs(W(var::velocityX)), b = std::abs(W(var::velocityY));
    const double m = W(var::maxWindSpeed);
    // std::clamp needs m to be 0 or more.
    const double x = std::clamp(Num(ARG(0)), -m, m), y = std::clamp(Num(ARG(1)), -m, m);
    SetW(var::velocityX, x);
    SetW(var::velocityY, y);
    const double s = std::clamp((a + b) / 50, 0.0, 1.0);
    // Old speeds of 20 and 5 give s = 0.5, halfway from 2.5 to maxWindNoise.
    const double noise = 2.5 + (W(var::maxWindNoise) - 2.5) * s;
    SetW(var::noiseX, noise);
    SetW(var::noiseY, noise);
    const double zero = W(var::blizzardZeroToSpeed), full = W(var::blizzardFullFromSpeed);
    // Only the old horizontal speed counts: with zero at 20 and full at 40, a speed of 30 gives
    // 0.5.
    SetW(var::blizzard, a > zero ? std::clamp((a - zero) / (full - zero), 0.0, 1.0) : 0.0);
    SetW(var::targetVelocityX, x);
    SetW(var::targetVelocityY, y);
    Return(result, 0);
}

GAME_SCRIPT(add_wind)
{
    // set_wind clamps the sum: with a limit of 30, adding 10 to 25 gives 30.
    c.Script(scr::set_wind, {W(var::velocityX) + Num(ARG(0)), W(var::velocityY) + Num(ARG(1))});
    Return(result, 0);
}

// obj_Weather: the wind of the game room and the opacities of the fog and
// snow layers, moved every step by real elapsed time.
#include <algorithm>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

} // namespace

GAME_EVENT(obj_Weather_Create_0)
{
    const std::pair<int, double> start[] = {
        {var::velocityX, 0},         {var::velocityY, 0},
        {var::targetVelocityX, 0},   {var::targetVelocityY, 0},
        {var::maxWindSpeed, 1000},   {var::maxWindNoise, 10},
        {var::noiseX, 2.5},          {var::noiseY, 2.5},
        {var::blizzardZeroToSpeed, 25}, {var::blizzardFullFromSpeed, 50},
        {var::blizzard, 0},          {var::windSpeedMultiplier, 0.00075},
        {var::gravityEffect, 0.0035}, {var::DeltaTimeMultiplier, 0.000005},
        {var::DeltaTimeToSeconds, 0.000001}, {var::Pause, 0},
        {var::FogToSnowSpeedRatio, 0.8}, {var::FogActive, 1},
        {var::SnowActive, 1},        {var::FogAlpha, 1},
        {var::SnowAlpha, 1}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Script(scr::set_wind, {Val(c.V(var::velocityX)), Val(c.V(var::velocityY))});
}

GAME_EVENT(obj_Weather_Step_0)
{
    const double dt = Num(c.B(bvar::delta_time).v) * V(c, var::DeltaTimeToSeconds);

    const bool snow = Num(c.Script(scr::get_snow_active).v) > 0.5;
    SetV(c, var::SnowAlpha, std::clamp(V(c, var::SnowAlpha) + (snow ? dt : -dt), 0.0, 1.0));
    SetV(c, var::SnowAlpha, std::min(V(c, var::SnowAlpha), Num(c.Script(scr::get_snow_max_alpha).v)));

    const bool fog = Num(c.Script(scr::get_fog_active).v) > 0.5;
    SetV(c, var::FogAlpha, std::clamp(V(c, var::FogAlpha) + (fog ? 2 * dt : -2 * dt), 0.0, 1.0));

    c.Set(var::Pause, c.G(var::pause));

    for (auto [v, target] : {std::pair{var::velocityX, var::targetVelocityX}, {var::velocityY, var::targetVelocityY}})
        c.Set(v, c.Script(scr::interpolate_towards, {V(c, v), V(c, target), 3 * dt}).v);

    // The pull towards the target is at most the whole distance: a long
    // frame lands on the target instead of passing it.
    const double k = std::min(0.3 * dt, 1.0);
    for (auto [v, target] : {std::pair{var::velocityX, var::targetVelocityX}, {var::velocityY, var::targetVelocityY}})
        SetV(c, v, V(c, v) * (1 - k) + V(c, target) * k);
}

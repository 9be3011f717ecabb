// obj_Weather: the wind of the game room and the opacities of the fog and
// snow layers, moved every step by real elapsed time.
#include <algorithm>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar velocityX{var::velocityX}, velocityY{var::velocityY}, targetVelocityX{var::targetVelocityX},
    targetVelocityY{var::targetVelocityY}, maxWindSpeed{var::maxWindSpeed}, maxWindNoise{var::maxWindNoise},
    noiseX{var::noiseX}, noiseY{var::noiseY}, blizzardZeroToSpeed{var::blizzardZeroToSpeed},
    blizzardFullFromSpeed{var::blizzardFullFromSpeed}, blizzard{var::blizzard},
    windSpeedMultiplier{var::windSpeedMultiplier}, gravityEffect{var::gravityEffect},
    DeltaTimeMultiplier{var::DeltaTimeMultiplier}, DeltaTimeToSeconds{var::DeltaTimeToSeconds}, Pause{var::Pause},
    FogToSnowSpeedRatio{var::FogToSnowSpeedRatio}, FogActive{var::FogActive}, SnowActive{var::SnowActive},
    FogAlpha{var::FogAlpha}, SnowAlpha{var::SnowAlpha};
struct global {
    static constexpr GlobalVar pause{var::pause};
};
} // namespace

GAME_EVENT(obj_Weather_Create_0)
{
    velocityX = 0;
    velocityY = 0;
    targetVelocityX = 0;
    targetVelocityY = 0;
    maxWindSpeed = 1000;
    maxWindNoise = 10;
    noiseX = 2.5;
    noiseY = 2.5;
    blizzardZeroToSpeed = 25;
    blizzardFullFromSpeed = 50;
    blizzard = 0;
    windSpeedMultiplier = 0.00075;
    // obj_Snow adds this to the vertical wind after the wind alone was scaled by
    // windSpeedMultiplier, so snow keeps falling at the same rate when velocityY is 0.
    gravityEffect = 0.0035;
    // obj_Snow multiplies the microsecond timer by this, so its shader time advances by 5 for each
    // real second.
    DeltaTimeMultiplier = 0.000005;
    DeltaTimeToSeconds = 0.000001;
    Pause = 0;
    FogToSnowSpeedRatio = 0.8;
    FogActive = 1;
    SnowActive = 1;
    FogAlpha = 1;
    SnowAlpha = 1;
    c.Script(scr::set_wind, {velocityX, velocityY});
}

GAME_EVENT(obj_Weather_Step_0)
{
    const double dt = Num(delta_time) * Num(DeltaTimeToSeconds);

    const bool snow = Num(c.Script(scr::get_snow_active)) > 0.5;
    SnowAlpha = std::clamp(Num(SnowAlpha) + (snow ? dt : -dt), 0.0, 1.0);
    // The cap comes after the fade and is stored, so a lowered maximum takes hold at once: 0.9
    // under a cap of 0.4 becomes 0.4 in the same step. When the cap rises again, the snow fades up
    // from 0.4 at 1 per second.
    SnowAlpha = std::min(Num(SnowAlpha), Num(c.Script(scr::get_snow_max_alpha)));

    const bool fog = Num(c.Script(scr::get_fog_active)) > 0.5;
    // Fog fades at twice the rate of snow, a full change in half a second, and has no cap of its
    // own.
    FogAlpha = std::clamp(Num(FogAlpha) + (fog ? 2 * dt : -2 * dt), 0.0, 1.0);

    // A copy that obj_Snow reads to stop its scrolling. Nothing in this event depends on it: fades
    // and wind go on during a pause.
    Pause = global::pause;

    // Each pair holds variable handles, so assigning to v writes the instance's velocity. This
    // first approach is handed a step of 3 × dt; the proportional pull below then works on its
    // result.
    for (auto [v, target] : {std::pair{velocityX, targetVelocityX}, {velocityY, targetVelocityY}})
        v = c.Script(scr::interpolate_towards, {Num(v), Num(target), 3 * dt});

    // The pull towards the target is at most the whole distance: a long
    // frame lands on the target instead of passing it.
    const double k = std::min(0.3 * dt, 1.0);
    // With dt at 0.02, k is 0.006, so a velocity of 50 with a target of 100 becomes 50.3.
    for (auto [v, target] : {std::pair{velocityX, targetVelocityX}, {velocityY, targetVelocityY}})
        v = Num(v) * (1 - k) + Num(target) * k;
}

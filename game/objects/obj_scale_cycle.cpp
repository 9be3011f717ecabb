// obj_scale_cycle and obj_move_cycle: a circle that pulses through the sine
// and a block that swings 96 pixels either side of its start. Their easing
// time wraps to 0 instead of waiting for an alarm.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar scale{var::scale}, start_x{var::start_x}, new_x{var::new_x};
struct self {
    static constexpr SelfVar time{var::time};
};

void Wrap()
{
    if (self::time < 1) self::time += 0.01;
    else self::time = 0;
}

Val Cycle(Ctx& c) { return c.Script(scr::jfx_cycle, {self::time, 1}); }

} // namespace

GAME_EVENT(obj_scale_cycle_Create_0)
{
    scale = 0;
    self::time = 0;
}

GAME_EVENT(obj_scale_cycle_Step_0)
{
    Wrap();
    scale = Cycle(c);
    image_xscale = scale;
    image_yscale = scale;
}

GAME_EVENT(obj_move_cycle_Create_0)
{
    start_x = x;
    new_x = 0;
    self::time = 0;
}

GAME_EVENT(obj_move_cycle_Step_0)
{
    Wrap();
    new_x = 96 * Cycle(c);
    x = start_x + new_x;
}

// obj_move_spring: a block that springs up 50 pixels to its start, over and
// over: each pass restarts once its easing time is past 0.95.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar start_y{var::start_y}, new_y{var::new_y}, distance{var::distance};
struct self {
    static constexpr SelfVar time{var::time};
};
} // namespace

GAME_EVENT(obj_move_spring_Create_0)
{
    start_y = y;
    new_y = 0;
    distance = 50;
    self::time = 0;
}

GAME_EVENT(obj_move_spring_Step_0)
{
    if (self::time < 1) self::time += 0.01;
    const Val spring = c.Script(scr::jfx_spring, {self::time, 0.2, 10});
    new_y = 0 - spring * distance;
    y = start_y + new_y + distance;
    if (self::time > 0.95) {
        y = start_y;
        self::time = 0;
    }
}

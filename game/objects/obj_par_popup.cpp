// obj_par_popup: the panels' opening motion, a spring from 30 px below the
// panel's place up into it over 50 steps.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar start_y{var::start_y}, new_y{var::new_y}, distance{var::distance};
struct self {
    static constexpr SelfVar time{var::time};
};
} // namespace

GAME_EVENT(obj_par_popup_Create_0)
{
    start_y = y;
    new_y = 0;
    distance = 30;
    self::time = 0;
}

GAME_EVENT(obj_par_popup_Step_0)
{
    if (self::time < 1) self::time += 0.02;
    const Val spring = c.Script(scr::jfx_spring, {self::time, 0.3, 10});
    new_y = 0 - spring * distance;
    y = start_y + new_y + distance;
}

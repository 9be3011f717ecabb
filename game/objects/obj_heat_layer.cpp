// obj_heat_layer: the cold overlay of one room of the base. Warm while the
// heater its rectangle meets is warm; the overlay fades in while cold and
// out while warm, at half the game time per drawn frame.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar heat{var::heat};
} // namespace

GAME_EVENT(obj_heat_layer_Create_0)
{
    // The layers are placed in the room, so the instance is its own other.
    heat = 0;
    image_alpha = 0;
    y = 2375;
}

GAME_EVENT(obj_heat_layer_Step_0)
{
    const double px = Num(x), py = Num(y);
    const Val h = collision_rectangle(px, py, px + Num(sprite_width), py + Num(sprite_height), obj_heater, false, true);
    const bool warm = int64_t(Num(h)) > 0 && !(ObjGet(int32_t(Num(h)), var::heat) == 0);
    heat = warm ? 1 : 0;
}

GAME_EVENT(obj_heat_layer_Draw_0)
{
    draw_self();
    const double rate = Num(ObjGet(obj_game_control, var::secondsRatio)) * 0.5;
    const Val alpha = image_alpha;
    if (heat == 0 && alpha < 1) image_alpha = Num(alpha) + rate;
    if (heat == 1 && alpha > 0) image_alpha = Num(alpha) - rate;
}

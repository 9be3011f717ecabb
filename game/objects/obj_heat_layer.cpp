// obj_heat_layer: the cold overlay of one room of the base. Warm while the
// heater its rectangle meets is warm; the overlay fades in while cold and
// out while warm, at half the game time per drawn frame.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_heat_layer_Create_0)
{
    // The layers are placed in the room, so the instance is its own other.
    SetV(c, var::heat, 0);
    PutB(c, bvar::image_alpha, 0);
    PutB(c, bvar::y, 2375);
}

GAME_EVENT(obj_heat_layer_Step_0)
{
    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    const Val h(c.Call(fn::collision_rectangle, {x, y, x + GetB(c, bvar::sprite_width), y + GetB(c, bvar::sprite_height),
                                                  obj_heater, false, true}));
    const bool warm = int64_t(Num(h.v)) > 0 && !Eq(ObjGet(int32_t(Num(h.v)), var::heat).v, 0);
    SetV(c, var::heat, warm ? 1 : 0);
}

GAME_EVENT(obj_heat_layer_Draw_0)
{
    c.Call(fn::draw_self);
    const double rate = Of(obj_game_control, var::secondsRatio) * 0.5;
    const Val alpha = c.B(bvar::image_alpha);
    if (Eq(c.V(var::heat), 0) && Lt(alpha.v, 1)) PutB(c, bvar::image_alpha, Num(alpha.v) + rate);
    if (Eq(c.V(var::heat), 1) && Gt(alpha.v, 0)) PutB(c, bvar::image_alpha, Num(alpha.v) - rate);
}

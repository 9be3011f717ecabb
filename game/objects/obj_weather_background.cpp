// obj_weather_background: the forecast panel beside the weather station's
// status panel, one box per coming day, a day more for each upgrade.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

GAME_EVENT(obj_weather_background_Create_0) { c.Inherited(); }

GAME_EVENT(obj_weather_background_Draw_0)
{
    const double across = 27, down = 40;
    const double stationLevel = Of(obj_weatherstation, var::level);
    PutB(c, bvar::image_xscale, stationLevel / 2);
    c.Call(fn::draw_set_colour, {16777215});
    c.Call(fn::draw_set_font, {font_resources_bold});
    c.Call(fn::draw_set_halign, {1});
    if (!(Le(ObjGet(obj_weatherstation, var::damage).v, 0) && Eq(ObjGet(obj_weatherstation, var::active).v, 1))) return;

    const double x = GetB(c, bvar::x), y = GetB(c, bvar::y);
    c.Call(fn::draw_sprite, {spr_ui_upgrade_background, 0, Num(ObjGetB(obj_active_ui, bvar::x).v) + 77, y + 90});
    auto forecast = [&] { return ElementOf(ObjGet(obj_game_control, var::temp).v, int32_t(V(c, var::i)) + 1); };
    for (SetV(c, var::i, 0); Lt(c.V(var::i), Of(obj_weatherstation, var::level) / 2 - 1); Inc(c, var::i, 1)) {
        const double bx = x + V(c, var::i) * 60;
        c.Call(fn::draw_sprite, {spr_weather_box, 0, bx, y});
        if (Gt(forecast().v, -30)) c.Call(fn::draw_sprite, {spr_weather_box_icon, 1, bx, y});
        else if (Le(forecast().v, -30) && Gt(forecast().v, -60)) c.Call(fn::draw_sprite, {spr_weather_box_icon, 2, bx, y});
        else if (Le(forecast().v, -60)) c.Call(fn::draw_sprite, {spr_weather_box_icon, 3, bx, y});
        c.Call(fn::draw_text, {bx + across, y + down, Val(c.Call(fn::string, {forecast()}))});
    }
}

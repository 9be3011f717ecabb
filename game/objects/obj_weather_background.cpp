// obj_weather_background: the forecast panel beside the weather station's
// status panel, one box per coming day, a day more for each upgrade.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar i{var::i};
} // namespace

GAME_EVENT(obj_weather_background_Create_0) { event_inherited(); }

GAME_EVENT(obj_weather_background_Draw_0)
{
    const double across = 27, down = 40;
    const double stationLevel = Num(ObjGet(obj_weatherstation, var::level));
    image_xscale = stationLevel / 2;
    draw_set_colour(16777215);
    draw_set_font(font_resources_bold);
    draw_set_halign(1);
    // An unpowered or damaged station shows no forecast, but the scale, colour, font and alignment
    // set above have already taken effect by then.
    if (!(ObjGet(obj_weatherstation, var::damage) <= 0 && ObjGet(obj_weatherstation, var::active) == 1)) return;

    const double px = Num(x), py = Num(y);
    draw_sprite(spr_ui_upgrade_background, 0, Num(ObjGetB(obj_active_ui, bvar::x)) + 77, py + 90);
    // The + 1 skips entry 0 of the temperature table, so the first box reads entry 1. The lambda
    // reads the instance's i, so it follows the loop below.
    auto forecast = [] { return ElementOf(ObjGet(obj_game_control, var::temp), int32_t(Num(i)) + 1); };
    // Level 2 gives 2 / 2 - 1 = 0 boxes, level 4 gives one and level 6 two.
    for (i = 0; i < Num(ObjGet(obj_weatherstation, var::level)) / 2 - 1; i += 1) {
        const double bx = px + Num(i) * 60;
        draw_sprite(spr_weather_box, 0, bx, py);
        // The limits belong to the colder icon: exactly -30 shows icon 2 and exactly -60 shows
        // icon 3.
        if (forecast() > -30) draw_sprite(spr_weather_box_icon, 1, bx, py);
        else if (forecast() <= -30 && forecast() > -60) draw_sprite(spr_weather_box_icon, 2, bx, py);
        else if (forecast() <= -60) draw_sprite(spr_weather_box_icon, 3, bx, py);
        draw_text(bx + across, py + down, string(forecast()));
    }
}

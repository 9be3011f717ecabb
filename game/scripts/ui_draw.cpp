// The interface's shared drawing scripts: the highlight overlay, two-font
// resource lines, the three progress bars, the button sounds and the
// facilities' status lights.
#include <cmath>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;

const SelfVar backColor{var::backColor}, damage{var::damage}, active{var::active}, repairFrame{var::repairFrame};
const GlobalVar enter{var::enter}, enterReleased{var::enterReleased}, mouseX{var::mouseX}, mouseY{var::mouseY};

// frame = value / maximum × 100 − 1, truncated. A maximum of 0 (or any
// ratio that is not a finite number) would give a frame made of ±∞ or NaN:
// such a bar shows frame 0, the emptiest.
void DrawBar(int sprite, int32_t argc, RValue** args)
{
    const Val px = ARG(0), py = ARG(1), value = ARG(2), maximum = ARG(3), xscale = ARG(4), yscale = ARG(5);
    const double ratio = Num(value) / Num(maximum) * 100 - 1;
    const double frame = std::isfinite(ratio) ? std::trunc(ratio) : 0;
    draw_sprite_ext(sprite, frame, px, py, xscale, yscale, 0, c_white, 1);
}

} // namespace

GAME_SCRIPT(scr_draw_rectangle_overlay)
{
    draw_set_colour(c_white);
    draw_set_alpha(0.3);
    const double px = Num(x), py = Num(y);
    const double w = Num(sprite_width), h = Num(sprite_height);
    draw_rectangle(px - w / 2, py - h / 2, px + w / 2 - 1, py + h / 2 - 1, false);
    draw_set_alpha(1);
}

GAME_SCRIPT(scr_draw_progressbar)
{
    backColor = make_colour_rgb(26, 23, 27);
    draw_set_alpha(1);
    draw_set_colour(backColor);
    draw_set_colour(c_white);
}

GAME_SCRIPT(draw_text_weight)
{
    const Val px = ARG(0), py = ARG(1), font1 = ARG(2), text1 = ARG(3), font2 = ARG(4), text2 = ARG(5),
              align = ARG(6);
    draw_set_halign(align);
    draw_set_font(font1);
    const double w = Num(string_width(text2));
    draw_text(Num(px) - w - 1, py, text1);
    draw_set_font(font2);
    draw_text(px, py, text2);
}

GAME_SCRIPT(draw_progressbar) { DrawBar(spr_ui_element_progressbar, argc, args); }
GAME_SCRIPT(draw_progressbar_rev) { DrawBar(spr_ui_element_progressbar_rev, argc, args); }
GAME_SCRIPT(draw_progressbar_transparent) { DrawBar(spr_ui_element_progressbar_transp, argc, args); }

GAME_SCRIPT(play_audio_button)
{
    const Val self = id;
    if (enter) {
        if (position_meeting(mouseX, mouseY, self)) audio_play_sound(snd_button_pressed, 0, false);
    } else if (enterReleased) {
        if (position_meeting(mouseX, mouseY, self)) audio_play_sound(snd_button_released, 0, false);
    }
}

GAME_SCRIPT(draw_damage_light)
{
    const Val sprite = ARG(0), px = ARG(1), py = ARG(2);
    if (damage == 1 && active > 0) draw_sprite(sprite, 0, px, py);
    if (damage <= 0 && active > 0) draw_sprite(sprite, 1, px, py);
    if (active == 0) {
        double frame = 0;
        if (instance_exists(obj_powerplant)) frame = std::trunc(Num(ObjGet(obj_powerplant, var::activeFrame)));
        draw_sprite(sprite, frame, px, py);
    }
    if (damage < 1 && damage > 0) draw_sprite(sprite, std::trunc(Num(repairFrame)), px, py);
}

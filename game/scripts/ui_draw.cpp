// The interface's shared drawing scripts: the highlight overlay, two-font
// resource lines, the three progress bars, the button sounds and the
// facilities' status lights.
#include <cmath>

#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

// frame = value / maximum × 100 − 1, truncated. A maximum of 0 (or any
// ratio that is not a finite number) would give a frame made of ±∞ or NaN:
// such a bar shows frame 0, the emptiest.
void DrawBar(Ctx& c, int sprite, int32_t argc, RValue** args)
{
    const Val x = ARG(0), y = ARG(1), value = ARG(2), maximum = ARG(3), xscale = ARG(4), yscale = ARG(5);
    const double ratio = Num(value.v) / Num(maximum.v) * 100 - 1;
    const double frame = std::isfinite(ratio) ? std::trunc(ratio) : 0;
    c.Call(fn::draw_sprite_ext, {sprite, frame, x, y, xscale, yscale, 0, c_white, 1});
}

} // namespace

GAME_SCRIPT(scr_draw_rectangle_overlay)
{
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_alpha, {0.3});
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    const double w = Num(c.B(bvar::sprite_width).v), h = Num(c.B(bvar::sprite_height).v);
    c.Call(fn::draw_rectangle, {x - w / 2, y - h / 2, x + w / 2 - 1, y + h / 2 - 1, false});
    c.Call(fn::draw_set_alpha, {1});
}

GAME_SCRIPT(scr_draw_progressbar)
{
    c.Set(var::backColor, Val(c.Call(fn::make_colour_rgb, {26, 23, 27})).v);
    c.Call(fn::draw_set_alpha, {1});
    c.Call(fn::draw_set_colour, {Val(c.V(var::backColor))});
    c.Call(fn::draw_set_colour, {c_white});
}

GAME_SCRIPT(draw_text_weight)
{
    const Val x = ARG(0), y = ARG(1), font1 = ARG(2), text1 = ARG(3), font2 = ARG(4), text2 = ARG(5), align = ARG(6);
    c.Call(fn::draw_set_halign, {align});
    c.Call(fn::draw_set_font, {font1});
    const double w = Num(c.Call(fn::string_width, {text2}));
    c.Call(fn::draw_text, {Num(x.v) - w - 1, y, text1});
    c.Call(fn::draw_set_font, {font2});
    c.Call(fn::draw_text, {x, y, text2});
}

GAME_SCRIPT(draw_progressbar) { DrawBar(c, spr_ui_element_progressbar, argc, args); }
GAME_SCRIPT(draw_progressbar_rev) { DrawBar(c, spr_ui_element_progressbar_rev, argc, args); }
GAME_SCRIPT(draw_progressbar_transparent) { DrawBar(c, spr_ui_element_progressbar_transp, argc, args); }

GAME_SCRIPT(play_audio_button)
{
    const Val id = c.B(bvar::id);
    if (True(c.G(var::enter))) {
        if (True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), id})))
            c.Call(fn::audio_play_sound, {snd_button_pressed, 0, false});
    } else if (True(c.G(var::enterReleased))) {
        if (True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), id})))
            c.Call(fn::audio_play_sound, {snd_button_released, 0, false});
    }
}

GAME_SCRIPT(draw_damage_light)
{
    const Val sprite = ARG(0), x = ARG(1), y = ARG(2);
    const RValue& damage = c.V(var::damage);
    const RValue& active = c.V(var::active);
    if (Eq(damage, 1) && Gt(active, 0)) c.Call(fn::draw_sprite, {sprite, 0, x, y});
    if (Le(damage, 0) && Gt(active, 0)) c.Call(fn::draw_sprite, {sprite, 1, x, y});
    if (Eq(active, 0)) {
        double frame = 0;
        if (True(c.Call(fn::instance_exists, {obj_powerplant})))
            frame = std::trunc(Num(ObjGet(obj_powerplant, var::activeFrame).v));
        c.Call(fn::draw_sprite, {sprite, frame, x, y});
    }
    if (Lt(damage, 1) && Gt(damage, 0))
        c.Call(fn::draw_sprite, {sprite, std::trunc(Num(c.V(var::repairFrame))), x, y});
}

// obj_button_restart: the one button of the lost-game screen. It raises the
// monolith to the height it had grown, silences what the game left playing,
// deletes the saved game, keeps a survival record and leads back to the
// main menu.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

Val TextOf(int slot, int entry) { return ElementOf(ObjGet(obj_texts, slot).v, entry); }

// "<label>:  <n> <day or days>"
Val DaysLine(Ctx& c, int labelEntry, const RValue& days)
{
    const Val unit = TextOf(var::cutscenes, Lt(days, 2) ? 12 : 13);
    Val line = Add(TextOf(var::cutscenes, labelEntry).v, Val(":  ").v);
    line = Add(line.v, Val(c.Call(fn::string, {Val(days)})).v);
    return Add(Add(line.v, Val(" ").v).v, unit.v);
}

} // namespace

GAME_EVENT(obj_button_restart_Create_0)
{
    c.Set(var::hover, Val(0).v);
    c.Set(var::backFrame, Val(0).v);
    const double heights[] = {606, 490, 360, 90};
    for (int level = 0; level < 4; ++level)
        if (GIs(c, var::monolith, level)) c.SetB(bvar::background_y, Val(heights[level]).v, 1);
    if (GIs(c, var::survival, 1)) c.SetB(bvar::background_y, Val(800).v, 1);
    for (int sound : {snd_rewind, snd_monolith1, snd_monolith2, snd_monolith3, snd_hoshin1, snd_hoshin2, snd_hoshin3,
                      snd_hoshin4})
        c.Call(fn::audio_stop_sound, {sound});
    if (True(c.Call(fn::file_exists, {"continue.ini"}))) c.Call(fn::file_delete, {"continue.ini"});
}

GAME_EVENT(obj_button_restart_Step_0)
{
    if (True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), c.B(bvar::id)}))) {
        if (Is(c, var::hover, 0)) c.Call(fn::audio_play_sound, {snd_click_hover, 1, false});
        c.Set(var::hover, Val(1).v);
        if (GIs(c, var::enter, 1)) {
            c.Call(fn::audio_play_sound, {snd_click, 1, false});
            c.Call(fn::room_goto, {rm_mainmenu});
        }
    } else {
        c.Set(var::hover, Val(0).v);
    }
    if (GIs(c, var::controler, 1)) {
        c.SetG(var::mouseX, c.B(bvar::x).v);
        c.SetG(var::mouseY, c.B(bvar::y).v);
    }
    if (GIs(c, var::survival, 1) && Gt(c.G(var::dayCounter), Num(c.G(var::bestScore)))) {
        c.SetG(var::bestScore, c.G(var::dayCounter));
        c.Call(fn::ini_open, {"settings.ini"});
        c.Call(fn::ini_write_real, {"settings", "best", Val(c.G(var::bestScore))});
        c.Call(fn::ini_close);
    }
}

GAME_EVENT(obj_button_restart_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontMenu))});
    c.Call(fn::draw_set_halign, {0});
    c.Call(fn::draw_text, {x, y - 7, TextOf(var::menu, 30)});
    if (Is(c, var::hover, 1)) {
        c.Call(fn::draw_sprite, {spr_menu_background, Val(c.V(var::backFrame)), x - 50, y + 15});
        c.Call(fn::draw_sprite, {spr_menu_indicator, 0, x - 50, y - 20});
        if (Lt(c.V(var::backFrame), 4)) c.Set(var::backFrame, Add(c.V(var::backFrame), Val(0.5).v).v);
    } else {
        c.Set(var::backFrame, Val(0).v);
    }
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDialog))});
    c.Call(fn::draw_set_halign, {2});
    const double w = Num(c.B(bvar::room_width).v), h = Num(c.B(bvar::room_height).v);
    if (GIs(c, var::controler, 1) || GIs(c, var::console, 1) || GIs(c, var::console, 2)) {
        const int frame = (GIs(c, var::controler, 1) || GIs(c, var::console, 1)) ? 0 : 1;
        c.Call(fn::draw_sprite, {spr_button_console_accept, frame, w - 100, h - 80});
        c.Call(fn::draw_text, {w - 140, h - 98, TextOf(var::menu, 13)});
    }
    if (!GIs(c, var::survival, 1)) return;
    c.Call(fn::draw_set_font, {Val(c.G(var::fontMenu))});
    c.Call(fn::draw_set_halign, {1});
    const Val days = DaysLine(c, 14, c.G(var::dayCounter));
    c.Call(fn::draw_text, {960, 390, days});
    c.Call(fn::draw_sprite, {spr_go_skull, 0, 910 - Num(c.Call(fn::string_width, {days})) / 2, 420});
    const Val best = DaysLine(c, 15, c.G(var::bestScore));
    c.Call(fn::draw_text, {960, 465, best});
    c.Call(fn::draw_sprite, {spr_go_crown, 0, 910 - Num(c.Call(fn::string_width, {best})) / 2, 493});
}

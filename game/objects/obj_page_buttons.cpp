// The buttons of the settings and new-game pages: the two back buttons and
// the arrows that change the selected setting.
#include "kit/Kit.h"

using namespace kit;

namespace {

void Click(Ctx& c, int priority) { c.Call(fn::audio_play_sound, {snd_click1, priority, false}); }

bool PointerOver(Ctx& c)
{
    return True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), c.B(bvar::id)}));
}

bool OnScreen(Ctx& c) { return Gt(c.B(bvar::x).v, 0); }

bool LeftClickInLeftHalf(Ctx& c)
{
    return Lt(c.G(var::mouseX), 960) && OnScreen(c) && True(c.Call(fn::mouse_check_button_pressed, {1}));
}

void CloseSettings(Ctx& c)
{
    ObjSet(obj_mainmenu, var::settingsPosition, Val(0).v);
    ObjSet(obj_mainmenu, var::settingsOn, Val(0).v);
    Click(c, 1);
    c.Script(scr::settings_save);
}

void CloseNewGame(Ctx& c)
{
    ObjSet(obj_mainmenu, var::newGameOn, Val(0).v);
    Click(c, 1);
}

void BackDraw(Ctx& c)
{
    c.Call(fn::draw_self);
    c.Call(fn::draw_set_font, {Val(c.G(var::fontDescription))});
    c.Call(fn::draw_text, {Add(c.B(bvar::x).v, Val(35).v), Sub(c.B(bvar::y).v, Val(13).v),
                           ObjGet(obj_texts, var::menu, 13)});
}

void ArrowStep(Ctx& c, int pulse, int mainmenuSlot, int priority)
{
    const bool pressed = (OnScreen(c) && Eq(c.G(pulse), 1)) || (PointerOver(c) && Eq(c.G(var::enter), 1));
    if (pressed) {
        ObjSet(obj_mainmenu, mainmenuSlot, Val(1).v);
        Click(c, priority);
        c.Set(var::cooldown, Val(0.2).v);
    } else {
        ObjSet(obj_mainmenu, mainmenuSlot, Val(0).v);
    }
    c.SetB(bvar::y, ObjGet(obj_mainmenu, var::buttonY).v);
}

void ArrowFade(Ctx& c)
{
    c.Set(var::cooldown, Add(c.V(var::cooldown), Val(0.1).v).v);
    c.SetB(bvar::image_alpha, c.V(var::cooldown));
}

} // namespace

GAME_EVENT(obj_button_back_Create_0)
{
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::buttonId, Val(6).v);
}

GAME_EVENT(obj_button_back_Step_0)
{
    if (PointerOver(c) && Eq(c.G(var::enter), 1)) CloseSettings(c);
    if (OnScreen(c) && Eq(c.G(var::back), 1)) CloseSettings(c);
    if (!Same(c.V(var::buttonId), ObjGet(obj_mainmenu, var::settingsPosition).v)) {
        c.SetB(bvar::image_index, Val(0).v);
    } else {
        if (Eq(c.G(var::enterReleased), 1) || Eq(c.G(var::left), 1)) CloseSettings(c);
        c.SetB(bvar::image_index, Val(1).v);
    }
    if (LeftClickInLeftHalf(c)) CloseSettings(c);
}

GAME_EVENT(obj_button_back_Draw_0) { BackDraw(c); }

GAME_EVENT(obj_button_back_newgame_Create_0)
{
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::buttonId, Val(3).v);
    c.SetB(bvar::y, Val(1028).v);
}

GAME_EVENT(obj_button_back_newgame_Step_0)
{
    if (PointerOver(c) && Eq(c.G(var::enter), 1)) CloseNewGame(c);
    if (PointerOver(c)) ObjSet(obj_mainmenu, var::newGamePosition, Val(3).v);
    if (!Same(c.V(var::buttonId), ObjGet(obj_mainmenu, var::newGamePosition).v)) {
        c.SetB(bvar::image_index, Val(0).v);
    } else if (OnScreen(c)) {
        if (Eq(c.G(var::enterReleased), 1) || Eq(c.G(var::left), 1)) CloseNewGame(c);
        if (Eq(c.B(bvar::image_index).v, 0)) c.Call(fn::audio_play_sound, {snd_click_hover, 0, false});
        c.SetB(bvar::image_index, Val(1).v);
    } else {
        c.SetB(bvar::image_index, Val(0).v);
    }
    if (LeftClickInLeftHalf(c)) CloseNewGame(c);
    c.SetB(bvar::x, Val(Eq(ObjGet(obj_mainmenu, var::newGameOn).v, 1) ? 1020 : -1000).v);
}

GAME_EVENT(obj_button_back_newgame_Draw_0) { BackDraw(c); }

GAME_EVENT(obj_button_left_Create_0) { c.Set(var::cooldown, Val(1).v); }
GAME_EVENT(obj_button_right_Create_0) { c.Set(var::cooldown, Val(0).v); }

GAME_EVENT(obj_button_left_Step_0)
{
    ArrowStep(c, var::left, var::buttonLeft, 1);
    ArrowFade(c);
}

GAME_EVENT(obj_button_right_Step_0)
{
    ArrowStep(c, var::right, var::buttonRight, 0);
    const Val width(c.Call(fn::sprite_get_width, {spr_settings_background}));
    c.SetB(bvar::x, Add(Add(ObjGetB(obj_button_left, bvar::x).v, Val(20).v).v, width.v).v);
    ArrowFade(c);
}

GAME_EVENT(obj_button_left_Draw_0)
{
    c.Call(fn::draw_self);
    c.Call(fn::draw_sprite, {spr_settings_background, 0, Add(c.B(bvar::x).v, Val(15).v), Add(c.B(bvar::y).v, Val(4).v)});
}

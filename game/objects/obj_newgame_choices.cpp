// The new-game page's choices (normal, hard; original, yes and no are
// placed nowhere) and the survival switch.
#include "kit/Kit.h"

using namespace kit;

namespace {

enum class Action { Difficulty, Intro, Clear };

struct Choice {
    int label;
    bool menuFont;
    int row;
    Action action;
    int difficulty;
};

void ChoiceDraw(Ctx& c, const Choice& k)
{
    if (k.menuFont) c.Call(fn::draw_set_font, {Val(c.G(var::fontMenu))});
    const Val x = c.B(bvar::x), y = c.B(bvar::y);
    c.Call(fn::draw_text, {x, y, ObjGet(obj_texts, var::menu, k.label)});
    const Val mx(c.G(var::mouseX)), my(c.G(var::mouseY));
    if (Eq(c.G(var::controler), 0) && True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}))) {
        if (!Eq(ObjGet(obj_mainmenu, var::newGamePosition).v, k.row))
            c.Call(fn::audio_play_sound, {snd_click_hover, 0, false});
        ObjSet(obj_mainmenu, var::newGamePosition, Val(k.row).v);
        if (Eq(c.G(var::enterReleased), 1)) {
            if (k.action == Action::Clear) {
                ObjSet(obj_mainmenu, var::newGamePosition, Val(0).v);
            } else {
                if (k.action == Action::Difficulty) c.SetG(var::difficulty, Val(k.difficulty).v);
                c.Call(fn::room_goto, {rm_intro});
            }
            c.Call(fn::audio_play_sound, {snd_click1, 1, false});
        }
    }
    if (Eq(ObjGet(obj_mainmenu, var::newGamePosition).v, k.row)) {
        c.Call(fn::draw_sprite, {spr_menu_indicator, 0, Sub(x.v, Val(50).v), Sub(y.v, Val(14).v)});
        c.Call(fn::draw_sprite_ext, {spr_menu_background, double(int64_t(Num(c.V(var::backFrame)))),
                                     Sub(x.v, Val(48).v), Add(y.v, Val(20).v), 0.6, 1, 0, 0xFFFFFF, 1});
        if (Lt(c.V(var::backFrame), 4)) c.Set(var::backFrame, Add(c.V(var::backFrame), Val(0.5).v).v);
    } else {
        c.Set(var::backFrame, Val(0).v);
    }
}

} // namespace

GAME_EVENT(obj_normal_Create_0) { c.Set(var::backFrame, Val(0).v); }
GAME_EVENT(obj_hard_Create_0) { c.Set(var::backFrame, Val(0).v); }
GAME_EVENT(obj_original_Create_0) { c.Set(var::backFrame, Val(0).v); }
GAME_EVENT(obj_button_yes_Create_0) { c.Set(var::backFrame, Val(0).v); }
GAME_EVENT(obj_button_no_Create_0) { c.Set(var::backFrame, Val(0).v); }

GAME_EVENT(obj_normal_Draw_0) { ChoiceDraw(c, {34, true, 1, Action::Difficulty, 1}); }
GAME_EVENT(obj_hard_Draw_0) { ChoiceDraw(c, {35, true, 2, Action::Difficulty, 2}); }
GAME_EVENT(obj_original_Draw_0) { ChoiceDraw(c, {36, false, 3, Action::Difficulty, 0}); }
GAME_EVENT(obj_button_yes_Draw_0) { ChoiceDraw(c, {11, false, 1, Action::Intro, 0}); }
GAME_EVENT(obj_button_no_Draw_0) { ChoiceDraw(c, {12, false, 2, Action::Clear, 0}); }

GAME_EVENT(obj_survival_Create_0)
{
    c.SetG(var::survival, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.SetB(bvar::image_index, Val(1).v);
}

GAME_EVENT(obj_survival_Step_0)
{
    if (True(c.Call(fn::keyboard_check_pressed, {83})))
        c.SetG(var::survivalOn, Mod(Add(c.G(var::survivalOn), Val(1).v).v, Val(2).v).v);
    c.SetB(bvar::image_index, c.G(var::survivalOn));
}

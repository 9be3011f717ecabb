// The intro's comic page: four panels that fade in while the director's box
// is theirs, the crew line-up with the starting three in the middle, and
// the prompt at the bottom right.
#include <string>

#include "kit/Kit.h"

using namespace kit;

namespace {

void PanelCreate(Ctx& c, int boxId)
{
    c.Set(var::boxId, Val(boxId).v);
    c.SetB(bvar::image_alpha, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.SetB(bvar::x, Val(40).v);
    c.SetB(bvar::y, Val(40).v);
}

void FadeIn(Ctx& c)
{
    if (Same(c.V(var::boxId), ObjGet(obj_cutscenes, var::box).v) && Lt(c.B(bvar::image_alpha).v, 1))
        c.SetB(bvar::image_alpha, Add(c.B(bvar::image_alpha).v, Val(0.02).v).v);
}

void PanelStep(Ctx& c, double speed)
{
    FadeIn(c);
    if (Gt(c.B(bvar::image_alpha).v, 0.9)) c.SetB(bvar::image_speed, Val(speed).v);
    if (Gt(c.B(bvar::image_index).v, Num(c.B(bvar::image_number).v) - 1)) c.SetB(bvar::image_speed, Val(0).v);
}

Val Name(int k, const char* after)
{
    const Val entry = ObjGet(obj_texts, var::story, Index2(k, 0));
    return Val(" " + Text(entry.v) + after);
}

void SetChar(Ctx& c, int slot, int sprite) { SetElement(c.V(var::char_), slot, Val(sprite).v); }

struct Member {
    int offset, frame;
};
const Member kLineUp[9] = {{}, {900, 0}, {650, 0}, {1150, 0}, {50, 1}, {350, 1}, {1350, 1}, {1650, 1}, {1850, 1}};

} // namespace

GAME_EVENT(obj_intro_box1_Create_0) { PanelCreate(c, 1); }
GAME_EVENT(obj_intro_box2_Create_0) { PanelCreate(c, 2); }
GAME_EVENT(obj_intro_box3_Create_0) { PanelCreate(c, 3); }
GAME_EVENT(obj_intro_box4_Create_0) { PanelCreate(c, 4); }
GAME_EVENT(obj_intro_box1_Step_0) { PanelStep(c, 0.006); }
GAME_EVENT(obj_intro_box2_Step_0) { PanelStep(c, 0.02); }
GAME_EVENT(obj_intro_box3_Step_0) { PanelStep(c, 0.02); }
GAME_EVENT(obj_intro_box4_Step_0)
{
    FadeIn(c);
    const bool play = Ge(c.B(bvar::image_alpha).v, 1) &&
                      Lt(c.B(bvar::image_index).v, Num(c.B(bvar::image_number).v) - 1);
    c.SetB(bvar::image_speed, Val(play ? 0.03 : 0).v);
}

GAME_EVENT(obj_intro_crew_Create_0)
{
    c.Set(var::offsetY, Add(c.B(bvar::y).v, Val(957).v).v);
    c.Set(var::char_, Val().v);  // the slot exists before its elements are written
    const Val team(c.G(var::team));
    if (Eq(ElementOf(team.v, 0).v, 1)) {
        SetChar(c, 3, spr_intro_halun);
        c.Set(var::name1, Name(1, " ").v);
        SetChar(c, 7, spr_intro_mirevaa);
    } else {
        SetChar(c, 3, spr_intro_mirevaa);
        c.Set(var::name1, Name(2, " ").v);
        SetChar(c, 7, spr_intro_halun);
    }
    if (Eq(ElementOf(team.v, 1).v, 3)) {
        SetChar(c, 2, spr_intro_brek);
        c.Set(var::name2, Name(3, ",").v);
        SetChar(c, 6, spr_intro_dorvick);
    } else {
        SetChar(c, 2, spr_intro_dorvick);
        c.Set(var::name2, Name(6, ",").v);
        SetChar(c, 6, spr_intro_brek);
    }
    if (Eq(ElementOf(team.v, 2).v, 4)) {
        SetChar(c, 1, spr_intro_nyra);
        c.Set(var::name3, Name(4, ",").v);
        SetChar(c, 5, spr_intro_olva);
    } else {
        SetChar(c, 1, spr_intro_olva);
        c.Set(var::name3, Name(5, ",").v);
        SetChar(c, 5, spr_intro_nyra);
    }
    SetChar(c, 4, spr_intro_corb);
    SetChar(c, 8, spr_intro_ravmund);
}

GAME_EVENT(obj_intro_crew_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), base = Num(c.V(var::offsetY));
    c.Call(fn::draw_sprite, {spr_intro_background, 0, x + 40, base});
    for (int slot = 8; slot >= 1; --slot)
        c.Call(fn::draw_sprite, {ElementOf(c.V(var::char_), slot), kLineUp[slot].frame, x + kLineUp[slot].offset,
                                 base + 200});
    c.Call(fn::draw_self);
}

GAME_EVENT(obj_intro_next_Create_0)
{
    c.Set(var::hover, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
}

GAME_EVENT(obj_intro_next_Step_0)
{
    const Val mx(c.G(var::mouseX)), my(c.G(var::mouseY));
    if (True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)})) && Eq(c.V(var::hover), 0)) {
        c.Set(var::hover, Val(1).v);
        c.SetB(bvar::image_index, Val(1).v);
        c.Call(fn::audio_play_sound, {snd_click_hover, 0, false});
    } else if (!True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}))) {
        c.Set(var::hover, Val(0).v);
        c.SetB(bvar::image_index, Val(0).v);
    }
    if (Eq(c.V(var::hover), 1) && int(Num(c.G(var::enter))) > 0)
        c.Call(fn::audio_play_sound, {snd_click1, 1, false});
}

GAME_EVENT(obj_intro_next_Draw_0)
{
    c.Call(fn::draw_self);
    const Val x = Sub(c.B(bvar::x).v, Val(40).v), y = Add(c.B(bvar::y).v, Val(36).v);
    if (Eq(c.G(var::controler), 1) || Eq(c.G(var::console), 1))
        c.Call(fn::draw_sprite, {spr_button_console_accept, 0, x, y});
    else if (Eq(c.G(var::console), 2))
        c.Call(fn::draw_sprite, {spr_button_console_accept, 1, x, y});
}

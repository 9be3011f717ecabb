// The intro's comic page: four panels that fade in while the director's box
// is theirs, the crew line-up with the starting three in the middle, and
// the prompt at the bottom right.
#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar boxId{var::boxId}, offsetY{var::offsetY}, chars{var::char_}, name1{var::name1}, name2{var::name2},
    name3{var::name3}, hover{var::hover};
const GlobalVar team{var::team}, mouseX{var::mouseX}, mouseY{var::mouseY}, enter{var::enter},
    controler{var::controler}, console{var::console};

void PanelCreate(int number)
{
    // Invisible and held on the first frame until the step event raises the alpha and then the
    // speed.
    boxId = number;
    image_alpha = 0;
    image_speed = 0;
    x = 40;
    y = 40;
}

void FadeIn()
{
    // Takes about 50 steps to reach 1. Nothing here lowers the alpha, so a panel stays visible
    // once the director moves to another box.
    if (boxId == ObjGet(obj_cutscenes, var::box) && image_alpha < 1) image_alpha += 0.02;
}

void PanelStep(double speed)
{
    FadeIn();
    if (image_alpha > 0.9) image_speed = speed;
    // Must come after the speed is set, since that happens again every step. With 6 frames, the
    // animation halts once image_index passes 5, resting on the last frame.
    if (image_index > Num(image_number) - 1) image_speed = 0;
}

Val Name(int k, const char* after)
{
    const Val entry = ObjGet(obj_texts, var::story, Index2(k, 0));
    return " " + Text(entry) + after;
}

void SetChar(Ctx& c, int slot, int sprite) { SetElement(c.V(var::char_), slot, sprite); }

struct Member {
    int offset, frame;
};
// Indexed by slot from 1, so entry 0 is only a filler. Slots 1 to 3 stand at 900, 650 and 1150
// with frame 0; the others use frame 1.
const Member kLineUp[9] = {{}, {900, 0}, {650, 0}, {1150, 0}, {50, 1}, {350, 1}, {1350, 1}, {1650, 1}, {1850, 1}};

} // namespace

GAME_EVENT(obj_intro_box1_Create_0) { PanelCreate(1); }
GAME_EVENT(obj_intro_box2_Create_0) { PanelCreate(2); }
GAME_EVENT(obj_intro_box3_Create_0) { PanelCreate(3); }
GAME_EVENT(obj_intro_box4_Create_0) { PanelCreate(4); }
GAME_EVENT(obj_intro_box1_Step_0) { PanelStep(0.006); }
GAME_EVENT(obj_intro_box2_Step_0) { PanelStep(0.02); }
GAME_EVENT(obj_intro_box3_Step_0) { PanelStep(0.02); }
GAME_EVENT(obj_intro_box4_Step_0)
{
    FadeIn();
    // Unlike the other panels, this one waits for full alpha and stops on reaching the last frame
    // instead of passing it.
    const bool play = image_alpha >= 1 && image_index < Num(image_number) - 1;
    image_speed = play ? 0.03 : 0;
}

GAME_EVENT(obj_intro_crew_Create_0)
{
    // Fixed at creation, so a later change of y would move the instance's own sprite but not the
    // line-up.
    offsetY = y + 957;
    chars = Val::Undefined();  // the slot exists before its elements are written
    const Val members = team;
    // Each team entry decides between two members: the chosen one takes a front slot and the other
    // the slot four higher. A team of 1, 3, 4 puts halun in 3, brek in 2 and nyra in 1, with their
    // counterparts in 7, 6 and 5. Any other value takes the else branch.
    if (ElementOf(members, 0) == 1) {
        SetChar(c, 3, spr_intro_halun);
        name1 = Name(1, " ");
        SetChar(c, 7, spr_intro_mirevaa);
    } else {
        SetChar(c, 3, spr_intro_mirevaa);
        name1 = Name(2, " ");
        SetChar(c, 7, spr_intro_halun);
    }
    if (ElementOf(members, 1) == 3) {
        SetChar(c, 2, spr_intro_brek);
        name2 = Name(3, ",");
        SetChar(c, 6, spr_intro_dorvick);
    } else {
        SetChar(c, 2, spr_intro_dorvick);
        name2 = Name(6, ",");
        SetChar(c, 6, spr_intro_brek);
    }
    if (ElementOf(members, 2) == 4) {
        SetChar(c, 1, spr_intro_nyra);
        name3 = Name(4, ",");
        SetChar(c, 5, spr_intro_olva);
    } else {
        SetChar(c, 1, spr_intro_olva);
        name3 = Name(5, ",");
        SetChar(c, 5, spr_intro_nyra);
    }
    SetChar(c, 4, spr_intro_corb);
    SetChar(c, 8, spr_intro_ravmund);
}

GAME_EVENT(obj_intro_crew_Draw_0)
{
    const double px = Num(x), base = Num(offsetY);
    draw_sprite(spr_intro_background, 0, px + 40, base);
    // Counts down so that the starting three are drawn last, over their neighbours, with slot 1 on
    // top.
    for (int slot = 8; slot >= 1; --slot)
        draw_sprite(ElementOf(chars, slot), kLineUp[slot].frame, px + kLineUp[slot].offset, base + 200);
    draw_self();
}

GAME_EVENT(obj_intro_next_Create_0)
{
    hover = 0;
    image_speed = 0;
}

GAME_EVENT(obj_intro_next_Step_0)
{
    const Val mx = mouseX, my = mouseY;
    // The hover flag makes the sound play once on entry; leaving the sprite rearms it.
    if (position_meeting(mx, my, id) && hover == 0) {
        hover = 1;
        image_index = 1;
        audio_play_sound(snd_click_hover, 0, false);
    } else if (!position_meeting(mx, my, id)) {
        hover = 0;
        image_index = 0;
    }
    if (hover == 1 && int(Num(enter)) > 0) audio_play_sound(snd_click1, 1, false);
}

GAME_EVENT(obj_intro_next_Draw_0)
{
    draw_self();
    const Val px = x - 40, py = y + 36;
    // Pad mode takes image 0 even when console is 2; with neither set, no button is drawn.
    if (controler == 1 || console == 1) draw_sprite(spr_button_console_accept, 0, px, py);
    else if (console == 2) draw_sprite(spr_button_console_accept, 1, px, py);
}

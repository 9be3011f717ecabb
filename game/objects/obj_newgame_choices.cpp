// The new-game page's choices (normal, hard; original, yes and no are
// placed nowhere) and the survival switch.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Draws one menu choice and handles its input in the same Draw event, with a Choice record saying
// what a click does. The choices share newGamePosition in obj_mainmenu: hovering writes the row
// there, and the choice whose row matches draws the highlight. Keep the input ahead of the
// highlight test, so that a hover or a Clear shows in the same Draw. The survival switch is
// separate and works from a key.
enum class Action { Difficulty, Intro, Clear };

struct Choice {
    int label;
    // When false, the text uses whatever font was set last.
    bool menuFont;
    int row;
    Action action;
    int difficulty;
};

const SelfVar backFrame{var::backFrame};
const GlobalVar fontMenu{var::fontMenu}, mouseX{var::mouseX}, mouseY{var::mouseY}, controler{var::controler},
    enterReleased{var::enterReleased}, difficulty{var::difficulty}, survival{var::survival},
    survivalOn{var::survivalOn};

void ChoiceDraw(const Choice& k)
{
    if (k.menuFont) draw_set_font(fontMenu);
    const Val px = x, py = y;
    draw_text(px, py, ObjGet(obj_texts, var::menu, k.label));
    const Val mx = mouseX, my = mouseY;
    if (controler == 0 && position_meeting(mx, my, id)) {
        // Compared before the row is written, so the hover sound plays on entering a row and not
        // on each Draw spent there.
        if (!(ObjGet(obj_mainmenu, var::newGamePosition) == k.row)) audio_play_sound(snd_click_hover, 0, false);
        ObjSet(obj_mainmenu, var::newGamePosition, k.row);
        if (enterReleased == 1) {
            if (k.action == Action::Clear) {
                ObjSet(obj_mainmenu, var::newGamePosition, 0);
            } else {
                if (k.action == Action::Difficulty) difficulty = k.difficulty;
                // The room changes only after the running event, so the click sound below is still
                // started.
                room_goto(rm_intro);
            }
            audio_play_sound(snd_click1, 1, false);
        }
    }
    if (ObjGet(obj_mainmenu, var::newGamePosition) == k.row) {
        draw_sprite(spr_menu_indicator, 0, px - 50, py - 14);
        // backFrame grows by 0.5 a Draw and is truncated, so each frame shows twice (2 and 2.5
        // both give frame 2) until it stays at 4.
        draw_sprite_ext(spr_menu_background, double(int64_t(Num(backFrame))), px - 48, py + 20, 0.6, 1, 0, 0xFFFFFF, 1);
        if (backFrame < 4) backFrame += 0.5;
    } else {
        backFrame = 0;
    }
}

} // namespace

GAME_EVENT(obj_normal_Create_0) { backFrame = 0; }
GAME_EVENT(obj_hard_Create_0) { backFrame = 0; }
GAME_EVENT(obj_original_Create_0) { backFrame = 0; }
GAME_EVENT(obj_button_yes_Create_0) { backFrame = 0; }
GAME_EVENT(obj_button_no_Create_0) { backFrame = 0; }

GAME_EVENT(obj_normal_Draw_0) { ChoiceDraw({34, true, 1, Action::Difficulty, 1}); }
GAME_EVENT(obj_hard_Draw_0) { ChoiceDraw({35, true, 2, Action::Difficulty, 2}); }
GAME_EVENT(obj_original_Draw_0) { ChoiceDraw({36, false, 3, Action::Difficulty, 0}); }
GAME_EVENT(obj_button_yes_Draw_0) { ChoiceDraw({11, false, 1, Action::Intro, 0}); }
GAME_EVENT(obj_button_no_Draw_0) { ChoiceDraw({12, false, 2, Action::Clear, 0}); }

GAME_EVENT(obj_survival_Create_0)
{
    survival = 0;
    image_speed = 0;
    image_index = 1;
}

GAME_EVENT(obj_survival_Step_0)
{
    // Flips between 0 and 1. Create resets survival but not survivalOn, so the switch keeps its
    // setting when the object is created again.
    if (keyboard_check_pressed(83)) survivalOn = (survivalOn + 1) % 2;
    image_index = survivalOn;
}

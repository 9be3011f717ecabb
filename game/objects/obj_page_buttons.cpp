// The buttons of the settings and new-game pages: the two back buttons and
// the arrows that change the selected setting.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Closes the settings or new-game page from its back button and turns arrow presses into flags for
// obj_mainmenu. That object holds the shared state: which page is on, which row is selected, and
// the buttonLeft and buttonRight flags written here each Step. A back button compares its buttonId
// with the selected row to choose its frame and to decide whether enter or left closes the page. A
// button counts as being on screen when its x is above 0.
const SelfVar cooldown{var::cooldown}, buttonId{var::buttonId};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, enter{var::enter}, enterReleased{var::enterReleased},
    back{var::back}, left{var::left}, fontDescription{var::fontDescription};

void Click(int priority) { audio_play_sound(snd_click1, priority, false); }

bool PointerOver() { return bool(position_meeting(mouseX, mouseY, id)); }

bool OnScreen() { return x > 0; }

// Takes a click anywhere left of 960, not just on the button, as long as the button is on screen.
bool LeftClickInLeftHalf() { return mouseX < 960 && OnScreen() && mouse_check_button_pressed(1); }

void CloseSettings(Ctx& c)
{
    ObjSet(obj_mainmenu, var::settingsPosition, 0);
    ObjSet(obj_mainmenu, var::settingsOn, 0);
    Click(1);
    c.Script(scr::settings_save);
}

void CloseNewGame()
{
    ObjSet(obj_mainmenu, var::newGameOn, 0);
    Click(1);
}

void BackDraw()
{
    draw_self();
    draw_set_font(fontDescription);
    draw_text(x + 35, y - 13, ObjGet(obj_texts, var::menu, 13));
}

// pulse and mainmenuSlot are variable ids, so one function serves both arrows.
void ArrowStep(int pulse, int mainmenuSlot, int priority)
{
    const bool pressed = (OnScreen() && GlobalVar{pulse} == 1) || (PointerOver() && enter == 1);
    if (pressed) {
        ObjSet(obj_mainmenu, mainmenuSlot, 1);
        Click(priority);
        // cooldown only drives the fade and blocks no press: ArrowFade makes it 0.3 in this Step,
        // and about seven Steps later the arrow is opaque again.
        cooldown = 0.2;
    } else {
        // Clears the flag on the next Step without a press.
        ObjSet(obj_mainmenu, mainmenuSlot, 0);
    }
    y = ObjGet(obj_mainmenu, var::buttonY);
}

void ArrowFade()
{
    cooldown += 0.1;
    image_alpha = cooldown;
}

} // namespace

GAME_EVENT(obj_button_back_Create_0)
{
    image_speed = 0;
    buttonId = 6;
}

GAME_EVENT(obj_button_back_Step_0)
{
    if (PointerOver() && enter == 1) CloseSettings(c);
    if (OnScreen() && back == 1) CloseSettings(c);
    if (buttonId != ObjGet(obj_mainmenu, var::settingsPosition)) {
        image_index = 0;
    } else {
        // A close by the checks above has set settingsPosition to 0, so this branch is not reached
        // a second time for it.
        if (enterReleased == 1 || left == 1) CloseSettings(c);
        image_index = 1;
    }
    if (LeftClickInLeftHalf()) CloseSettings(c);
}

GAME_EVENT(obj_button_back_Draw_0) { BackDraw(); }

GAME_EVENT(obj_button_back_newgame_Create_0)
{
    image_speed = 0;
    buttonId = 3;
    y = 1028;
}

GAME_EVENT(obj_button_back_newgame_Step_0)
{
    if (PointerOver() && enter == 1) CloseNewGame();
    // Written before the comparison, so hovering selects the button in the same Step.
    if (PointerOver()) ObjSet(obj_mainmenu, var::newGamePosition, 3);
    if (buttonId != ObjGet(obj_mainmenu, var::newGamePosition)) {
        image_index = 0;
    } else if (OnScreen()) {
        if (enterReleased == 1 || left == 1) CloseNewGame();
        // Frame 0 means the button was not selected until now, so the sound plays once; it must
        // stay ahead of the frame change.
        if (image_index == 0) audio_play_sound(snd_click_hover, 0, false);
        image_index = 1;
    } else {
        image_index = 0;
    }
    if (LeftClickInLeftHalf()) CloseNewGame();
    // Comes last, so a close in this Step moves the button away at once; at -1000 OnScreen is
    // false and its clicks are ignored.
    x = ObjGet(obj_mainmenu, var::newGameOn) == 1 ? 1020 : -1000;
}

GAME_EVENT(obj_button_back_newgame_Draw_0) { BackDraw(); }

GAME_EVENT(obj_button_left_Create_0) { cooldown = 1; }
GAME_EVENT(obj_button_right_Create_0) { cooldown = 0; }

GAME_EVENT(obj_button_left_Step_0)
{
    ArrowStep(var::left, var::buttonLeft, 1);
    ArrowFade();
}

GAME_EVENT(obj_button_right_Step_0)
{
    ArrowStep(var::right, var::buttonRight, 0);
    const Val width = sprite_get_width(spr_settings_background);
    // Follows the left arrow: with that at 500 and a background 300 wide, the right one sits at
    // 820.
    x = ObjGetB(obj_button_left, bvar::x) + 20 + width;
    ArrowFade();
}

GAME_EVENT(obj_button_left_Draw_0)
{
    draw_self();
    draw_sprite(spr_settings_background, 0, x + 15, y + 4);
}

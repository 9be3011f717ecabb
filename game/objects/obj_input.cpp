// obj_input: keyboard, mouse and pad 0 read once a step into the game's
// input globals, and the switch between mouse and gamepad mode.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_shoulderlb = 32775, gp_shoulderrb = 32776,
              gp_select = 32777, gp_start = 32778, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783,
              gp_padr = 32784, gp_axislh = 32785, gp_axislv = 32786;
constexpr int mb_any = -1, mb_left = 1;

const SelfVar analogCooldown{var::analogCooldown}, analogReleasedRight{var::analogReleasedRight},
    analogReleasedLeft{var::analogReleasedLeft}, alphaColor{var::alphaColor};
const GlobalVar controler{var::controler}, mouseX{var::mouseX}, mouseY{var::mouseY}, up{var::up}, down{var::down},
    left{var::left}, right{var::right}, downPressed{var::downPressed}, leftPressed{var::leftPressed},
    rightPressed{var::rightPressed}, leftReleased{var::leftReleased}, rightReleased{var::rightReleased},
    triggerLeftPressed{var::triggerLeftPressed}, triggerRightPressed{var::triggerRightPressed},
    triggerLeftReleased{var::triggerLeftReleased}, triggerRightReleased{var::triggerRightReleased},
    triggerLeft{var::triggerLeft}, triggerRight{var::triggerRight}, enter{var::enter},
    enterReleased{var::enterReleased}, back{var::back}, backReleased{var::backReleased}, trigerR{var::trigerR},
    trigerL{var::trigerL}, home{var::home}, hold{var::hold};

bool PadPressed(int button) { return bool(gamepad_button_check_pressed(0, button)); }
bool PadReleased(int button) { return bool(gamepad_button_check_released(0, button)); }
bool PadHeld(int button) { return bool(gamepad_button_check(0, button)); }
bool KeyPressed(int key) { return bool(keyboard_check_pressed(key)); }
bool KeyReleased(int key) { return bool(keyboard_check_released(key)); }
bool KeyHeld(int key) { return bool(keyboard_check(key)); }
Val Axis(int axis) { return gamepad_axis_value(0, axis); }

} // namespace

GAME_EVENT(obj_input_Create_0)
{
    // The handles are const, so the assignment writes the global behind each one. The mouse
    // position and controler are not in the list and keep their values.
    for (const GlobalVar& g : {up, down, left, right, downPressed, leftPressed, rightPressed, leftReleased,
                               rightReleased, triggerLeftPressed, triggerRightPressed, triggerLeftReleased,
                               triggerRightReleased, triggerLeft, triggerRight, enter, enterReleased, back,
                               backReleased, trigerR, trigerL, home, hold})
        g = 0;
    analogCooldown = 0;
    analogReleasedRight = 0;
    analogReleasedLeft = 0;
    alphaColor = 0;
}

GAME_EVENT(obj_input_Step_0)
{
    // In pad mode the last mouse position stays frozen in the globals.
    if (controler == 0) {
        mouseX = mouse_x;
        mouseY = mouse_y;
    }
    // These four are true only in the step of the press; the held state goes to downPressed,
    // leftPressed and rightPressed further down, despite their names.
    up = PadPressed(gp_padu) || KeyPressed(38) || KeyPressed(87);
    down = PadPressed(gp_padd) || KeyPressed(40) || KeyPressed(83);
    right = PadPressed(gp_padr) || KeyPressed(39) || KeyPressed(68);
    left = PadPressed(gp_padl) || KeyPressed(37) || KeyPressed(65);

    // The left stick: one direction per step, then a cooldown of ten steps.
    if (Axis(gp_axislh) > 0.4 && analogCooldown <= 0) {
        right = 1;
        analogReleasedRight = 1;
        analogCooldown = 1;
    }
    // A direction taken above has already set the cooldown to 1, which shuts out the remaining
    // tests. On a diagonal tilt, horizontal therefore wins over vertical.
    if (Axis(gp_axislh) < -0.4 && analogCooldown <= 0) {
        left = 1;
        analogReleasedLeft = 1;
        analogCooldown = 1;
    }
    if (Axis(gp_axislv) < -0.4 && analogCooldown <= 0) {
        up = 1;
        analogCooldown = 1;
    }
    if (Axis(gp_axislv) > 0.4 && analogCooldown <= 0) {
        down = 1;
        analogCooldown = 1;
    }
    // This runs in the step that sets the cooldown too, so 1 is already 0.9 at the next test.
    // There is no floor: it sinks below 0 while the stick rests, which is harmless because the
    // next tilt sets it to 1 again.
    analogCooldown -= 0.1;

    enter = PadPressed(gp_face1) || KeyPressed(13) || mouse_check_button_pressed(mb_left);
    enterReleased = PadReleased(gp_face1) || KeyReleased(13) || mouse_check_button_released(mb_left);
    back = PadPressed(gp_face2) || KeyPressed(27);
    backReleased = PadReleased(gp_face2) || KeyReleased(27);
    home = PadPressed(gp_select) || PadPressed(gp_start);
    rightPressed = PadHeld(gp_padr) || KeyHeld(39) || KeyHeld(68);
    leftPressed = PadHeld(gp_padl) || KeyHeld(37) || KeyHeld(65);
    downPressed = PadHeld(gp_padd) || KeyHeld(40) || KeyHeld(83);
    rightReleased = PadReleased(gp_padr) || KeyReleased(39) || KeyReleased(68);
    leftReleased = PadReleased(gp_padl) || KeyReleased(37) || KeyReleased(65);

    // Makes a release out of the stick's return: a tilt to 0.6 sets the flag, and a later reading
    // of 0.1 reports one release and clears it. It must follow the button reads above, which would
    // overwrite the 1.
    if (Axis(gp_axislh) < 0.4 && analogReleasedRight == 1) {
        rightReleased = 1;
        analogReleasedRight = 0;
    }
    if (Axis(gp_axislh) > -0.4 && analogReleasedLeft == 1) {
        leftReleased = 1;
        analogReleasedLeft = 0;
    }
    triggerRightReleased = PadReleased(gp_shoulderrb);
    triggerLeftReleased = PadReleased(gp_shoulderlb);
    triggerRight = PadHeld(gp_shoulderrb);
    triggerLeft = PadHeld(gp_shoulderlb);

    // The same press has already set back in this step, so the button that switches to pad mode
    // also counts as back.
    if (PadPressed(gp_face2) && controler == 0) {
        if (room == 1) {
            ObjSet(obj_mainmenu, var::menuPosition, 0);
            ObjSet(obj_mainmenu, var::settingsPadOn, 0);
        }
        controler = 1;
        alphaColor = 3;
        audio_play_sound(snd_controler_switch, 0, false);
        cursor_sprite = spr_cursor_off;
    }
    // Tested after the pad switch, so if both happen in one step the mouse wins. The position is
    // copied here because the copy at the top was skipped in pad mode and would otherwise lag a
    // step.
    if (mouse_check_button_released(mb_any) && controler == 1) {
        alphaColor = 3;
        controler = 0;
        audio_play_sound(snd_controler_switch, 0, false);
        cursor_sprite = spr_cursor;
        mouseX = mouse_x;
        mouseY = mouse_y;
    }
}

GAME_EVENT(obj_input_Draw_64)
{
    // A switch sets alphaColor to 3, which lasts about thirty draws: roughly twenty at 1 or above,
    // then a fade over the last ten. The value drops before drawing, so the first draw uses 2.9.
    // controler picks the image, 0 for mouse and 1 for pad.
    if (!(alphaColor > 0)) return;
    alphaColor -= 0.1;
    draw_sprite_ext(spr_controler, controler, 960, 490, 1, 1, 0, 0xFFFFFF, alphaColor);
}

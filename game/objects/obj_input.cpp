// obj_input: keyboard, mouse and pad 0 read once a step into the game's
// input globals, and the switch between mouse and gamepad mode.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_shoulderlb = 32775, gp_shoulderrb = 32776,
              gp_select = 32777, gp_start = 32778, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783,
              gp_padr = 32784, gp_axislh = 32785, gp_axislv = 32786;
constexpr int mb_any = -1, mb_left = 1;

bool PadPressed(Ctx& c, int button) { return True(c.Call(fn::gamepad_button_check_pressed, {0, button})); }
bool PadReleased(Ctx& c, int button) { return True(c.Call(fn::gamepad_button_check_released, {0, button})); }
bool PadHeld(Ctx& c, int button) { return True(c.Call(fn::gamepad_button_check, {0, button})); }
bool KeyPressed(Ctx& c, int key) { return True(c.Call(fn::keyboard_check_pressed, {key})); }
bool KeyReleased(Ctx& c, int key) { return True(c.Call(fn::keyboard_check_released, {key})); }
bool KeyHeld(Ctx& c, int key) { return True(c.Call(fn::keyboard_check, {key})); }
Val Axis(Ctx& c, int axis) { return Val(c.Call(fn::gamepad_axis_value, {0, axis})); }

void Flag(Ctx& c, int global, bool on) { c.SetG(global, Val(on ? 1 : 0).v); }

constexpr int kReset[] = {var::up, var::down, var::left, var::right, var::downPressed, var::leftPressed,
                          var::rightPressed, var::leftReleased, var::rightReleased, var::triggerLeftPressed,
                          var::triggerRightPressed, var::triggerLeftReleased, var::triggerRightReleased,
                          var::triggerLeft, var::triggerRight, var::enter, var::enterReleased, var::back,
                          var::backReleased, var::trigerR, var::trigerL, var::home, var::hold};

} // namespace

GAME_EVENT(obj_input_Create_0)
{
    for (int g : kReset) c.SetG(g, Val(0).v);
    c.Set(var::analogCooldown, Val(0).v);
    c.Set(var::analogReleasedRight, Val(0).v);
    c.Set(var::analogReleasedLeft, Val(0).v);
    c.Set(var::alphaColor, Val(0).v);
}

GAME_EVENT(obj_input_Step_0)
{
    if (Eq(c.G(var::controler), 0)) {
        c.SetG(var::mouseX, c.B(bvar::mouse_x).v);
        c.SetG(var::mouseY, c.B(bvar::mouse_y).v);
    }
    Flag(c, var::up, PadPressed(c, gp_padu) || KeyPressed(c, 38) || KeyPressed(c, 87));
    Flag(c, var::down, PadPressed(c, gp_padd) || KeyPressed(c, 40) || KeyPressed(c, 83));
    Flag(c, var::right, PadPressed(c, gp_padr) || KeyPressed(c, 39) || KeyPressed(c, 68));
    Flag(c, var::left, PadPressed(c, gp_padl) || KeyPressed(c, 37) || KeyPressed(c, 65));

    // The left stick: one direction per step, then a cooldown of ten steps.
    if (Gt(Axis(c, gp_axislh).v, 0.4) && Le(c.V(var::analogCooldown), 0)) {
        Flag(c, var::right, true);
        c.Set(var::analogReleasedRight, Val(1).v);
        c.Set(var::analogCooldown, Val(1).v);
    }
    if (Lt(Axis(c, gp_axislh).v, -0.4) && Le(c.V(var::analogCooldown), 0)) {
        Flag(c, var::left, true);
        c.Set(var::analogReleasedLeft, Val(1).v);
        c.Set(var::analogCooldown, Val(1).v);
    }
    if (Lt(Axis(c, gp_axislv).v, -0.4) && Le(c.V(var::analogCooldown), 0)) {
        Flag(c, var::up, true);
        c.Set(var::analogCooldown, Val(1).v);
    }
    if (Gt(Axis(c, gp_axislv).v, 0.4) && Le(c.V(var::analogCooldown), 0)) {
        Flag(c, var::down, true);
        c.Set(var::analogCooldown, Val(1).v);
    }
    c.Set(var::analogCooldown, Sub(c.V(var::analogCooldown), Val(0.1).v).v);

    Flag(c, var::enter,
         PadPressed(c, gp_face1) || KeyPressed(c, 13) || True(c.Call(fn::mouse_check_button_pressed, {mb_left})));
    Flag(c, var::enterReleased,
         PadReleased(c, gp_face1) || KeyReleased(c, 13) || True(c.Call(fn::mouse_check_button_released, {mb_left})));
    Flag(c, var::back, PadPressed(c, gp_face2) || KeyPressed(c, 27));
    Flag(c, var::backReleased, PadReleased(c, gp_face2) || KeyReleased(c, 27));
    Flag(c, var::home, PadPressed(c, gp_select) || PadPressed(c, gp_start));
    Flag(c, var::rightPressed, PadHeld(c, gp_padr) || KeyHeld(c, 39) || KeyHeld(c, 68));
    Flag(c, var::leftPressed, PadHeld(c, gp_padl) || KeyHeld(c, 37) || KeyHeld(c, 65));
    Flag(c, var::downPressed, PadHeld(c, gp_padd) || KeyHeld(c, 40) || KeyHeld(c, 83));
    Flag(c, var::rightReleased, PadReleased(c, gp_padr) || KeyReleased(c, 39) || KeyReleased(c, 68));
    Flag(c, var::leftReleased, PadReleased(c, gp_padl) || KeyReleased(c, 37) || KeyReleased(c, 65));

    if (Lt(Axis(c, gp_axislh).v, 0.4) && Eq(c.V(var::analogReleasedRight), 1)) {
        Flag(c, var::rightReleased, true);
        c.Set(var::analogReleasedRight, Val(0).v);
    }
    if (Gt(Axis(c, gp_axislh).v, -0.4) && Eq(c.V(var::analogReleasedLeft), 1)) {
        Flag(c, var::leftReleased, true);
        c.Set(var::analogReleasedLeft, Val(0).v);
    }
    Flag(c, var::triggerRightReleased, PadReleased(c, gp_shoulderrb));
    Flag(c, var::triggerLeftReleased, PadReleased(c, gp_shoulderlb));
    Flag(c, var::triggerRight, PadHeld(c, gp_shoulderrb));
    Flag(c, var::triggerLeft, PadHeld(c, gp_shoulderlb));

    if (PadPressed(c, gp_face2) && Eq(c.G(var::controler), 0)) {
        if (Eq(c.B(bvar::room).v, 1)) {
            ObjSet(obj_mainmenu, var::menuPosition, Val(0).v);
            ObjSet(obj_mainmenu, var::settingsPadOn, Val(0).v);
        }
        c.SetG(var::controler, Val(1).v);
        c.Set(var::alphaColor, Val(3).v);
        c.Call(fn::audio_play_sound, {snd_controler_switch, 0, false});
        c.SetB(bvar::cursor_sprite, Val(spr_cursor_off).v);
    }
    if (True(c.Call(fn::mouse_check_button_released, {mb_any})) && Eq(c.G(var::controler), 1)) {
        c.Set(var::alphaColor, Val(3).v);
        c.SetG(var::controler, Val(0).v);
        c.Call(fn::audio_play_sound, {snd_controler_switch, 0, false});
        c.SetB(bvar::cursor_sprite, Val(spr_cursor).v);
        c.SetG(var::mouseX, c.B(bvar::mouse_x).v);
        c.SetG(var::mouseY, c.B(bvar::mouse_y).v);
    }
}

GAME_EVENT(obj_input_Draw_64)
{
    if (!Gt(c.V(var::alphaColor), 0)) return;
    c.Set(var::alphaColor, Sub(c.V(var::alphaColor), Val(0.1).v).v);
    c.Call(fn::draw_sprite_ext,
           {spr_controler, Val(c.G(var::controler)), 960, 490, 1, 1, 0, 0xFFFFFF, Val(c.V(var::alphaColor))});
}

// The legacy joysticks of older-format games; each handler picks the stick
// from its first argument and answers from one reading of it.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Interaction.h"
#include "IO/Input_Events.h"

namespace {

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// Joystick 2 is the second; every other number the first.
int JoystickIndex(const RValue* args)
{
    return Arg_GetInt32(args, 0) == 2 ? 1 : 0;
}

// The reading may be used only when this answers true, so each caller picks its own fallback for a
// stick that cannot be read.
bool ReadJoystick(const RValue* args, JoystickReading& r)
{
    return Joystick_Read(JoystickIndex(args), &r);
}

// An axis position as -1 .. about 1.
void AxisResult(RValue* result, const RValue* args, uint32_t JoystickReading::* axis)
{
    JoystickReading r{};
    // Dividing by 32767 and taking off 1 maps raw 0 to -1, 32767 to 0 and 65535 to slightly above
    // 1. An unreadable stick gives 0, the same as a centred one.
    Real(result, ReadJoystick(args, r) ? double(r.*axis) / 32767.0 - 1.0 : 0.0);
}

} // namespace

FUNCTION_BUILTIN(F_JoystickExists)
{
    JoystickReading r{};
    Real(result, ReadJoystick(args, r) ? 1 : 0);
}

// The keypad key of the stick's direction; centre when it cannot be read.
FUNCTION_BUILTIN(F_JoystickDirection)
{
    JoystickReading r{};
    if (!ReadJoystick(args, r)) {
        Real(result, 101);
        return;
    }
    // Each axis is cut into three bands, up to 19999, 20000 to 44000, and above, and a low y gives
    // the higher row. With x and y both 10000 the result is 97 + 6 = 103; with both 32767 it is 98
    // + 3 = 101, the value also given for an unreadable stick.
    const int row = r.y <= 19999 ? 6 : r.y < 44001 ? 3 : 0;
    const int column = r.x < 20000 ? 97 : r.x < 44001 ? 98 : 99;
    Real(result, column + row);
}

FUNCTION_BUILTIN(F_JoystickName)
{
    JoystickCaps caps{};
    // A stick that cannot be described gives an empty name; the axes, buttons and pov queries
    // below give 0 in that case.
    RValue_SetString(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.name : "");
}

FUNCTION_BUILTIN(F_JoystickAxes)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.axes : 0);
}

FUNCTION_BUILTIN(F_JoystickButtons)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.buttons : 0);
}

FUNCTION_BUILTIN(F_JoystickHasPov)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) && caps.hasPov ? 1 : 0);
}

FUNCTION_BUILTIN(F_JoystickCheckButton)
{
    const int32_t button = Arg_GetInt32(args, 1);
    JoystickReading r{};
    // Buttons count from 1, and the range check keeps the shift below between 0 and 31.
    if (button < 1 || button > 32 || !ReadJoystick(args, r)) {
        Real(result, 0);
        return;
    }
    // Button n is bit n - 1: with a mask of 5, buttons 1 and 3 give 1 and button 2 gives 0.
    Real(result, (r.buttons >> (button - 1)) & 1u);
}

// The six axis builtins differ only in the field they name, so scaling and fallback stay the same
// for all.
FUNCTION_BUILTIN(F_JoystickXpos) { AxisResult(result, args, &JoystickReading::x); }
FUNCTION_BUILTIN(F_JoystickYpos) { AxisResult(result, args, &JoystickReading::y); }
FUNCTION_BUILTIN(F_JoystickZpos) { AxisResult(result, args, &JoystickReading::z); }
FUNCTION_BUILTIN(F_JoystickRpos) { AxisResult(result, args, &JoystickReading::r); }
FUNCTION_BUILTIN(F_JoystickUpos) { AxisResult(result, args, &JoystickReading::u); }
FUNCTION_BUILTIN(F_JoystickVpos) { AxisResult(result, args, &JoystickReading::v); }

FUNCTION_BUILTIN(F_JoystickPov)
{
    JoystickReading r{};
    // The raw value is in hundredths of a degree, so 9000 gives 90. An unreadable stick is given
    // 1000, which the next line turns into -1 along with any raw value above 36000; exactly 36000
    // stays 360.
    const double degrees = ReadJoystick(args, r) ? double(r.pov) / 100.0 : 1000.0;
    Real(result, degrees > 360 ? -1 : degrees);
}

void Interaction_RegisterJoysticks()
{
    Builtin_Register("joystick_exists", F_JoystickExists, 1, 0);
    Builtin_Register("joystick_direction", F_JoystickDirection, 1, 0);
    Builtin_Register("joystick_name", F_JoystickName, 1, 0);
    Builtin_Register("joystick_axes", F_JoystickAxes, 1, 0);
    Builtin_Register("joystick_buttons", F_JoystickButtons, 1, 0);
    Builtin_Register("joystick_has_pov", F_JoystickHasPov, 1, 0);
    Builtin_Register("joystick_check_button", F_JoystickCheckButton, 2, 0);
    Builtin_Register("joystick_xpos", F_JoystickXpos, 1, 0);
    Builtin_Register("joystick_ypos", F_JoystickYpos, 1, 0);
    Builtin_Register("joystick_zpos", F_JoystickZpos, 1, 0);
    Builtin_Register("joystick_rpos", F_JoystickRpos, 1, 0);
    Builtin_Register("joystick_upos", F_JoystickUpos, 1, 0);
    Builtin_Register("joystick_vpos", F_JoystickVpos, 1, 0);
    Builtin_Register("joystick_pov", F_JoystickPov, 1, 0);
}

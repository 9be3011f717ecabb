/*
 * Answers script queries about the two joysticks, taking a fresh reading or description from the
 * legacy layer on each call and keeping nothing between calls. The stick number is first turned
 * into an index, and each query supplies its own fallback when the device does not answer. The
 * position queries share one conversion and differ only in the field they pass to it.
 */
#include "IO/Joystick_Script.h"

#include "IO/Input_Events.h"

namespace {

int Index(int32_t stick)
{
    return stick == 2 ? 1 : 0;
}

bool Read(int32_t stick, JoystickReading& r)
{
    return Joystick_Read(Index(stick), &r);
}

bool Describe(int32_t stick, JoystickCaps& caps)
{
    return Joystick_Describe(Index(stick), &caps);
}

double Axis(int32_t stick, uint32_t JoystickReading::* axis)
{
    JoystickReading r{};
    // 0 gives -1, 32767 gives 0 and 65535 slightly more than 1. An unread stick needs the explicit
    // 0.0, since a zeroed reading would convert to -1.
    return Read(stick, r) ? double(r.*axis) / 32767.0 - 1.0 : 0.0;
}

} // namespace

bool Joystick_Exists(int32_t stick)
{
    JoystickReading r{};
    return Read(stick, r);
}

int32_t Joystick_Direction(int32_t stick)
{
    JoystickReading r{};
    if (!Read(stick, r)) return 101;
    // Small y values select the top keypad row: x = 0, y = 0 gives 97 + 6 = 103, and a centred
    // stick 98 + 3 = 101.
    const int32_t row = r.y <= 19999 ? 6 : r.y < 44001 ? 3 : 0;
    const int32_t column = r.x < 20000 ? 97 : r.x < 44001 ? 98 : 99;
    return column + row;
}

std::string Joystick_Name(int32_t stick)
{
    JoystickCaps caps{};
    if (!Describe(stick, caps)) return "";
    caps.name[sizeof caps.name - 1] = '\0';
    return caps.name;
}

int32_t Joystick_Axes(int32_t stick)
{
    JoystickCaps caps{};
    return Describe(stick, caps) ? caps.axes : 0;
}

int32_t Joystick_Buttons(int32_t stick)
{
    JoystickCaps caps{};
    return Describe(stick, caps) ? caps.buttons : 0;
}

bool Joystick_HasPov(int32_t stick)
{
    JoystickCaps caps{};
    return Describe(stick, caps) && caps.hasPov;
}

int32_t Joystick_ButtonDown(int32_t stick, int32_t button)
{
    JoystickReading r{};
    // The range check also keeps the shift below within 0 to 31.
    if (button < 1 || button > 32 || !Read(stick, r)) return 0;
    return int32_t((r.buttons >> (button - 1)) & 1u);
}

double Joystick_XPos(int32_t stick) { return Axis(stick, &JoystickReading::x); }
double Joystick_YPos(int32_t stick) { return Axis(stick, &JoystickReading::y); }
double Joystick_ZPos(int32_t stick) { return Axis(stick, &JoystickReading::z); }
double Joystick_RPos(int32_t stick) { return Axis(stick, &JoystickReading::r); }
double Joystick_UPos(int32_t stick) { return Axis(stick, &JoystickReading::u); }
double Joystick_VPos(int32_t stick) { return Axis(stick, &JoystickReading::v); }

double Joystick_Pov(int32_t stick)
{
    JoystickReading r{};
    // 4500 becomes 45; the centred 65535 becomes 655.35 and a failed read 1000, so both pass 360
    // and end as -1.
    const double degrees = Read(stick, r) ? double(r.pov) / 100.0 : 1000.0;
    return degrees > 360 ? -1 : degrees;
}

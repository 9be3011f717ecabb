#include "IO/Input_Events.h"

void IO_BeginStep() {}

void IO_ResetState() {}

void Keyboard_DispatchEvents() {}

void Mouse_DispatchEvents() {}

void Mouse_FireSubtype(int32_t) {}

void VirtualKeys_ClearPressed() {}

uint32_t Joystick_Detect()
{
    return 0;
}

bool Joystick_Read(int, JoystickReading*)
{
    return false;
}

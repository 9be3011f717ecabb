#include "IO/Input_Events.h"

#include "IO/Input_State.h"

void IO_BeginStep()
{
    IO_Update();
}

uint32_t Joystick_Detect()
{
    return 0;
}

bool Joystick_Read(int, JoystickReading*)
{
    return false;
}

// The per-device pointer builtins, registered under their own names and
// their platform names.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Input_State.h"

FUNCTION_BUILTIN(F_DeviceMouseCheckButton)
{
    RValue_SetReal(result, IO_CheckMouseButton(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_DeviceMouseCheckButtonPressed)
{
    RValue_SetReal(result, IO_CheckMouseButtonPressed(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_DeviceMouseCheckButtonReleased)
{
    RValue_SetReal(result, IO_CheckMouseButtonReleased(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)) ? 1 : 0);
}

// Whole room positions.
FUNCTION_BUILTIN(F_DeviceMouseX)
{
    RValue_SetReal(result, int32_t(Window_GetDeviceMouseX(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_DeviceMouseY)
{
    RValue_SetReal(result, int32_t(Window_GetDeviceMouseY(Arg_GetInt32(args, 0))));
}

void Function_DeviceMouse_Register()
{
    Builtin_Register("device_mouse_check_button", F_DeviceMouseCheckButton, 2, 0);
    Builtin_Register("Zunder_MouseCheckButton", F_DeviceMouseCheckButton, 2, 0);
    Builtin_Register("device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2, 0);
    Builtin_Register("Zunder_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2, 0);
    Builtin_Register("device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2, 0);
    Builtin_Register("Zunder_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2, 0);
    Builtin_Register("device_mouse_x", F_DeviceMouseX, 1, 0);
    Builtin_Register("Zunder_MouseX", F_DeviceMouseX, 1, 0);
    Builtin_Register("device_mouse_y", F_DeviceMouseY, 1, 0);
    Builtin_Register("Zunder_MouseY", F_DeviceMouseY, 1, 0);
}

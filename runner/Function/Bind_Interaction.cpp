// The keyboard and mouse builtins (IO/Input_State, IO/Input_Script,
// Host/Host_Keyboard), with the splash, dialog and high-score builtins and
// the legacy joysticks registered at their places among them.
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Interaction.h"
#include "Host/Host_Keyboard.h"
#include "IO/Input_Pump.h"
#include "IO/Input_Script.h"
#include "IO/Input_State.h"

namespace {

using namespace bind;

// device_mouse_dbclick_enable leaves the switch alone when given nothing.
struct Given {
    static bool Runs(RValue*, int32_t argc, RValue*) { return argc > 0; }
};

} // namespace

void Interaction_RegisterBuiltins()
{
    Interaction_RegisterSplashDialogsScores();
    Bind<Host_GetNumLock>("keyboard_get_numlock", 0, 0);
    Bind<Input_SetNumLock>("keyboard_set_numlock", 1, 0);
    Bind<Host_PostKey, Always, Int, Fixed<true>>("keyboard_key_press", 1, 0);
    Bind<Host_PostKey, Always, Int, Fixed<false>>("keyboard_key_release", 1, 0);
    Bind<IO_SetKeyMap>("keyboard_set_map", 2, 0);
    Bind<IO_MapKey>("keyboard_get_map", 1, 0);
    Bind<IO_UnsetKeyMap>("keyboard_unset_map", 0, 0);
    Bind<IO_KeyDown>("keyboard_check", 1, 0);
    Bind<IO_CheckKeyPressed>("keyboard_check_pressed", 1, 0);
    Bind<IO_CheckKeyReleased>("keyboard_check_released", 1, 0);
    Bind<Host_KeyDirect>("keyboard_check_direct", 1, 0);
    Bind<IO_CheckMouseButton, Always, Fixed<0>, Int>("mouse_check_button", 1, 0);
    Bind<IO_CheckMouseButtonPressed, Always, Fixed<0>, Int>("mouse_check_button_pressed", 1, 0);
    Bind<IO_CheckMouseButtonReleased, Always, Fixed<0>, Int>("mouse_check_button_released", 1, 0);
    Bind<IO_WheelUp, Always, Fixed<0>>("mouse_wheel_up", 0, 0);
    Bind<IO_WheelDown, Always, Fixed<0>>("mouse_wheel_down", 0, 0);
    if (!g_NewerFormat) Interaction_RegisterJoysticks();
    Bind<Input_ClearKey>("keyboard_clear", 1, 0);
    Bind<Input_ClearMouseButton>("mouse_clear", 1, 0);
    Bind<Input_ClearAll>("io_clear", 0, 0);
    Bind<IO_PumpMessages>("io_handle", 0, 0);
    Bind<Input_SetDoubleClick, Given>("device_mouse_dbclick_enable", 0, 0);
    Bind<Input_WaitForKey>("keyboard_wait", 0, 0);
    Bind<Input_WaitForButton>("mouse_wait", 0, 0);
    Bind<NoEffect>("browser_input_capture", 1, 0);
    Bind<NoEffect>("gpio_set", 2, 0);
    Bind<NoEffect>("gpio_clear", 1, 0);
    Bind<NoEffect>("gpio_get", 1, 0);
    Bind<NoEffect>("gpio_set_mode", 2, 0);
    Bind<NoEffect>("F_GPIO_Set_Function", 2, 0);
}

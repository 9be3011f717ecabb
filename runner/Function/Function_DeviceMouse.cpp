// The per-device pointer builtins and the virtual keys, registered under
// their own names and their platform names.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"

// Argument 0 picks the device and argument 1 the button, as in the two handlers below; scripts get
// 1 or 0 rather than a boolean.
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
    // The cast cuts a fraction toward zero, so 12.7 gives 12 and -12.7 gives -12.
    // F_WindowViewsMouseGetX reads the same position for device 0 without this cast.
    RValue_SetReal(result, int32_t(Window_GetDeviceMouseX(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_DeviceMouseY)
{
    RValue_SetReal(result, int32_t(Window_GetDeviceMouseY(Arg_GetInt32(args, 0))));
}

// A key outside 0-255 could never be pressed: it is refused and no slot is
// taken.
FUNCTION_BUILTIN(F_VirtualKeyAdd)
{
    // Set before the checks, so that both early returns leave -1 as the answer for a key that was
    // not added.
    RValue_SetReal(result, -1);
    const int32_t x = Arg_GetInt32(args, 0), y = Arg_GetInt32(args, 1);
    const int32_t w = Arg_GetInt32(args, 2), h = Arg_GetInt32(args, 3);
    const int32_t key = Arg_GetInt32(args, 4);
    if (key < 0 || key > 255) return;
    // The slot is taken only after the key code has passed, because a return after this point
    // would leave it in use.
    VirtualButton* b = IO_AllocVirtualButton();
    if (!b) return;
    *b = VirtualButton{VirtualButton_InUse, b->slotIndex, x, y, x + w, y + h, w, h, 0, 0, key, 0};
    // Handles are slot numbers plus one, so slot 0 answers 1. The slot's own index is carried over
    // in the assignment above, which rewrites the whole record.
    RValue_SetReal(result, b->slotIndex + 1);
}

namespace {
// Turns the handle in argument 0 into its slot for the delete, show and hide handlers. A bad
// handle is reported and comes back as null, so a caller has to test the pointer before using it.
VirtualButton* KeyByHandle(const RValue* args)
{
    VirtualButton* b = IO_VirtualButtonByHandle(Arg_GetInt32(args, 0));
    if (!b) Error_ReportRuntime("Illegal virtual key handle", false);
    return b;
}
} // namespace

FUNCTION_BUILTIN(F_VirtualKeyDelete)
{
    // Freeing goes by slot index, not by the handle the script passed, which is one higher.
    if (VirtualButton* b = KeyByHandle(args)) IO_FreeVirtualButton(b->slotIndex);
}

FUNCTION_BUILTIN(F_VirtualKeyShow)
{
    // A new key starts with only its in-use flag, so it does not count as shown until this bit is
    // set.
    if (VirtualButton* b = KeyByHandle(args)) b->flags |= VirtualButton_Shown;
}

FUNCTION_BUILTIN(F_VirtualKeyHide)
{
    // Clears the shown bit alone; the slot stays in use and its handle can be shown again later.
    if (VirtualButton* b = KeyByHandle(args)) b->flags &= ~VirtualButton_Shown;
}

// Each handler is entered twice, so a script reaches the same code by either name. The third value
// is the number of arguments and has to cover the highest index the handler reads: virtual_key_add
// reads 0 to 4 and so has 5.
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
    // Called here so that its names are registered between the pointer builtins and the virtual
    // keys.
    Function_GuiSpace_Register();
    Builtin_Register("virtual_key_add", F_VirtualKeyAdd, 5, 0);
    Builtin_Register("Zunder_AddVirtualKey", F_VirtualKeyAdd, 5, 0);
    Builtin_Register("virtual_key_delete", F_VirtualKeyDelete, 1, 0);
    Builtin_Register("Zunder_DeleteVirtualKey", F_VirtualKeyDelete, 1, 0);
    Builtin_Register("virtual_key_show", F_VirtualKeyShow, 1, 0);
    Builtin_Register("Zunder_ShowVirtualKey", F_VirtualKeyShow, 1, 0);
    Builtin_Register("virtual_key_hide", F_VirtualKeyHide, 1, 0);
    Builtin_Register("Zunder_HideVirtualKey", F_VirtualKeyHide, 1, 0);
}

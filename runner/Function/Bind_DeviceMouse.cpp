// The per-device pointer builtins and the virtual keys (IO/Input_State,
// Graphics/Pointer_Script, IO/VirtualKey_Script), registered under their
// own names and their platform names; the GUI space rows stand between them.
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "Graphics/Pointer_Script.h"
#include "IO/Input_State.h"
#include "IO/VirtualKey_Script.h"

// Registers the pointer and virtual key functions, nearly all of them as pairs of rows in which
// one C++ function gets two names. Both rows of a pair carry the same function and argument count,
// so the two names behave alike; a change to one row belongs in the other too.
void Function_DeviceMouse_Register()
{
    Bind<IO_CheckMouseButton>("device_mouse_check_button", 2, 0);
    Bind<IO_CheckMouseButton>("Zunder_MouseCheckButton", 2, 0);
    Bind<IO_CheckMouseButtonPressed>("device_mouse_check_button_pressed", 2, 0);
    Bind<IO_CheckMouseButtonPressed>("Zunder_MouseCheckButtonPressed", 2, 0);
    Bind<IO_CheckMouseButtonReleased>("device_mouse_check_button_released", 2, 0);
    Bind<IO_CheckMouseButtonReleased>("Zunder_MouseCheckButtonReleased", 2, 0);
    Bind<Pointer_RoomX>("device_mouse_x", 1, 0);
    Bind<Pointer_RoomX>("Zunder_MouseX", 1, 0);
    Bind<Pointer_RoomY>("device_mouse_y", 1, 0);
    Bind<Pointer_RoomY>("Zunder_MouseY", 1, 0);
    // Called here rather than at the end because its rows are registered at this point; moving the
    // call changes the order of registration.
    Function_GuiSpace_Register();
    Bind<VirtualKey_Add>("virtual_key_add", 5, 0);
    Bind<VirtualKey_Add>("Zunder_AddVirtualKey", 5, 0);
    Bind<VirtualKey_Delete>("virtual_key_delete", 1, 0);
    Bind<VirtualKey_Delete>("Zunder_DeleteVirtualKey", 1, 0);
    Bind<VirtualKey_Show>("virtual_key_show", 1, 0);
    Bind<VirtualKey_Show>("Zunder_ShowVirtualKey", 1, 0);
    Bind<VirtualKey_Hide>("virtual_key_hide", 1, 0);
    Bind<VirtualKey_Hide>("Zunder_HideVirtualKey", 1, 0);
}

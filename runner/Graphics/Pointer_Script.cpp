/*
 * Turns device positions and window state into the whole numbers a script reads.
 */
#include "Graphics/Pointer_Script.h"

#include <cmath>

#include "Graphics/GUI_Projection.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Graphics/Window_Frame.h"
#include "IO/Input_State.h"

int32_t Pointer_RoomX(int32_t device)
{
    return int32_t(Window_GetDeviceMouseX(device));
}

int32_t Pointer_RoomY(int32_t device)
{
    return int32_t(Window_GetDeviceMouseY(device));
}

int32_t GUI_ShownWidth()
{
    const int w = GUI_GetWidth();
    // Only a negative width counts as unset; 0 is returned as it is.
    return w >= 0 ? w : Window_GetWidth();
}

int32_t GUI_ShownHeight()
{
    const int h = GUI_GetHeight();
    return h >= 0 ? h : Window_GetHeight();
}

bool Pointer_IsGuiDevice(int32_t device)
{
    return device >= 0 && device < 10;
}

double Pointer_GuiX(int32_t device)
{
    const float* m = GUI_GetInverse();
    const float x = float(IO_GetDeviceRawX(device)), y = float(IO_GetDeviceRawY(device));
    // The matrix is stored by columns, with the offset at 12. With scale 0.5 and no offset, 101
    // gives 50.5, then 50; -0.5 would give -1.
    return std::floor(x * m[0] + y * m[4] + m[12]);
}

double Pointer_GuiY(int32_t device)
{
    const float* m = GUI_GetInverse();
    const float x = float(IO_GetDeviceRawX(device)), y = float(IO_GetDeviceRawY(device));
    return std::floor(x * m[1] + y * m[5] + m[13]);
}

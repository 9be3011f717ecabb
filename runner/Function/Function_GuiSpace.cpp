// The GUI space that the Draw GUI events draw in, pointers mapped into it,
// and the switches of the application surface.
#include <cmath>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/Surface.h"
#include "Graphics/Window_Frame.h"
#include "Graphics/Window_ViewPorts.h"
#include "IO/Input_State.h"

namespace {

// Accepts device numbers 0 to 9, so -1 and 10 are refused. Both pointer builtins check here before
// asking for a raw position.
bool ValidDevice(int32_t device)
{
    return device >= 0 && device < 10;
}

} // namespace

FUNCTION_BUILTIN(F_DisplaySetGuiSize)
{
    GUI_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
    RValue_SetReal(result, 0);
}

// Takes up to four numbers. The count is clamped to 0..4 because the local array holds four; slots
// without an argument stay zero, and the count tells GUI_SetMaximise how many were really given.
FUNCTION_BUILTIN(F_DisplaySetGuiMaximise)
{
    float values[4] = {};
    const int count = argc < 0 ? 0 : argc > 4 ? 4 : int(argc);
    for (int i = 0; i < count; ++i) values[i] = Arg_GetFloat(args, i);
    GUI_SetMaximise(count, values);
}

FUNCTION_BUILTIN(F_DisplayGetGuiWidth)
{
    const int w = GUI_GetWidth();
    // A negative GUI width means there is none to report, so the window width is answered instead.
    // Zero counts as a real size and is returned as it is.
    RValue_SetReal(result, w >= 0 ? w : Window_GetWidth());
}

FUNCTION_BUILTIN(F_DisplayGetGuiHeight)
{
    const int h = GUI_GetHeight();
    RValue_SetReal(result, h >= 0 ? h : Window_GetHeight());
}

// The raw window position through the window-to-GUI matrix, rounded down.
FUNCTION_BUILTIN(F_DeviceMouseXToGui)
{
    const int32_t device = Arg_GetInt32(args, 0);
    // A refused device leaves the result as the caller set it up.
    if (!ValidDevice(device)) return;
    const float* m = GUI_GetInverse();
    const float x = float(IO_GetDeviceRawX(device)), y = float(IO_GetDeviceRawY(device));
    // Treats the position as the row vector (x, y, 0, 1), so the z element m[8] drops out. With
    // m[0] = 0.5, m[4] = 0 and m[12] = -10, a raw x of 101 gives 40.5 and answers 40. Flooring
    // rounds -0.5 to -1, not to 0.
    RValue_SetReal(result, std::floor(x * m[0] + y * m[4] + m[12]));
}

FUNCTION_BUILTIN(F_DeviceMouseYToGui)
{
    const int32_t device = Arg_GetInt32(args, 0);
    if (!ValidDevice(device)) return;
    const float* m = GUI_GetInverse();
    const float x = float(IO_GetDeviceRawX(device)), y = float(IO_GetDeviceRawY(device));
    // The y result takes the second element of each matrix row: 1, 5 and 13.
    RValue_SetReal(result, std::floor(x * m[1] + y * m[5] + m[13]));
}

// The room draw pass acts on the switch at its next frame.
FUNCTION_BUILTIN(F_ApplicationSurfaceEnable)
{
    // The argument must be above 0.5 to switch on: 1 enables, while 0.5, 0 and negative numbers
    // disable.
    Surface_EnableApplication(Arg_GetReal(args, 0) > 0.5);
}

FUNCTION_BUILTIN(F_ApplicationSurfaceDrawEnable)
{
    Surface_SetApplicationDrawn(Arg_GetReal(args, 0) > 0.5);
}

FUNCTION_BUILTIN(F_ApplicationSurfaceIsEnabled)
{
    RValue_SetReal(result, Surface_ApplicationWanted() ? 1 : 0);
}

// Left, top, right and bottom of the area the surface is shown in.
FUNCTION_BUILTIN(F_ApplicationGetPosition)
{
    int rect[4] = {};
    Window_GetAppSurfaceRect(rect[0], rect[1], rect[2], rect[3]);
    // The old value has to be released while its kind is still intact; overwriting the kind first
    // would lose track of what it held.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // Filled from the last index down, so the first store already reaches index 3 and later ones
    // stay within that length.
    for (int i = 3; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, rect[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

void Function_GuiSpace_Register()
{
    Builtin_Register("display_set_gui_size", F_DisplaySetGuiSize, 2, 0);
    Builtin_Register("display_set_gui_maximise", F_DisplaySetGuiMaximise, 2, 0);
    Builtin_Register("display_get_gui_width", F_DisplayGetGuiWidth, 0, 0);
    Builtin_Register("display_get_gui_height", F_DisplayGetGuiHeight, 0, 0);
    Builtin_Register("device_mouse_x_to_gui", F_DeviceMouseXToGui, 1, 0);
    Builtin_Register("device_mouse_y_to_gui", F_DeviceMouseYToGui, 1, 0);
    Builtin_Register("application_surface_enable", F_ApplicationSurfaceEnable, 1, 1);
    Builtin_Register("application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1, 1);
    Builtin_Register("application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0, 1);
    Builtin_Register("application_get_position", F_ApplicationGetPosition, 0, 0);
}

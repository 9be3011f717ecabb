// The GUI space that the Draw GUI events draw in, pointers mapped into it
// (Graphics/GUI_Projection, Graphics/Pointer_Script), and the switches of
// the application surface (Graphics/Surface).
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/Pointer_Script.h"
#include "Graphics/Surface.h"
#include "Graphics/Window_ViewPorts.h"

namespace {

using namespace binding;

// A device outside 0-9 leaves the result as the call gave it.
struct OnGuiDevice {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Pointer_IsGuiDevice(Arg_GetInt32(args, 0)); }
};

// A switch read as a number, on above 0.5.
struct AboveHalf {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetReal(args, index) > 0.5; }
};

// Stays hand-written: it reads as many of its values (up to four) as it is given.
FUNCTION_BUILTIN(F_DisplaySetGuiMaximise)
{
    float values[4] = {};
    const int count = argc < 0 ? 0 : argc > 4 ? 4 : int(argc);
    for (int i = 0; i < count; ++i) values[i] = Arg_GetFloat(args, i);
    GUI_SetMaximise(count, values);
}

// Stays hand-written: it answers an array (left, top, right and bottom of the area the surface is shown in).
FUNCTION_BUILTIN(F_ApplicationGetPosition)
{
    int rect[4] = {};
    Window_GetAppSurfaceRect(rect[0], rect[1], rect[2], rect[3]);
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (int i = 3; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, rect[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

} // namespace

void Function_GuiSpace_Register()
{
    Bind<GUI_SetSize, AnswersZero>("display_set_gui_size", 2, 0);
    Builtin_Register("display_set_gui_maximise", F_DisplaySetGuiMaximise, 2, 0);
    Bind<GUI_ShownWidth>("display_get_gui_width", 0, 0);
    Bind<GUI_ShownHeight>("display_get_gui_height", 0, 0);
    Bind<Pointer_GuiX, OnGuiDevice>("device_mouse_x_to_gui", 1, 0);
    Bind<Pointer_GuiY, OnGuiDevice>("device_mouse_y_to_gui", 1, 0);
    // The room draw pass acts on the switches at its next frame.
    Bind<Surface_EnableApplication, Always, AboveHalf>("application_surface_enable", 1, 1);
    Bind<Surface_SetApplicationDrawn, Always, AboveHalf>("application_surface_draw_enable", 1, 1);
    Bind<Surface_ApplicationWanted>("application_surface_is_enabled", 0, 1);
    Builtin_Register("application_get_position", F_ApplicationGetPosition, 0, 0);
}

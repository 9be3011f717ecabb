// The display_*, window_* and draw switch builtins, one declaration each, in
// the order of their ids: the display's mode, resets, pointer and timing,
// the vector antialiasing switches, then the window's styles, caption,
// limits, cursor, colour, place and size, and the pointer in the window and
// its views. Resets they ask for happen at the next frame.
#include <array>
#include <vector>

#include "Code/ValueArray.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_Script.h"
#include "Graphics/Display_State.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/Window.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Graphics/Window_Frame.h"
#include "IO/Input_State.h"
#include "Option/Run_State.h"
#include "Platform/Timer.h"

using namespace binding;

namespace {

// Stays hand-written: it answers an array, eight numbers for each visible rectangle.
FUNCTION_BUILTIN(F_WindowGetVisibleRects)
{
    const std::vector<std::array<double, 8>> rows = Display_GetVisibleRects(
        Arg_GetReal(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3));
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int i = int(rows.size() * 8) - 1; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, rows[size_t(i) / 8][size_t(i) % 8]);
        ValueArray_SetElement(result, &item, i);
    }
}

} // namespace

void Function_Display_Register()
{
    Bind<Display_GetScreenWidth>("display_get_width", 0, 0);
    Bind<Display_GetScreenHeight>("display_get_height", 0, 0);
    Bind<Display_GetColourDepth>("display_get_colordepth", 0, 0);
    Bind<Display_GetFrequency>("display_get_frequency", 0, 0);
    Bind<Display_GetOrientation>("display_get_orientation", 0, 0);
    Bind<Display_ChangeSize>("display_set_size", 2, 1);
    Bind<Display_ChangeColourDepth>("display_set_colordepth", 1, 1);
    Bind<Display_ChangeFrequency>("display_set_frequency", 1, 1);
    Bind<Display_ChangeMode>("display_set_all", 4, 1);
    Bind<Display_TestMode>("display_test_all", 4, 1);
    Bind<Display_RequestReset>("display_reset", 2, 1);
    Bind<Display_GetMouseX>("display_mouse_get_x", 0, 0);
    Bind<Display_GetMouseY>("display_mouse_get_y", 0, 0);
    Bind<Display_SetMousePosition>("display_mouse_set", 2, 0);
    Bind<RunState_SetAutomaticDrawing>("draw_enable_drawevent", 1, 0);
    Bind<VertexBatch_GetMethod>("display_get_windows_vertex_buffer_method", 0, 0);
    Bind<Display_ChooseVertexBufferMethod, AnswersZero>("display_set_windows_vertex_buffer_method", 1, 0);
    Bind<Display_GetAlternateSync>("display_get_windows_alternate_sync", 0, 0);
    Bind<Display_RequestAlternateSync, AnswersZero>("display_set_windows_alternate_sync", 1, 0);
    Bind<Zero>("display_set_ui_visibility", 1, 0);
    Bind<Display_SetTimingMethod>("display_set_timing_method", 1, 0);
    Bind<Display_GetTimingMethod>("display_get_timing_method", 0, 0);
    Bind<Timer_SetSleepMargin, Always, Int>("display_set_sleep_margin", 1, 0);
    Bind<Display_GetSleepMarginMs>("display_get_sleep_margin", 0, 0);
    Bind<Draw_EnableVectorAntialias>("draw_enable_swf_aa", 1, 1);
    Bind<Draw_SetVectorAntialiasLevel>("draw_set_swf_aa_level", 1, 1);
    Bind<Draw_GetVectorAntialiasLevel>("draw_get_swf_aa_level", 0, 1);

    // Window styles the system decides on this platform are accepted and ignored.
    Bind<NoEffect>("window_set_visible", 1, 0);
    Bind<NoEffect>("window_set_showborder", 1, 0);
    Bind<NoEffect>("window_set_showicons", 1, 0);
    Bind<NoEffect>("window_set_stayontop", 1, 0);
    Bind<NoEffect>("window_set_sizeable", 1, 0);
    Bind<NoEffect>("window_default", 0, 0);
    Bind<Window_AlwaysVisible>("window_get_visible", 0, 0);
    Bind<Zero>("window_get_showborder", 0, 0);
    Bind<Zero>("window_get_showicons", 0, 0);
    Bind<Zero>("window_get_stayontop", 0, 0);
    Bind<Zero>("window_get_sizeable", 0, 0);
    Bind<Window_SetFullscreen>("window_set_fullscreen", 1, 0);
    Bind<Window_GetFullscreen>("window_get_fullscreen", 0, 0);
    Bind<Window_SetCaptionText, Always, ArgText>("window_set_caption", 1, 0);
    Bind<Window_CaptionText>("window_get_caption", 0, 0);
    Bind<Window_SetMinWidth>("window_set_min_width", 1, 0);
    Bind<Window_SetMaxWidth>("window_set_max_width", 1, 0);
    Bind<Window_SetMinHeight>("window_set_min_height", 1, 0);
    Bind<Window_SetMaxHeight>("window_set_max_height", 1, 0);
    Bind<Window_SetCursor>("window_set_cursor", 1, 0);
    Bind<Window_GetCursor>("window_get_cursor", 0, 0);
    Bind<Window_SetColour, Always, Colour>("window_set_color", 1, 0);
    Bind<Window_SetColour, Always, Colour>("window_set_colour", 1, 0);
    Bind<Window_GetColour>("window_get_color", 0, 0);
    Bind<Window_GetColour>("window_get_colour", 0, 0);
    Bind<Window_SetPosition>("window_set_position", 2, 0);
    Bind<Window_SetSize>("window_set_size", 2, 0);
    Bind<Window_SetRectangle>("window_set_rectangle", 4, 0);
    Bind<Window_Center>("window_center", 0, 0);
    Bind<Window_GetX>("window_get_x", 0, 0);
    Bind<Window_GetY>("window_get_y", 0, 0);
    Bind<Window_GetWidth>("window_get_width", 0, 0);
    Bind<Window_GetHeight>("window_get_height", 0, 0);
    Builtin_Register("window_get_visible_rects", F_WindowGetVisibleRects, 4, 0);
    // The pointer's raw window position; moved only while the window has the focus.
    Bind<IO_DeviceX, Always, Fixed<0>>("window_mouse_get_x", 0, 0);
    Bind<IO_DeviceY, Always, Fixed<0>>("window_mouse_get_y", 0, 0);
    Bind<Window_MoveMouse>("window_mouse_set", 2, 0);
    // The pointer in the room: through one view, or through the view under it.
    Bind<Window_ViewMouseX>("window_view_mouse_get_x", 1, 0);
    Bind<Window_ViewMouseY>("window_view_mouse_get_y", 1, 0);
    Bind<Window_GetDeviceMouseX, Always, Fixed<0>>("window_views_mouse_get_x", 0, 0);
    Bind<Window_GetDeviceMouseY, Always, Fixed<0>>("window_views_mouse_get_y", 0, 0);
    Bind<NoEffect>("window_view_mouse_set", 3, 0);
    Bind<NoEffect>("window_views_mouse_set", 2, 0);
}

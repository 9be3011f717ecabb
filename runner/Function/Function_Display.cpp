// The display_*, window_* and draw switch builtins: thin handlers over the
// display and window modules. Resets they ask for happen at the next frame.
#include <array>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_State.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/Window.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Graphics/Window_Frame.h"
#include "Host/Host_Video.h"
#include "IO/Input_State.h"
#include "Option/Run_State.h"
#include "Platform/Timer.h"

namespace {

// Scripts get numbers only as reals, so the handlers below pass integers, and flags as 1 or 0,
// through here.
void Real(RValue* result, double value)
{
    RValue_SetReal(result, value);
}

FUNCTION_BUILTIN(F_DisplayGetWidth) { Real(result, Display_GetScreenWidth()); }
FUNCTION_BUILTIN(F_DisplayGetHeight) { Real(result, Display_GetScreenHeight()); }
FUNCTION_BUILTIN(F_DisplayGetColourDepth) { Real(result, Display_GetColourDepth()); }
FUNCTION_BUILTIN(F_DisplayGetFrequency) { Real(result, Display_GetFrequency()); }
FUNCTION_BUILTIN(F_DisplayGetOrientation) { Real(result, Display_GetOrientation()); }

// A desktop mode change (always refused here) is followed by a reset at once.
FUNCTION_BUILTIN(F_DisplaySetSize)
{
    const bool ok = Display_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
    Real(result, ok ? 1 : 0);
    // Runs whether or not the request was accepted, after the answer has been stored. The three
    // setters that follow keep the same order.
    Display_ApplyChange();
}

FUNCTION_BUILTIN(F_DisplaySetColourDepth)
{
    const bool ok = Display_SetColourDepth(Arg_GetInt32(args, 0));
    Real(result, ok ? 1 : 0);
    Display_ApplyChange();
}

FUNCTION_BUILTIN(F_DisplaySetFrequency)
{
    const bool ok = Display_SetFrequency(Arg_GetInt32(args, 0));
    Real(result, ok ? 1 : 0);
    Display_ApplyChange();
}

// Sends all four settings in one request, so they are accepted or refused together and a single
// change is applied.
FUNCTION_BUILTIN(F_DisplaySetAll)
{
    const bool ok = Display_SetMode(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetInt32(args, 3));
    Real(result, ok ? 1 : 0);
    Display_ApplyChange();
}

// Takes the same four arguments as F_DisplaySetAll but only asks: no change is applied afterwards.
FUNCTION_BUILTIN(F_DisplayTestAll)
{
    const bool ok = Display_TestMode(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                     Arg_GetInt32(args, 3));
    Real(result, ok ? 1 : 0);
}

FUNCTION_BUILTIN(F_DisplayReset)
{
    // Only the low byte of the level is kept, so 260 becomes 4 and -1 becomes 255.
    Display_SetAntialias(Arg_GetInt32(args, 0) & 0xFF);
    Display_SetVsync(Arg_GetBool(args, 1));
    // Both settings are stored first, so the one reset asked for here picks them up together.
    Display_SetResetCountdown(1);
}

FUNCTION_BUILTIN(F_DisplayMouseGetX) { Real(result, Display_GetMouseX()); }
FUNCTION_BUILTIN(F_DisplayMouseGetY) { Real(result, Display_GetMouseY()); }
// Hands the position on as given, without the window offset and focus test that F_WindowMouseSet
// applies.
FUNCTION_BUILTIN(F_DisplayMouseSet) { Display_SetMousePosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
// The switch is kept in the run state, not in the display module.
FUNCTION_BUILTIN(F_DrawEnableDrawEvent) { RunState_SetAutomaticDrawing(Arg_GetBool(args, 0)); }

FUNCTION_BUILTIN(F_DisplayGetVertexBufferMethod) { Real(result, VertexBatch_GetMethod()); }

FUNCTION_BUILTIN(F_DisplaySetVertexBufferMethod)
{
    // Vertices already gathered are drawn with the old method before it can change. This happens
    // even when the new number is then refused.
    VertexBatch_Flush();
    const int method = Arg_GetInt32(args, 0);
    // Numbers outside 0 to 2 are ignored and the current method stays. The script is not told, as
    // the answer is 0 either way.
    if (method >= 0 && method <= 2) VertexBatch_SetMethod(method);
    Real(result, 0);
}

FUNCTION_BUILTIN(F_DisplayGetAlternateSync) { Real(result, Display_GetState().alternateSync ? 1 : 0); }

FUNCTION_BUILTIN(F_DisplaySetAlternateSync)
{
    Display_SetAlternateSync(Arg_GetBool(args, 0));
    // As in F_DisplayReset, the new setting is stored before the reset is asked for.
    Display_SetResetCountdown(1);
    Real(result, 0);
}

// Accepted for scripts that call it: the argument is not read and the answer is 0.
FUNCTION_BUILTIN(F_DisplaySetUiVisibility) { Real(result, 0); }
FUNCTION_BUILTIN(F_DisplaySetTimingMethod) { Display_SetTimingMethod(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_DisplayGetTimingMethod) { Real(result, Display_GetTimingMethod()); }
FUNCTION_BUILTIN(F_DisplaySetSleepMargin) { Timer_SetSleepMargin(Arg_GetInt32(args, 0)); }
// Read back as unsigned, so a margin of -1 would answer 4294967295.
FUNCTION_BUILTIN(F_DisplayGetSleepMargin) { Real(result, double(uint32_t(Timer_GetSleepMargin()))); }
FUNCTION_BUILTIN(F_DrawEnableSwfAa) { Draw_EnableVectorAntialias(Arg_GetBool(args, 0)); }
// The level is read as a real, so a fraction reaches the drawing module.
FUNCTION_BUILTIN(F_DrawSetSwfAaLevel) { Draw_SetVectorAntialiasLevel(Arg_GetReal(args, 0)); }
FUNCTION_BUILTIN(F_DrawGetSwfAaLevel) { Real(result, Draw_GetVectorAntialiasLevel()); }

// Window styles the system decides on this platform are accepted and ignored.
FUNCTION_BUILTIN(F_WindowIgnored) {}
// A constant, in step with window_set_visible being ignored: a script that hides the window still
// reads 1.
FUNCTION_BUILTIN(F_WindowGetVisible) { Real(result, 1); }
// Shared by the four style queries whose setters are ignored, so they read 0 whatever a script has
// set.
FUNCTION_BUILTIN(F_WindowGetZero) { Real(result, 0); }
FUNCTION_BUILTIN(F_WindowSetFullscreen) { Window_SetFullscreen(Arg_GetBool(args, 0)); }
FUNCTION_BUILTIN(F_WindowGetFullscreen) { Real(result, Window_GetFullscreen() ? 1 : 0); }

FUNCTION_BUILTIN(F_WindowSetCaption)
{
    // The reader object lives to the end of the handler, so its text stays valid during the call
    // below.
    CArgText caption(args, 0);
    Window_SetCaption(caption.Text());
}

// The caption is a temporary string that lasts until the end of this statement, long enough for
// the call to read its characters.
FUNCTION_BUILTIN(F_WindowGetCaption) { RValue_SetString(result, Window_GetCaption().c_str()); }
// Each of the four size limits is set by its own handler and passed on unchecked; nothing here
// compares a minimum with its maximum.
FUNCTION_BUILTIN(F_WindowSetMinWidth) { Window_SetMinWidth(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_WindowSetMaxWidth) { Window_SetMaxWidth(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_WindowSetMinHeight) { Window_SetMinHeight(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_WindowSetMaxHeight) { Window_SetMaxHeight(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_WindowSetCursor) { Window_SetCursor(Arg_GetInt32(args, 0)); }
FUNCTION_BUILTIN(F_WindowGetCursor) { Real(result, Window_GetCursor()); }
// The cast keeps the bit pattern, so a colour read as a negative integer becomes the matching
// unsigned value.
FUNCTION_BUILTIN(F_WindowSetColour) { Window_SetColour(uint32_t(Arg_GetInt32(args, 0))); }
FUNCTION_BUILTIN(F_WindowGetColour) { Real(result, Window_GetColour()); }
FUNCTION_BUILTIN(F_WindowSetPosition) { Window_SetPosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
FUNCTION_BUILTIN(F_WindowSetSize) { Window_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

// The four values go over in one call, in script order, so position and size need not be changed
// in two steps.
FUNCTION_BUILTIN(F_WindowSetRectangle)
{
    Window_SetRectangle(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

FUNCTION_BUILTIN(F_WindowCenter) { Window_Center(); }
FUNCTION_BUILTIN(F_WindowGetX) { Real(result, Window_GetX()); }
FUNCTION_BUILTIN(F_WindowGetY) { Real(result, Window_GetY()); }
FUNCTION_BUILTIN(F_WindowGetWidth) { Real(result, Window_GetWidth()); }
FUNCTION_BUILTIN(F_WindowGetHeight) { Real(result, Window_GetHeight()); }

// The pointer's raw window position.
FUNCTION_BUILTIN(F_WindowMouseGetX) { Real(result, IO_DeviceX(0)); }
// Device 0 is the one behind the window_mouse names; no view or room conversion is done here.
FUNCTION_BUILTIN(F_WindowMouseGetY) { Real(result, IO_DeviceY(0)); }

// Only a window with the focus may move the pointer.
FUNCTION_BUILTIN(F_WindowMouseSet)
{
    const int x = Arg_GetInt32(args, 0), y = Arg_GetInt32(args, 1);
    IHostVideo* window = Window_GetHandle();
    int left = 0, top = 0;
    // The null test has to come first, since the position is asked of that window. If the position
    // cannot be had, left and top mean nothing and the pointer stays where it is.
    if (!window || !Window_IsActive() || !window->GetPosition(left, top)) return;
    // Scripts give a position inside the window and the host wants one on the desktop: a window at
    // left 100 and an x of 20 move the pointer to 120.
    Host_SetGlobalMouse(left + x, top + y);
}

// The pointer in the room: through one view, or through the view under it.
FUNCTION_BUILTIN(F_WindowViewMouseGetX) { Real(result, Window_ViewMouseX(Arg_GetInt32(args, 0))); }
// The argument is the number of the view to go through, passed on without a range check here.
FUNCTION_BUILTIN(F_WindowViewMouseGetY) { Real(result, Window_ViewMouseY(Arg_GetInt32(args, 0))); }
// Takes no view number; it uses the same lookup as device_mouse_x, fixed to device 0.
FUNCTION_BUILTIN(F_WindowViewsMouseGetX) { Real(result, Window_GetDeviceMouseX(0)); }
FUNCTION_BUILTIN(F_WindowViewsMouseGetY) { Real(result, Window_GetDeviceMouseY(0)); }

// Answers one flat array in which each visible rectangle fills eight elements in a row, so a
// script steps through it by eight.
FUNCTION_BUILTIN(F_WindowGetVisibleRects)
{
    const std::vector<std::array<double, 8>> rows = Display_GetVisibleRects(
        Arg_GetReal(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3));
    // The old value is let go before the fields are overwritten, as whatever it held could not be
    // reached afterwards.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int i = int(rows.size() * 8) - 1; i >= 0; --i) {
        RValue item;
        // Index 23 is row 2, column 7, the last of three rows. With no rows the loop starts at -1
        // and the array stays empty.
        RValue_SetReal(&item, rows[size_t(i) / 8][size_t(i) % 8]);
        // The item is a plain real that owns nothing, so it needs no release, unlike the text
        // entries in F_DebugGetCallstack.
        ValueArray_SetElement(result, &item, i);
    }
}

} // namespace

// Ties script names to the handlers above, which are private to this file and reachable only
// through this table. The third value is the argument count, so a handler that starts reading
// another argument needs its entry changed too.
void Function_Display_Register()
{
    Builtin_Register("display_get_width", F_DisplayGetWidth, 0, 0);
    Builtin_Register("display_get_height", F_DisplayGetHeight, 0, 0);
    Builtin_Register("display_get_colordepth", F_DisplayGetColourDepth, 0, 0);
    Builtin_Register("display_get_frequency", F_DisplayGetFrequency, 0, 0);
    Builtin_Register("display_get_orientation", F_DisplayGetOrientation, 0, 0);
    Builtin_Register("display_set_size", F_DisplaySetSize, 2, 1);
    Builtin_Register("display_set_colordepth", F_DisplaySetColourDepth, 1, 1);
    Builtin_Register("display_set_frequency", F_DisplaySetFrequency, 1, 1);
    Builtin_Register("display_set_all", F_DisplaySetAll, 4, 1);
    Builtin_Register("display_test_all", F_DisplayTestAll, 4, 1);
    Builtin_Register("display_reset", F_DisplayReset, 2, 1);
    Builtin_Register("display_mouse_get_x", F_DisplayMouseGetX, 0, 0);
    Builtin_Register("display_mouse_get_y", F_DisplayMouseGetY, 0, 0);
    Builtin_Register("display_mouse_set", F_DisplayMouseSet, 2, 0);
    Builtin_Register("draw_enable_drawevent", F_DrawEnableDrawEvent, 1, 0);
    Builtin_Register("display_get_windows_vertex_buffer_method", F_DisplayGetVertexBufferMethod, 0, 0);
    Builtin_Register("display_set_windows_vertex_buffer_method", F_DisplaySetVertexBufferMethod, 1, 0);
    Builtin_Register("display_get_windows_alternate_sync", F_DisplayGetAlternateSync, 0, 0);
    Builtin_Register("display_set_windows_alternate_sync", F_DisplaySetAlternateSync, 1, 0);
    Builtin_Register("display_set_ui_visibility", F_DisplaySetUiVisibility, 1, 0);
    Builtin_Register("display_set_timing_method", F_DisplaySetTimingMethod, 1, 0);
    Builtin_Register("display_get_timing_method", F_DisplayGetTimingMethod, 0, 0);
    Builtin_Register("display_set_sleep_margin", F_DisplaySetSleepMargin, 1, 0);
    Builtin_Register("display_get_sleep_margin", F_DisplayGetSleepMargin, 0, 0);
    Builtin_Register("draw_enable_swf_aa", F_DrawEnableSwfAa, 1, 1);
    Builtin_Register("draw_set_swf_aa_level", F_DrawSetSwfAaLevel, 1, 1);
    Builtin_Register("draw_get_swf_aa_level", F_DrawGetSwfAaLevel, 0, 1);

    // Six names share the empty handler; their argument counts still differ, as window_default
    // takes none.
    Builtin_Register("window_set_visible", F_WindowIgnored, 1, 0);
    Builtin_Register("window_set_showborder", F_WindowIgnored, 1, 0);
    Builtin_Register("window_set_showicons", F_WindowIgnored, 1, 0);
    Builtin_Register("window_set_stayontop", F_WindowIgnored, 1, 0);
    Builtin_Register("window_set_sizeable", F_WindowIgnored, 1, 0);
    Builtin_Register("window_default", F_WindowIgnored, 0, 0);
    Builtin_Register("window_get_visible", F_WindowGetVisible, 0, 0);
    // These four answer 0 from one handler, while window_get_visible above needs its own to answer
    // 1.
    Builtin_Register("window_get_showborder", F_WindowGetZero, 0, 0);
    Builtin_Register("window_get_showicons", F_WindowGetZero, 0, 0);
    Builtin_Register("window_get_stayontop", F_WindowGetZero, 0, 0);
    Builtin_Register("window_get_sizeable", F_WindowGetZero, 0, 0);
    Builtin_Register("window_set_fullscreen", F_WindowSetFullscreen, 1, 0);
    Builtin_Register("window_get_fullscreen", F_WindowGetFullscreen, 0, 0);
    Builtin_Register("window_set_caption", F_WindowSetCaption, 1, 0);
    Builtin_Register("window_get_caption", F_WindowGetCaption, 0, 0);
    Builtin_Register("window_set_min_width", F_WindowSetMinWidth, 1, 0);
    Builtin_Register("window_set_max_width", F_WindowSetMaxWidth, 1, 0);
    Builtin_Register("window_set_min_height", F_WindowSetMinHeight, 1, 0);
    Builtin_Register("window_set_max_height", F_WindowSetMaxHeight, 1, 0);
    Builtin_Register("window_set_cursor", F_WindowSetCursor, 1, 0);
    Builtin_Register("window_get_cursor", F_WindowGetCursor, 0, 0);
    // Both spellings lead to the same handler, for setting and for reading, so a change to one of
    // them reaches scripts using either.
    Builtin_Register("window_set_color", F_WindowSetColour, 1, 0);
    Builtin_Register("window_set_colour", F_WindowSetColour, 1, 0);
    Builtin_Register("window_get_color", F_WindowGetColour, 0, 0);
    Builtin_Register("window_get_colour", F_WindowGetColour, 0, 0);
    Builtin_Register("window_set_position", F_WindowSetPosition, 2, 0);
    Builtin_Register("window_set_size", F_WindowSetSize, 2, 0);
    Builtin_Register("window_set_rectangle", F_WindowSetRectangle, 4, 0);
    Builtin_Register("window_center", F_WindowCenter, 0, 0);
    Builtin_Register("window_get_x", F_WindowGetX, 0, 0);
    Builtin_Register("window_get_y", F_WindowGetY, 0, 0);
    Builtin_Register("window_get_width", F_WindowGetWidth, 0, 0);
    Builtin_Register("window_get_height", F_WindowGetHeight, 0, 0);
    // Its four arguments are read as reals, unlike the whole numbers that the position and size
    // builtins take.
    Builtin_Register("window_get_visible_rects", F_WindowGetVisibleRects, 4, 0);
    Builtin_Register("window_mouse_get_x", F_WindowMouseGetX, 0, 0);
    Builtin_Register("window_mouse_get_y", F_WindowMouseGetY, 0, 0);
    Builtin_Register("window_mouse_set", F_WindowMouseSet, 2, 0);
    Builtin_Register("window_view_mouse_get_x", F_WindowViewMouseGetX, 1, 0);
    Builtin_Register("window_view_mouse_get_y", F_WindowViewMouseGetY, 1, 0);
    Builtin_Register("window_views_mouse_get_x", F_WindowViewsMouseGetX, 0, 0);
    Builtin_Register("window_views_mouse_get_y", F_WindowViewsMouseGetY, 0, 0);
    // Moving the pointer through a view is accepted and does nothing; only window_mouse_set and
    // display_mouse_set move it.
    Builtin_Register("window_view_mouse_set", F_WindowIgnored, 3, 0);
    Builtin_Register("window_views_mouse_set", F_WindowIgnored, 2, 0);
}

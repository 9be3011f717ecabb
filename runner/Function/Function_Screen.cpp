// Screen captures and screen pixels: screen_save, screen_save_part and
// draw_getpixel read the frame (or the surface set as the target).
#include <algorithm>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Display_State.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Window_ViewPorts.h"
#include "Room/View.h"

namespace {

FUNCTION_BUILTIN(F_ScreenSave)
{
    // The size is read at the time of the call, so the capture uses the current client area.
    const DisplayState& d = Display_GetState();
    Screen_SaveToPng(Arg_GetString(args, 0), 0, 0, d.clientWidth, d.clientHeight);
}

FUNCTION_BUILTIN(F_ScreenSavePart)
{
    const DisplayState& d = Display_GetState();
    // Held in 64 bits so that adding a negative corner to a size cannot overflow.
    int64_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    int64_t w = Arg_GetInt32(args, 3), h = Arg_GetInt32(args, 4);
    // A negative corner trims the rectangle instead of moving it: x = -10 with w = 100 becomes x =
    // 0 with w = 90.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min<int64_t>(w, d.clientWidth);
    h = std::min<int64_t>(h, d.clientHeight);
    // A rectangle with no area left ends here, before any capture.
    if (w <= 0 || h <= 0) return;
    Screen_SaveToPng(Arg_GetString(args, 0), int(x), int(y), int(w), int(h));
}

// Takes a room position and maps it through the current view to a port pixel before reading.
double PixelAt(const RValue* args)
{
    int px = 0, py = 0;
    View_RoomToPort(View_GetCurrent(), Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), px, py);
    return double(Screen_GetPixel(px, py));
}

FUNCTION_BUILTIN(F_DrawGetPixelExt) { RValue_SetReal(result, PixelAt(args)); }
// Keeps the low 24 bits: 0xFF102030 becomes 0x102030. The ext form returns the whole value.
FUNCTION_BUILTIN(F_DrawGetPixel) { RValue_SetReal(result, double(uint32_t(PixelAt(args)) & 0xFFFFFFu)); }

} // namespace

void Function_Screen_Register()
{
    Builtin_Register("screen_save", F_ScreenSave, 1, 0);
    Builtin_Register("screen_save_part", F_ScreenSavePart, 5, 0);
    Builtin_Register("draw_getpixel_ext", F_DrawGetPixelExt, 2, 0);
    Builtin_Register("draw_getpixel", F_DrawGetPixel, 2, 0);
}

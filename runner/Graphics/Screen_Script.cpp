/*
 * Hands script requests to save the screen to Screen_SaveToPng, with the client area as the limit.
 */
#include "Graphics/Screen_Script.h"

#include <algorithm>

#include "Graphics/Display_State.h"
#include "Graphics/ReadBack.h"

void Screen_Save(const char* name)
{
    const DisplayState& d = Display_GetState();
    Screen_SaveToPng(name, 0, 0, d.clientWidth, d.clientHeight);
}

void Screen_SavePart(const char* name, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const DisplayState& d = Display_GetState();
    int64_t x = left, y = top, w = width, h = height;
    // Left -10 with width 100 becomes x = 0 and width 90; the clamp inside the read would keep
    // 100.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min<int64_t>(w, d.clientWidth);
    h = std::min<int64_t>(h, d.clientHeight);
    if (w <= 0 || h <= 0) return;
    Screen_SaveToPng(name, int(x), int(y), int(w), int(h));
}

/*
 * Holds the one DisplayState the display code shares, read through a const reference and changed
 * through setters or the mutable one. The screen size queries pick from several sources, and
 * Display_CountdownStep turns a stored countdown into window resizing and then a device change,
 * one step per call.
 */
#include "Graphics/Display_State.h"
#include "Graphics/Display_Antialias.h"

#include "Graphics/Display.h"
#include "Graphics/Window.h"
#include "Graphics/Window_Frame.h"
#include "Platform/Timer.h"
#include "Host/Host_Video.h"

namespace {
DisplayState s_state;
} // namespace

const DisplayState& Display_GetState()
{
    return s_state;
}

DisplayState& Display_MutableState()
{
    return s_state;
}

void Display_ResetState()
{
    s_state = DisplayState{};
    Display_SetAntialiasFlags(0);
}

int Display_GetScreenWidth()
{
    int w = 0, h = 0;
    // A mode a script set wins over the desktop, and the virtual size is the last resort.
    if (s_state.modeWidth > 0) return s_state.modeWidth;
    IHostVideo* window = Window_GetHandle();
    if (window && window->HasWindow() && Host_GetDesktopSize(0, w, h)) return w;
    return s_state.virtualScreenWidth;
}

int Display_GetScreenHeight()
{
    int w = 0, h = 0;
    if (s_state.modeHeight > 0) return s_state.modeHeight;
    IHostVideo* window = Window_GetHandle();
    if (window && window->HasWindow() && Host_GetDesktopSize(0, w, h)) return h;
    return s_state.virtualScreenHeight;
}

void Display_SetVirtualScreen(int width, int height)
{
    // Both sides must be positive, or neither is changed.
    if (width > 0 && height > 0) {
        s_state.virtualScreenWidth = width;
        s_state.virtualScreenHeight = height;
    }
}

void Display_SetResetCountdown(int frames)
{
    s_state.resetCountdown = frames;
}

int Display_GetResetCountdown()
{
    return s_state.resetCountdown;
}

void Display_CountdownStep()
{
    Window_SettleSizeMove(Timer_GetMicroseconds());
    // A countdown of 3 applies the pending size on two steps and the change on the third; 0 or
    // less does nothing.
    if (s_state.resetCountdown > 1) {
        Window_ApplyPendingSize();
        --s_state.resetCountdown;
    } else if (s_state.resetCountdown == 1) {
        Display_ApplyChange();
        s_state.resetCountdown = 0;
    }
}

/*
 * Keeps the frame settings in s_frame and turns size and fullscreen requests into display state
 * plus a reset countdown, instead of resizing at once. Position and limits go straight to the host
 * window when there is one. Sizes the window reports are only recorded by Window_OnUserResize;
 * Window_SettleSizeMove later turns the last one into a request, so both need times from the same
 * clock.
 */
#include "Graphics/Window_Frame.h"

#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_State.h"
#include "Graphics/Window.h"
#include "Host/Host_Video.h"

namespace {
struct WindowFrame {
    uint32_t colour = 0xFF000000u;
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    // Where an off-screen window was last put (it has no real position).
    int x = 0, y = 0;
    // True again after Window_ResetFrameState, so the next reported size is dropped then too.
    bool ignoreNextSize = true;
    bool focused = true;
    // A resize in progress: the last size the window reported and when.
    bool inSizeMove = false;
    int moveWidth = 0, moveHeight = 0;
    int64_t lastMoveMicros = 0;
};
WindowFrame s_frame;

// The graphics side's window comes first; the main window handle serves while that is null.
IHostVideo* CurrentWindow()
{
    if (IHostVideo* w = Graphics_GetWindow()) return w;
    return Window_GetHandle();
}

void ApplyLimits()
{
    if (IHostVideo* w = CurrentWindow()) w->SetSizeLimits(s_frame.minWidth, s_frame.maxWidth, s_frame.minHeight, s_frame.maxHeight);
}
} // namespace

void Window_SetFullscreen(bool on)
{
    DisplayState& d = Display_MutableState();
    // A repeated request must stop here: a second "on" would overwrite the saved windowed size
    // with the back buffer's size in fullscreen.
    if (on == d.fullscreen) return;
    if (on) {
        d.savedWindowedWidth = d.backBufferWidth;
        d.savedWindowedHeight = d.backBufferHeight;
    }
    d.fullscreen = on;
    Display_SetResetCountdown(1);
}

bool Window_GetFullscreen()
{
    return Display_GetState().fullscreen;
}

void Window_SetSize(int width, int height)
{
    if (width < 1 || height < 1) return;
    DisplayState& d = Display_MutableState();
    d.pendingWidth = width;
    d.pendingHeight = height;
    const int countdown = Display_GetResetCountdown();
    // The pending size is stored in any case; only the countdown is conditional. One at 7 starts
    // over at 10, so a run of changes ends in one reset, while one at 1, as a fullscreen change
    // sets, is not pushed back.
    if ((width != d.clientWidth || height != d.clientHeight) && !d.fullscreen && countdown <= 10 && countdown != 1)
        Display_SetResetCountdown(10);
}

void Window_SetPosition(int x, int y)
{
    // Kept even when the host takes the position, because Window_GetX and Window_GetY fall back on
    // it when the host cannot report one.
    s_frame.x = x, s_frame.y = y;
    if (IHostVideo* w = CurrentWindow()) w->SetPosition(x, y);
}

void Window_SetRectangle(int x, int y, int width, int height)
{
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    Display_MutableState().resizedByUser = true;
}

int Window_GetX()
{
    int x = 0, y = 0;
    IHostVideo* w = CurrentWindow();
    return w && w->GetPosition(x, y) ? x : s_frame.x;
}

int Window_GetY()
{
    int x = 0, y = 0;
    IHostVideo* w = CurrentWindow();
    return w && w->GetPosition(x, y) ? y : s_frame.y;
}

void Window_Center()
{
    const std::vector<AdapterRecord>& adapters = Display_GetAdapters();
    const int dw = adapters.empty() ? Display_GetScreenWidth() : adapters[0].desktopWidth;
    const int dh = adapters.empty() ? Display_GetScreenHeight() : adapters[0].desktopHeight;
    // A 1920 by 1080 desktop and an 800 by 600 window give 560, 240. A window larger than the
    // desktop gets negative coordinates.
    Window_SetPosition((dw - Window_GetWidth()) / 2, (dh - Window_GetHeight()) / 2);
}

int Window_GetWidth()
{
    int w = 0, h = 0;
    Window_GetSize(w, h);
    return w;
}

int Window_GetHeight()
{
    int w = 0, h = 0;
    Window_GetSize(w, h);
    return h;
}

void Window_SetColour(uint32_t colour)
{
    // The alpha byte is forced on here and masked off by the getter: 0x00FF8040 is kept as
    // 0xFFFF8040 and read back as 0xFF8040.
    s_frame.colour = colour | 0xFF000000u;
}

uint32_t Window_GetColour()
{
    return s_frame.colour & 0xFFFFFFu;
}

void Window_SetMinWidth(int width)
{
    s_frame.minWidth = width;
    ApplyLimits();
}

void Window_SetMaxWidth(int width)
{
    s_frame.maxWidth = width;
    ApplyLimits();
}

void Window_SetMinHeight(int height)
{
    s_frame.minHeight = height;
    ApplyLimits();
}

void Window_SetMaxHeight(int height)
{
    s_frame.maxHeight = height;
    ApplyLimits();
}

void Window_GetLimits(int& minWidth, int& maxWidth, int& minHeight, int& maxHeight)
{
    minWidth = s_frame.minWidth, maxWidth = s_frame.maxWidth;
    minHeight = s_frame.minHeight, maxHeight = s_frame.maxHeight;
}

namespace {
// Whether a size the window reports asks for something new: the sizes the
// countdown itself gives the window do not.
bool AsksForNewSize(const DisplayState& d, int width, int height)
{
    // A size below 1 always counts as new. With 800 by 600 pending, a report of 800 by 600 asks
    // for nothing and 801 by 600 does; with a negative pending width the client size is compared
    // instead.
    const bool usable = width >= 1 && height >= 1;
    return !(usable && ((width == d.pendingWidth && height == d.pendingHeight) ||
                        (d.pendingWidth < 0 && width == d.clientWidth && height == d.clientHeight)));
}
} // namespace

void Window_OnUserResize(int width, int height, int64_t nowMicros)
{
    if (s_frame.ignoreNextSize) {
        s_frame.ignoreNextSize = false;
        return;
    }
    const DisplayState& d = Display_GetState();
    if (d.fullscreen) return;
    // Once a resize is running every size is taken, even one that asks for nothing, so dragging
    // the frame back to where it began replaces the sizes in between.
    if (!s_frame.inSizeMove && !AsksForNewSize(d, width, height)) return;
    // The system does not say when the user lets go of the frame: a resize
    // lasts while sizes keep coming, and only its last size is asked for.
    s_frame.inSizeMove = true;
    s_frame.moveWidth = width;
    s_frame.moveHeight = height;
    s_frame.lastMoveMicros = nowMicros;
}

void Window_SettleSizeMove(int64_t nowMicros)
{
    // A last size reported at 1000000 settles from 1250000 on.
    if (!s_frame.inSizeMove || nowMicros - s_frame.lastMoveMicros < kWindowSizeMoveSettleMicros) return;
    s_frame.inSizeMove = false;
    DisplayState& d = Display_MutableState();
    const int width = s_frame.moveWidth, height = s_frame.moveHeight;
    // Tested again because fullscreen or the pending size may have changed since the report. The
    // resize has already ended by now, so one dropped here is not tried again.
    if (d.fullscreen || !AsksForNewSize(d, width, height)) return;
    const bool usable = width >= 1 && height >= 1;
    d.resizedByUser = true;
    // A negative value means that no size is pending, which is what AsksForNewSize tests for.
    d.pendingWidth = usable ? width : -1;
    d.pendingHeight = usable ? height : -1;
    Display_SetResetCountdown(10);
}

bool Window_InSizeMove()
{
    return s_frame.inSizeMove;
}

void Window_SetFocus(bool focused)
{
    s_frame.focused = focused;
}

bool Window_IsActive()
{
    return s_frame.focused;
}

void Window_ResetFrameState()
{
    s_frame = WindowFrame{};
}

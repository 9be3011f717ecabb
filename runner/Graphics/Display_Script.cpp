/*
 * Carries script requests to the display state and the window. A mode change runs its setter and
 * then Display_ApplyChange in the same call, while antialias, vsync and alternate sync store their
 * value and set the reset countdown to 1, which Display_CountdownStep acts on later. The rest are
 * thin forwards to the window, the timer and the vertex batch.
 */
#include "Graphics/Display_Script.h"

#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_State.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/Window.h"
#include "Host/Host_Video.h"
#include "Platform/Timer.h"

namespace {

// A mode change is applied at once, taken or not.
bool Applied(bool taken)
{
    Display_ApplyChange();
    return taken;
}

} // namespace

bool Display_ChangeSize(int32_t width, int32_t height)
{
    return Applied(Display_SetSize(width, height));
}

bool Display_ChangeColourDepth(int32_t bitsPerPixel)
{
    return Applied(Display_SetColourDepth(bitsPerPixel));
}

bool Display_ChangeFrequency(int32_t frequency)
{
    return Applied(Display_SetFrequency(frequency));
}

bool Display_ChangeMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel)
{
    return Applied(Display_SetMode(width, height, frequency, bitsPerPixel));
}

void Display_RequestReset(int32_t antialias, bool vsync)
{
    // Only the low byte counts: 0x104 becomes 4.
    Display_SetAntialias(antialias & 0xFF);
    Display_SetVsync(vsync);
    Display_SetResetCountdown(1);
}

void Display_ChooseVertexBufferMethod(int32_t method)
{
    // The flush comes before the range check, so a refused method still draws the batch.
    VertexBatch_Flush();
    if (method >= 0 && method <= 2) VertexBatch_SetMethod(method);
}

bool Display_GetAlternateSync()
{
    return Display_GetState().alternateSync;
}

void Display_RequestAlternateSync(bool on)
{
    Display_SetAlternateSync(on);
    Display_SetResetCountdown(1);
}

uint32_t Display_GetSleepMarginMs()
{
    return uint32_t(Timer_GetSleepMargin());
}

int32_t Window_AlwaysVisible()
{
    return 1;
}

void Window_SetCaptionText(const char* caption)
{
    Window_SetCaption(caption);
}

std::string Window_CaptionText()
{
    return Window_GetCaption();
}

void Window_MoveMouse(int32_t x, int32_t y)
{
    IHostVideo* window = Window_GetHandle();
    int left = 0, top = 0;
    if (!window || !Window_IsActive() || !window->GetPosition(left, top)) return;
    // Window coordinates become screen ones: a window at (100, 50) and a point (10, 20) give (110,
    // 70).
    Host_SetGlobalMouse(left + x, top + y);
}

/*
 * Applies display changes to the window and the device. Setters only record wishes in the shared
 * DisplayState; Display_ResetDevice later reads them, settles size, fullscreen, sample count and
 * vsync with the host window, and writes back what came of it. Leaving fullscreen and applying a
 * change both run through that reset. A pending size of -1 means that none is asked for.
 */
#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Graphics/Display_State.h"
#include "Graphics/Display_Antialias.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/GpuState.h"
#include "Graphics/Surface.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Light.h"
#include "Graphics/View_Projection.h"
#include "Graphics_API/GpuDevice.h"
#include "Host/Host_Video.h"
#include "Option/Switches.h"

#include <algorithm>
#include <cctype>
#include <string>

// The frame-rate summary of the run, on the output console.
void Display_PrintFpsSummary()
{
    Graphics_ReportFps();
}

void Display_ApplyPendingReset()
{
    Display_LeaveFullscreen();
}

void Display_LeaveFullscreen()
{
    // The window is shown even if there is no fullscreen to leave.
    Window_ShowPending();
    DisplayState& d = Display_MutableState();
    if (!d.fullscreen) return;
    d.fullscreen = false;
    // A reset in the middle of a frame needs that frame ended before it and a new one begun after
    // it.
    const bool inScene = d.sceneDepth == 1;
    if (inScene) Screen_EndFrame(false);
    Display_ResetDevice();
    if (inScene) Screen_BeginFrame();
}

void Window_ApplyPendingSize()
{
    DisplayState& d = Display_MutableState();
    IHostVideo* window = Graphics_GetWindow();
    if (d.fullscreen || d.pendingWidth < 1 || d.pendingHeight < 1 || !window) return;
    window->SetSize(d.pendingWidth, d.pendingHeight);
    // The pending size is not cleared here, so the next Display_ResetDevice still sees it.
    Screen_SetRenderSize(d.pendingWidth, d.pendingHeight);
}

bool Display_ApplyChange()
{
    // Scripts test surface_exists after a display change: no surface lives
    // through one.
    SurfaceTable_FreeAll();
    // On failure the surfaces are already gone.
    if (!Display_ResetDevice()) return false;
    Screen_Clear(0, 1.0f, 0, 7);
    if (Archive_NewerFormat())
        CGpuState::InvalidateAll();
    else
        CGpuState::RestoreDeviceState(Display_GetState().interpolate);
    return true;
}

bool Display_ResetDevice()
{
    DisplayState& d = Display_MutableState();
    bool leaving = false;
    // A saved windowed size outside fullscreen means that fullscreen has just ended. It becomes
    // the pending size unless another was asked for, so the rest runs as an ordinary resize, and
    // is then marked as used.
    if (!d.fullscreen && d.savedWindowedWidth > 0) {
        if (d.pendingWidth < 0) {
            d.pendingWidth = d.savedWindowedWidth;
            d.pendingHeight = d.savedWindowedHeight;
        }
        d.savedWindowedWidth = d.savedWindowedHeight = -1;
        leaving = true;
    }
    IHostVideo* window = Graphics_GetWindow();
    if (!window) return false;
    // Only these sample counts exist, and only those the device offers;
    // anything else means none.
    if (d.antialias != 2 && d.antialias != 4 && d.antialias != 8 && d.antialias != 16) d.antialias = 0;
    // The flags hold one bit per sample count, equal to the count itself: with flags 6, level 4 is
    // kept and level 8 falls to 0.
    if (d.antialias != 0 && (Display_GetAntialiasFlags() & d.antialias) == 0) d.antialias = 0;
    window->SetVsync(d.vsync);

    const bool pending = d.pendingWidth > 0 && d.pendingHeight > 0;
    int w = pending ? d.pendingWidth : d.backBufferWidth;
    int h = pending ? d.pendingHeight : d.backBufferHeight;
    if (!d.fullscreen) {
        if (leaving) window->SetFullscreen(false);
        d.modeWidth = d.modeHeight = 0;
        if (!pending) {
            w = d.windowedWidth, h = d.windowedHeight;
            d.clientWidth = w, d.clientHeight = h;
        }
    } else {
        // Saved only if nothing is held yet, so that another reset in fullscreen keeps the size
        // from before it.
        if (d.savedWindowedWidth < 0) {
            d.savedWindowedWidth = d.windowedWidth;
            d.savedWindowedHeight = d.windowedHeight;
        }
        window->SetFullscreen(true);
        w = Display_GetScreenWidth(), h = Display_GetScreenHeight();
    }
    d.backBufferWidth = w, d.backBufferHeight = h;
    window->SetSize(w, h);
    // If the window refuses the sample count, the reset goes on without antialiasing instead of
    // failing.
    if (!window->SetSamples(d.antialias)) {
        d.antialias = 0;
        window->SetSamples(0);
    }
    int gotW = 0, gotH = 0;
    window->GetSize(gotW, gotH);
    // A window that did not take the size fails the reset. The pending size is still set at this
    // point, so a later reset tries it again.
    if (gotW != w || gotH != h) return false;

    if (pending) Screen_SetRenderSize(d.backBufferWidth, d.backBufferHeight);
    if (!d.fullscreen) {
        if (pending) d.windowedWidth = d.pendingWidth, d.windowedHeight = d.pendingHeight;
        d.clientWidth = d.backBufferWidth = d.windowedWidth;
        d.clientHeight = d.backBufferHeight = d.windowedHeight;
        // A window resized by the user stays where it is; others are centred. On a 1920 x 1080
        // screen an 800 x 600 window goes to (560, 240).
        if (!d.resizedByUser) {
            window->SetPosition((Display_GetScreenWidth() - d.windowedWidth) / 2,
                                (Display_GetScreenHeight() - d.windowedHeight) / 2);
            Screen_SetRenderSize(d.windowedWidth, d.windowedHeight);
        }
    } else if (pending) {
        // In fullscreen the back buffer has the screen's size, so the size asked for is kept as
        // the windowed one.
        d.windowedWidth = d.pendingWidth, d.windowedHeight = d.pendingHeight;
    }
    d.resizedByUser = false;
    Screen_Clear(0, 1.0f, 0, 7);
    // The request is used up. Device state and lights are then sent again for the reset device.
    d.pendingWidth = d.pendingHeight = -1;
    CGpuState::RestoreDeviceState(d.interpolate);
    Light_SendAll();
    return true;
}

void Display_SetAntialias(int level)
{
    // Other levels become 0 here; whether the device offers the level is checked at the reset.
    Display_MutableState().antialias = (level == 2 || level == 4 || level == 8 || level == 16) ? level : 0;
}

void Display_SetVsync(bool on)
{
    Display_MutableState().vsync = on;
}

void Display_SetAlternateSync(bool on)
{
    Display_MutableState().alternateSync = on;
}



void Display_DetectManualClear()
{
    DisplayState& d = Display_MutableState();
    d.manualClear = Switches_Get().intel;
    // The switch alone turns manual clears on, while vanillaGfx skips the look at the adapter's
    // name.
    if (Switches_Get().vanillaGfx || d.manualClear) {
        if (d.manualClear) Console_Quiet()->Output("Switching to manual clears\n");
        return;
    }
    std::string description = Display_GetAdapterDescription().substr(0, 511);
    // Lower case makes the search ignore case. The cast is needed because tolower is undefined for
    // negative char values.
    for (char& c : description) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (description.find("intel") != std::string::npos) {
        d.manualClear = true;
        Console_Quiet()->Output("Switching to manual clears\n");
    }
}

int Display_GetFogSupport()
{
    // Fog is worked out per pixel by the device's default program.
    return GpuDevice_Get()->Caps().fog ? 1 : 0;
}

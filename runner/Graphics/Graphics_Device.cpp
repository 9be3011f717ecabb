#include "Graphics/Graphics_Device.h"

#include "Graphics/Model3D.h"

#include "Debug/Console.h"
#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_AlternateSync.h"
#include "Graphics/Display_State.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/TimingBar.h"
#include "Platform/Timer.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Model3D.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/Shader.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/Window_MessageBox.h"
#include "Graphics/View_Projection.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/LazyGpuDevice.h"
#include "Graphics/Display_Antialias.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"

namespace {

// The window the device draws into, the device and what makes a device in
// place of the window's own.
struct GraphicsDeviceState {
    IHostVideo* window = nullptr;
    // Owned, but not by a static destructor: a run that ends through exit()
    // may already have lost the window's GL context by then, and the
    // device's objects die with the process anyway.
    CLazyGpuDevice* device = nullptr;
    std::function<std::unique_ptr<IGpuDevice>()> maker;
};

GraphicsDeviceState s_graphics;

// What is learnt of the device once it exists: the adapter's description
// (the renderer's name, which also decides the manual clears) and the
// sample counts it offers.
void DeviceStarted(IHostVideo* window, bool describe)
{
    DisplayState& d = Display_MutableState();
    if (describe) {
        Display_SetAdapterDescription(window->Renderer());
        if (!d.manualClear) Display_DetectManualClear();
        VertexBatch_SetIntelWorkaround(d.manualClear);
    }
    Display_SetAntialiasFlags(Display_AntialiasFlagsFor(window->MaxSamples()));
}

[[noreturn]] void DeviceFailed()
{
    Runner_ShowMessage("Failed to create the graphics device. Please check that your drivers are up-to-date.");
    Host_Exit(-1);
}

bool CreateDevice(IHostVideo* window, int width, int height, uint32_t flags)
{
    DisplayState& d = Display_MutableState();
    d.vsync = (flags & GraphicsInit_Vsync) != 0;
    d.interpolate = (flags & GraphicsInit_Interpolate) != 0;
    d.keepAspect = (flags & GraphicsInit_KeepAspect) != 0;

    s_graphics.window = window;
    // A window's context exists already; an off-screen one is made (and the
    // GL driver loaded) only when something first needs the device.
    const bool deferred = !window->HasContext();
    Console_Quiet()->Output("Enumerate Adapters\n");
    Display_EnumerateAdapters();
    const int depth = Display_GetColourDepth();
    if (depth != 16 && depth != 32) {
        s_graphics.window = nullptr;
        Runner_ShowMessage("This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change "
                           "this in your display properties and run again.");
        return false;
    }
    Display_DetectManualClear();
    if ((flags & GraphicsInit_Fullscreen) && !Display_GetAdapters().empty()) {
        width = Display_GetAdapters()[0].desktopWidth;
        height = Display_GetAdapters()[0].desktopHeight;
    }
    Console_Quiet()->Output("Selected Resolution: %dx%d\n", width, height);
    Console_Quiet()->Output("Prepare to create device\n");
    d.fullscreen = (flags & GraphicsInit_Fullscreen) != 0;
    d.antialias = 0;

    // The back buffer is the window's frame at the chosen size.
    int w = 0, h = 0;
    window->GetSize(w, h);
    if (w != width || h != height) window->SetSize(width, height);
    window->SetVsync(d.vsync);
    if (s_graphics.maker) {
        // Another device than the window's: nothing of the window's GL is
        // asked for.
        s_graphics.device = new CLazyGpuDevice(s_graphics.maker);
    } else {
        s_graphics.device = new CLazyGpuDevice([window] { return GpuDevice_CreateGl(window); },
                                      [window, deferred](IGpuDevice&) { DeviceStarted(window, deferred); },
                                      deferred ? DeviceFailed : std::function<void()>());
    }
    if (!deferred && !s_graphics.device->Start()) {
        delete s_graphics.device;
        s_graphics.device = nullptr;
        s_graphics.window = nullptr;
        return false;
    }
    VertexBatch_FreeAll();
    TextureList_FreeAll();
    GpuDevice_Set(s_graphics.device);

    Console_Quiet()->Output("Creating screen render target\n");
    d.backBufferWidth = width;
    d.backBufferHeight = height;
    d.clientWidth = width;
    d.clientHeight = height;
    d.windowedWidth = width;
    d.windowedHeight = height;
    Console_Quiet()->Output("Get Device Caps\n");
    d.pendingWidth = d.pendingHeight = -1;
    Console_Quiet()->Output("Graphics initialisation end...\n");
    return true;
}
} // namespace

bool GR_D3D_Init(IHostVideo* window, int width, int height, uint32_t flags)
{
    if (!window || !window->IsOpen()) return false;
    DisplayState& d = Display_MutableState();
    int cw = 0, ch = 0;
    window->GetSize(cw, ch);
    d.clientWidth = cw;
    d.clientHeight = ch;
    d.renderWidth = width < cw ? width : cw;
    d.renderHeight = height < ch ? height : ch;
    if (!CreateDevice(window, d.renderWidth, d.renderHeight, flags)) return false;

    VertexBatch_ChooseMethod();
    VertexBatch_SetIntelWorkaround(d.manualClear);
    float identity[16];
    Mat4_Identity(identity);
    Transform_SetMatrix(Transform_World, identity);
    CGpuState::Reset();
    CGpuState::RestoreDeviceState(d.interpolate);
    Screen_Clear(0, 1.0f, 0, 7);
    VertexBatch_Flush();
    Screen_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    View_SetProjection(0, 0, float(d.backBufferWidth), float(d.backBufferHeight), 0);
    d.sceneDepth = 0;
    DebugOverlay_Init();
    return true;
}

bool Screen_BeginFrame()
{
    if (!s_graphics.device) return false;
    DisplayState& d = Display_MutableState();
    if (d.sceneDepth != 0) return true;
    s_graphics.device->BeginFrame();
    if (s_graphics.window) s_graphics.window->GetSize(d.clientWidth, d.clientHeight);
    d.sceneDepth = 1;
    DebugOverlay_BeginFrame();
    return true;
}

bool Screen_EndFrame(bool present)
{
    if (!s_graphics.device) return false;
    DisplayState& d = Display_MutableState();
    if (d.sceneDepth == 1) {
        // The overlay lies over the finished frame; frames that are not
        // shown (device resets) leave its markers and statistics alone.
        if (present) DebugOverlay_EndFrame();
        VertexBatch_Flush();
        d.sceneDepth = 0;
        VertexBatch_EndFrame();
        s_graphics.device->EndFrame();
    }
    const int64_t before = Timer_GetMicroseconds();
    Display_AlternateSyncWait();
    if (present) Display_Present();
    if (present) DebugOverlay_SetPresentTime(Timer_GetMicroseconds() - before);
    return true;
}

bool Display_Present()
{
    if (!s_graphics.device) return false;
    Window_ShowPending();
    return s_graphics.device->Present();
}

void Window_ShowPending()
{
    DisplayState& d = Display_MutableState();
    if (!d.windowShownPending) return;
    d.windowShownPending = false;
    if (s_graphics.window) s_graphics.window->ShowWindow(true);
}

void Draw_Clear(uint32_t colour)
{
    VertexBatch_Flush();
    Screen_Clear(colour, 1.0f, 0, 7);
}

void Graphics_Shutdown()
{
    VertexBatch_FreeAll();
    // Models hold static buffers of the device about to go.
    Model3D_FreeAll();
    VertexBuffer_ReleaseAllNative();
    Shader_ReleaseAllNative();
    DebugOverlay_ForgetTexture();
    if (s_graphics.device) {
        SurfaceTable_FreeAll();
        TextureList_FreeAll();
        GpuDevice_Set(nullptr);
        delete s_graphics.device;
        s_graphics.device = nullptr;
    }
    s_graphics.window = nullptr;
    Display_MutableState().sceneDepth = 0;
    Display_MutableState().savedWindowedWidth = Display_MutableState().savedWindowedHeight = -1;
}

void Graphics_SetDeviceMaker(std::function<std::unique_ptr<IGpuDevice>()> maker)
{
    s_graphics.maker = std::move(maker);
}

void Graphics_StartDevice()
{
    if (s_graphics.device) s_graphics.device->Start();
}

bool Graphics_HasDevice()
{
    return s_graphics.device != nullptr;
}

IHostVideo* Graphics_GetWindow()
{
    return s_graphics.window;
}

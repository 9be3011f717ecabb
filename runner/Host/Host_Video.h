// The host's video surface: a window with an OpenGL 3.3 core context, or,
// with no display or when asked for, an off-screen EGL context on Mesa.
// Everything above the host sees only this interface.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HostVideoConfig {
    int width = 800;
    int height = 480;
    bool headless = false;     // never open a window, render off-screen
    std::string caption;
};

class IHostVideo {
public:
    virtual ~IHostVideo() = default;
    // Creates the window (or off-screen target) and its GL context.
    virtual bool Open(const HostVideoConfig& config) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool HasWindow() const = 0;
    virtual void GetSize(int& width, int& height) const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void Focus() = 0;
    // Clears the whole frame to an 0xAARRGGBB colour.
    virtual void Clear(uint32_t argb) = 0;
    // Shows the finished frame (swaps buffers; off-screen: finishes it).
    virtual void Present() = 0;
    // Reads a rectangle of the current frame as 0xAARRGGBB pixels, top row first.
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) = 0;

    // Access for the graphics code. MakeCurrent binds the device's GL context
    // to the calling thread (false when the device has none); GL calls then
    // go through Host/Host_Gl.h. DefaultFramebuffer is the GL framebuffer that
    // stands for the frame: 0 for a window, the off-screen target otherwise.
    virtual bool MakeCurrent() { return false; }
    virtual uint32_t DefaultFramebuffer() const { return 0; }
    // The framebuffer the frame is read from: the frame itself, or for a
    // multisampled frame its resolved copy, brought up to date by the call.
    virtual uint32_t ReadFramebuffer() { return DefaultFramebuffer(); }
    // False while the GL context is still to be made (the first MakeCurrent
    // makes it).
    virtual bool HasContext() const { return true; }
    // Samples a pixel of the frame: 0 (none), or 2 up to MaxSamples. A
    // refused count keeps the frame as it was.
    virtual bool SetSamples(int samples) { return samples == 0; }
    virtual int Samples() const { return 0; }
    virtual int MaxSamples() { return 0; }

    // Window placement and presentation; an off-screen device ignores them.
    virtual void SetVsync(bool) {}
    // Desktop fullscreen (the desktop mode is never changed).
    virtual void SetFullscreen(bool) {}
    // Takes the display mode of that size (and refresh rate, when above 0)
    // from the display's list for full screen, and goes full screen in it;
    // false, with nothing changed, when the display has no such mode or
    // refuses it. A later SetFullscreen(false) gives the desktop mode back.
    virtual bool SetFullscreenMode(int, int, int) { return false; }
    // Moves the client area's top-left corner to a screen position.
    virtual void SetPosition(int, int) {}
    // The pointer shape over the window (HostCursor); none hides it.
    virtual void SetCursor(int) {}
    // Client-size limits while the user resizes (0: none).
    virtual void SetSizeLimits(int, int, int, int) {}
    // The client area's top-left corner on the screen; false without a window.
    virtual bool GetPosition(int&, int&) const { return false; }
    // Copies the frame onto the window as a present would and reads the
    // window's pixels back (top row first) without showing them; false
    // without a window.
    virtual bool ReadWindowPixels(int, int, int, int, std::vector<uint32_t>&) { return false; }
    // The GL renderer string; empty without a context.
    virtual std::string Renderer() { return {}; }
};

enum HostCursor : int {
    HostCursor_Arrow, HostCursor_None, HostCursor_Cross, HostCursor_Beam, HostCursor_SizeNESW, HostCursor_SizeNS,
    HostCursor_SizeNWSE, HostCursor_SizeWE, HostCursor_UpArrow, HostCursor_Wait, HostCursor_Hand, HostCursor_No,
    HostCursor_AppStarting, HostCursor_Help, HostCursor_SizeAll, HostCursor_Count
};

struct HostDisplayMode {
    int width = 0, height = 0;
    int bitsPerPixel = 0;   // bytes per pixel x 8
    int refreshRate = 0;    // 0 unknown
};

struct HostDisplay {
    std::string name;
    int x = 0, y = 0;
    // The area windows may use (the desktop less panels); width 0 unknown.
    int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
    HostDisplayMode desktop;
    std::vector<HostDisplayMode> modes;
};

// Every display with its desktop mode and mode list, while the window's
// video layer is up; empty otherwise.
std::vector<HostDisplay> Host_ListDisplays();

// The real device: a window when a display is reachable and not headless,
// else the off-screen EGL context. Null when neither can be made. The GL
// context exists (and is current) on return; Open sizes the frame and, for
// a window, shows it.
// With deferContext the off-screen device makes its context (loading the GL
// driver) only when something first makes it current.
std::unique_ptr<IHostVideo> Host_CreateVideo(bool headless, bool deferContext = false);
// The two back ends on their own: null when their context cannot be made
// (a deferred context is made, and may fail, later).
std::unique_ptr<IHostVideo> Host_CreateSdlVideo();
std::unique_ptr<IHostVideo> Host_CreateEglVideo(bool deferContext = false);
// A device that draws nothing and remembers the last clear colour.
std::unique_ptr<IHostVideo> Host_CreateNullVideo();
// The desktop mode of a display while the window's video layer is up:
// its size; false when unreadable.
bool Host_GetDesktopSize(int display, int& width, int& height);
// The system pointer in screen coordinates while the window's video layer
// is up; false (and nothing moved) otherwise.
bool Host_GetGlobalMouse(int& x, int& y);
bool Host_SetGlobalMouse(int x, int y);
// True when a display server can be reached (DISPLAY or WAYLAND_DISPLAY).
bool Host_HasDisplay();

// Windowed video: an SDL2 window with an OpenGL 3.3 core context.
#include "Host/Host_Gl.h"
#include "Host/Host_GlFrame.h"
#include "Host/Host_Library.h"
#include "Host/Host_Video.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// When the X server goes away, the window system library ends the process
// from inside whatever call found out. Tearing the window down then would
// wait forever for an answer on the dead connection, spinning, so the game
// never ended. The handler below says why the game ends and marks the
// display lost; teardown then leaves the window and its context alone.
//
// A message box is shown by a child that SDL forks, which inherits the
// handler. When the display goes while the box is open, that child is not
// the game: it leaves at once and says nothing (nor runs the game's exit
// handlers). The game learns that the box failed and says it ends itself,
// when its own connection finds the display gone.
std::atomic<bool> s_displayLost{false};
std::atomic<pid_t> s_gameProcess{0};

int OnDisplayLost(void*)
{
    if (getpid() != s_gameProcess) _exit(1);
    s_displayLost = true;
    std::fprintf(stderr, "The connection to the display was lost; the game ends.\n");
    std::exit(1);
}

void WatchForLostDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has the library loaded already; it stays loaded for the process.
    static HostLibrary* x11 = Host_LibraryOpen("libX11.so.6");
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    s_gameProcess = getpid();
    if (auto set = reinterpret_cast<SetHandler>(x11 ? Host_LibrarySymbol(x11, "XSetIOErrorHandler") : nullptr))
        set(OnDisplayLost);
}

class CSdlVideo final : public IHostVideo {
public:
    ~CSdlVideo() override
    {
        if (s_displayLost) return;
        if (m_context) {
            if (MakeCurrent()) m_frame.Drop();
            if (SDL_GL_GetCurrentContext() == m_context) SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_context);
        }
        for (SDL_Cursor* cursor : m_cursors)
            if (cursor) SDL_FreeCursor(cursor);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_videoUp) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // The last user of SDL lets it free its globals (its D-Bus link too).
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        }
    }

    // A hidden window and its context are made at once so that a failure
    // shows before the caller commits to them; Open makes the real window.
    bool CreateContext()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL: no video (%s)\n", SDL_GetError());
            return false;
        }
        m_videoUp = true;
        WatchForLostDisplay();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 64, 64,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window) {
            std::fprintf(stderr, "SDL: cannot make a window (%s)\n", SDL_GetError());
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            std::fprintf(stderr, "SDL: cannot make a GL 3.3 core context (%s)\n",
                         SDL_GetError());
            return false;
        }
        if (!Host_GlLoad() || !MakeCurrent()) return false;
        if (Host_GlVersion() < 33) {
            std::fprintf(stderr, "SDL: GL %d.%d is older than 3.3\n", Host_GlVersion() / 10,
                         Host_GlVersion() % 10);
            return false;
        }
        return true;
    }

    bool Open(const HostVideoConfig& config) override
    {
        if (!m_window || config.width <= 0 || config.height <= 0) return false;
        // A window made at its final size: resizing the first one would leave
        // GL's back buffer at the old size until the driver next looks.
        SDL_Window* window = SDL_CreateWindow(
            config.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
            config.height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            std::fprintf(stderr, "SDL: cannot make a window (%s)\n", SDL_GetError());
            return false;
        }
        if (SDL_GL_MakeCurrent(window, m_context) != 0) {
            std::fprintf(stderr, "SDL: cannot draw in the window (%s)\n", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_GL_MakeCurrent(m_window, m_context);
            return false;
        }
        SDL_DestroyWindow(m_window);
        m_window = window;
        m_windowHoldsFrame = Host_GlWindowHoldsFrame();
        // The frame keeps its size whatever the window does: while the
        // window's back buffer has the frame's size and one sample a pixel,
        // the frame is drawn straight into it; otherwise into a framebuffer
        // of its own, copied to the window at present.
        if (!HostGlFrameTarget::Fits(config.width, config.height, "SDL")) return false;
        m_width = config.width;
        m_height = config.height;
        m_samples = 0;
        m_open = true;
        if (!ChooseTarget()) {
            m_open = false;
            return false;
        }
        return true;
    }

    void Close() override
    {
        if (m_window) SDL_HideWindow(m_window);
        m_open = false;
    }

    bool IsOpen() const override { return m_open; }
    bool HasWindow() const override { return m_window != nullptr; }

    void GetSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }

    void SetSize(int width, int height) override
    {
        if (!m_window || width <= 0 || height <= 0) return;
        if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
            SDL_SetWindowSize(m_window, width, height);
        if (width == m_width && height == m_height) return;
        // A refused size keeps the old frame.
        if (!MakeCurrent() || !HostGlFrameTarget::Fits(width, height, "SDL", m_samples)) {
            ChooseTarget();
            return;
        }
        const int oldWidth = m_width, oldHeight = m_height;
        m_width = width;
        m_height = height;
        if (!ChooseTarget()) {
            m_width = oldWidth;
            m_height = oldHeight;
            ChooseTarget();
        }
    }

    void SetCaption(const std::string& caption) override
    {
        if (m_window) SDL_SetWindowTitle(m_window, caption.c_str());
    }

    void ShowWindow(bool show) override
    {
        if (!m_window) return;
        if (show)
            SDL_ShowWindow(m_window);
        else
            SDL_HideWindow(m_window);
    }

    void Focus() override
    {
        if (m_window) SDL_RaiseWindow(m_window);
    }

    void Clear(uint32_t argb) override
    {
        if (m_open && MakeCurrent()) Host_GlClearFrame(DefaultFramebuffer(), argb);
    }

    void Present() override
    {
        if (!m_open || !MakeCurrent()) return;
        if (!m_direct) BlitToWindow();
        SDL_GL_SwapWindow(m_window);
        // The window may have changed size under the frame; the next frame
        // goes where it fits.
        ChooseTarget();
    }

    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        if (!m_open || !MakeCurrent()) return false;
        return Host_GlReadFrame(ReadTarget(), m_width, m_height, x, y, width, height, out);
    }

    bool SetSamples(int samples) override
    {
        if (!m_open || samples == m_samples) return m_open;
        if (!MakeCurrent() || !HostGlFrameTarget::Fits(m_width, m_height, "SDL", samples)) return false;
        const int old = m_samples;
        m_samples = samples;
        if (ChooseTarget()) return true;
        m_samples = old;
        ChooseTarget();
        return false;
    }

    int Samples() const override { return m_samples; }
    int MaxSamples() override { return MakeCurrent() ? Host_GlMaxSamples() : 0; }
    uint32_t ReadFramebuffer() override { return MakeCurrent() ? ReadTarget() : 0; }

    bool ReadWindowPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        if (!m_open || !MakeCurrent()) return false;
        // The drawable may differ from the frame (a window manager may have
        // its say), so the read is bounded by what GL really has.
        const auto [drawW, drawH] = m_direct ? DrawableSize() : BlitToWindow();
        return Host_GlReadFrame(0, drawW, drawH, x, y, width, height, out);
    }

    uint32_t DefaultFramebuffer() const override { return m_direct ? 0 : m_frame.framebuffer; }

    bool MakeCurrent() override
    {
        if (!m_context) return false;
        if (SDL_GL_GetCurrentContext() == m_context) return true;
        return SDL_GL_MakeCurrent(m_window, m_context) == 0;
    }

    std::string Renderer() override { return MakeCurrent() ? Host_GlRenderer() : std::string(); }

    void SetVsync(bool on) override
    {
        if (MakeCurrent()) SDL_GL_SetSwapInterval(on ? 1 : 0);
    }

    void SetFullscreen(bool on) override
    {
        if (!m_window) return;
        if (!on) m_modeSet = false;
        SDL_SetWindowFullscreen(m_window, on ? (m_modeSet ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) : 0);
    }

    bool SetFullscreenMode(int width, int height, int refreshRate) override
    {
        if (!m_window) return false;
        const int display = SDL_GetWindowDisplayIndex(m_window);
        if (display < 0) return false;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0) break;
            if (mode.w != width || mode.h != height) continue;
            if (refreshRate > 0 && mode.refresh_rate != refreshRate) continue;
            if (SDL_SetWindowDisplayMode(m_window, &mode) != 0) return false;
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) != 0) return false;
            m_modeSet = true;
            return true;
        }
        return false;
    }

    void SetPosition(int x, int y) override
    {
        if (m_window) SDL_SetWindowPosition(m_window, x, y);
    }

    void SetCursor(int shape) override
    {
        if (shape == HostCursor_None) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        // Shapes the system has no cursor for show the arrow.
        static const SDL_SystemCursor kShapes[HostCursor_Count] = {
            SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_CROSSHAIR,
            SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_SIZENS,
            SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,    SDL_SYSTEM_CURSOR_ARROW,
            SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_HAND,      SDL_SYSTEM_CURSOR_NO,
            SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZEALL};
        if (shape < 0 || shape >= HostCursor_Count) return;
        SDL_Cursor*& cursor = m_cursors[shape];
        if (!cursor) cursor = SDL_CreateSystemCursor(kShapes[shape]);
        if (cursor) SDL_SetCursor(cursor);
        SDL_ShowCursor(SDL_ENABLE);
    }

    void SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) override
    {
        if (!m_window) return;
        SDL_SetWindowMinimumSize(m_window, minWidth > 0 ? minWidth : 1, minHeight > 0 ? minHeight : 1);
        // SDL reads 0 as no maximum only when both sides say so; a huge
        // side stands for "no limit" on its own.
        SDL_SetWindowMaximumSize(m_window, maxWidth > 0 ? maxWidth : 16384, maxHeight > 0 ? maxHeight : 16384);
    }

    bool GetPosition(int& x, int& y) const override
    {
        if (!m_window) return false;
        SDL_GetWindowPosition(m_window, &x, &y);
        return true;
    }

private:
    std::pair<int, int> DrawableSize() const
    {
        int drawW = 0, drawH = 0;
        SDL_GL_GetDrawableSize(m_window, &drawW, &drawH);
        return {drawW, drawH};
    }

    std::pair<int, int> BlitToWindow()
    {
        const auto [drawW, drawH] = DrawableSize();
        Host_GlBlitToWindow(m_frame, drawW, drawH);
        return {drawW, drawH};
    }

    // The window's back buffer is the frame when it can hold it as it is:
    // same size, one sample a pixel. Drawing there saves a full copy of the
    // frame at every present, and the frame's own framebuffer (colour and
    // depth-stencil, 16 MiB at 1920 x 1080) is made only while the window
    // cannot hold the frame. The device rebinds the frame at each frame's
    // start, so a change lands between frames. False when the frame's own
    // framebuffer is needed and cannot be made.
    bool ChooseTarget()
    {
        const auto [drawW, drawH] = DrawableSize();
        m_direct = m_open && m_windowHoldsFrame && m_samples == 0 && drawW == m_width && drawH == m_height;
        if (m_direct) {
            if (m_frame.framebuffer != 0) m_frame.Drop();
            return true;
        }
        if (m_frame.framebuffer != 0 && m_frame.width == m_width && m_frame.height == m_height &&
            m_frame.samples == m_samples)
            return true;
        return m_frame.Make(m_width, m_height, "SDL", m_samples);
    }

    uint32_t ReadTarget() const { return m_direct ? 0 : m_frame.Resolved(); }

    HostGlFrameTarget m_frame;
    SDL_Cursor* m_cursors[HostCursor_Count] = {};
    SDL_Window* m_window = nullptr;
    bool m_modeSet = false; // full screen in a mode of the list, not the desktop
    SDL_GLContext m_context = nullptr;
    bool m_videoUp = false;
    int m_width = 0, m_height = 0;
    int m_samples = 0;  // the frame's samples a pixel, made or not
    bool m_open = false;
    bool m_direct = false;
    bool m_windowHoldsFrame = false;
};

} // namespace

std::unique_ptr<IHostVideo> Host_CreateSdlVideo()
{
    auto video = std::make_unique<CSdlVideo>();
    if (!video->CreateContext()) return nullptr;
    return video;
}

bool Host_GetDesktopSize(int display, int& width, int& height)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

std::vector<HostDisplay> Host_ListDisplays()
{
    std::vector<HostDisplay> displays;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        HostDisplay d;
        if (const char* name = SDL_GetDisplayName(i)) d.name = name;
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) d.x = bounds.x, d.y = bounds.y;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0)
            d.workX = bounds.x, d.workY = bounds.y, d.workWidth = bounds.w, d.workHeight = bounds.h;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(i, &mode) == 0)
            d.desktop = {mode.w, mode.h, int(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate};
        const int modes = SDL_GetNumDisplayModes(i);
        for (int m = 0; m < modes; ++m) {
            if (SDL_GetDisplayMode(i, m, &mode) != 0) break;
            d.modes.push_back({mode.w, mode.h, int(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate});
        }
        displays.push_back(std::move(d));
    }
    return displays;
}

bool Host_GetGlobalMouse(int& x, int& y)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

bool Host_SetGlobalMouse(int x, int y)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_WarpMouseGlobal(x, y) == 0;
}

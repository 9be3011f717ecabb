#include "Graphics/Window.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Graphics/Display_State.h"
#include "Graphics/Window_Frame.h"

#include "Host/Host_Video.h"
#include "Option/Runner_State.h"

namespace {

// The game window, its caption (kept for a window made later) and whether
// the window has been destroyed.
struct WindowState {
    std::unique_ptr<IHostVideo> video;
    std::string caption;
    bool destroyed = false;
};

WindowState s_windowState;

} // namespace

void Window_FitToScreen(int& width, int& height, int screenWidth, int availableHeight, bool keepAspect)
{
    // A side scaled down with the other never drops to nothing.
    if (screenWidth > 0 && width > screenWidth) {
        if (keepAspect) height = std::max(int(double(screenWidth) / double(width) * double(height)), 1);
        width = screenWidth;
    }
    if (availableHeight > 0 && height > availableHeight) {
        if (keepAspect) width = std::max(int(double(availableHeight) / double(height) * double(width)), 1);
        height = availableHeight;
    }
}

IHostVideo* Window_Create(int width, int height, uint32_t infoFlags)
{
    s_windowState.video = Host_CreateVideo(Runner_IsHeadless(), /*deferContext=*/true);
    if (!s_windowState.video) return nullptr;
    // The screen is known once the host's video is up (the virtual one
    // without a window). A window may use the screen less the desktop's
    // panels; an off-screen one, or a borderless one, all of it.
    const int screenWidth = Display_GetScreenWidth(), screenHeight = Display_GetScreenHeight();
    int availableHeight = screenHeight;
    if (s_windowState.video->HasWindow() && (infoFlags & 0x4000) == 0) {
        const std::vector<HostDisplay> displays = Host_ListDisplays();
        if (!displays.empty() && displays[0].workHeight > 0 && displays[0].workHeight < availableHeight)
            availableHeight = displays[0].workHeight;
    }
    Window_FitToScreen(width, height, screenWidth, availableHeight, (infoFlags & 16) != 0);
    HostVideoConfig config;
    config.width = width;
    config.height = height;
    config.headless = Runner_IsHeadless();
    config.caption = s_windowState.caption;
    if (!s_windowState.video->Open(config)) {
        s_windowState.video.reset();
        return nullptr;
    }
    // Centred on the screen; shown at the first present, so that no empty
    // window flashes up.
    Window_SetPosition((screenWidth - width) / 2, (screenHeight - height) / 2);
    s_windowState.destroyed = false;
    return s_windowState.video.get();
}

void Window_Destroy(IHostVideo* window)
{
    if (!window || window != s_windowState.video.get()) return;
    s_windowState.video->Close();
    s_windowState.video.reset();
}

IHostVideo* Window_GetHandle()
{
    return s_windowState.video.get();
}

bool Window_IsDestroyed()
{
    return s_windowState.destroyed;
}

void Window_SetDestroyed()
{
    s_windowState.destroyed = true;
}

void Window_ResetState()
{
    s_windowState.caption.clear();
}

const std::string& Window_GetCaption()
{
    return s_windowState.caption;
}

void Window_SetCaption(const std::string& caption)
{
    s_windowState.caption = caption;
    if (s_windowState.video) s_windowState.video->SetCaption(caption);
}

void Window_GetSize(int& width, int& height)
{
    width = height = 0;
    if (s_windowState.video) s_windowState.video->GetSize(width, height);
}

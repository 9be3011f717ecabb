#include "Graphics/Window.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Graphics/Display_State.h"
#include "Graphics/Window_Frame.h"

#include "Host/Host_Video.h"
#include "Option/Runner_State.h"

namespace {
std::unique_ptr<IHostVideo> s_window;
std::string s_caption;
bool s_destroyed = false;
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
    s_window = Host_CreateVideo(Runner_IsHeadless(), /*deferContext=*/true);
    if (!s_window) return nullptr;
    // The screen is known once the host's video is up (the virtual one
    // without a window). A window may use the screen less the desktop's
    // panels; an off-screen one, or a borderless one, all of it.
    const int screenWidth = Display_GetScreenWidth(), screenHeight = Display_GetScreenHeight();
    int availableHeight = screenHeight;
    if (s_window->HasWindow() && (infoFlags & 0x4000) == 0) {
        const std::vector<HostDisplay> displays = Host_ListDisplays();
        if (!displays.empty() && displays[0].workHeight > 0 && displays[0].workHeight < availableHeight)
            availableHeight = displays[0].workHeight;
    }
    Window_FitToScreen(width, height, screenWidth, availableHeight, (infoFlags & 16) != 0);
    HostVideoConfig config;
    config.width = width;
    config.height = height;
    config.headless = Runner_IsHeadless();
    config.caption = s_caption;
    if (!s_window->Open(config)) {
        s_window.reset();
        return nullptr;
    }
    // Centred on the screen; shown at the first present, so that no empty
    // window flashes up.
    Window_SetPosition((screenWidth - width) / 2, (screenHeight - height) / 2);
    s_destroyed = false;
    return s_window.get();
}

void Window_Destroy(IHostVideo* window)
{
    if (!window || window != s_window.get()) return;
    s_window->Close();
    s_window.reset();
}

IHostVideo* Window_GetHandle()
{
    return s_window.get();
}

bool Window_IsDestroyed()
{
    return s_destroyed;
}

void Window_SetDestroyed()
{
    s_destroyed = true;
}

void Window_ResetState()
{
    s_caption.clear();
}

const std::string& Window_GetCaption()
{
    return s_caption;
}

void Window_SetCaption(const std::string& caption)
{
    s_caption = caption;
    if (s_window) s_window->SetCaption(caption);
}

void Window_GetSize(int& width, int& height)
{
    width = height = 0;
    if (s_window) s_window->GetSize(width, height);
}

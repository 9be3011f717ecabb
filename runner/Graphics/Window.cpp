#include "Graphics/Window.h"

#include <memory>

#include "Host/Host_Video.h"
#include "Option/Runner_State.h"

namespace {
std::unique_ptr<IHostVideo> s_window;
std::string s_caption;
bool s_destroyed = false;
} // namespace

IHostVideo* Window_Create(int width, int height)
{
    s_window = Host_CreateVideo(Runner_IsHeadless());
    if (!s_window) return nullptr;
    HostVideoConfig config;
    config.width = width;
    config.height = height;
    config.headless = Runner_IsHeadless();
    config.caption = s_caption;
    if (!s_window->Open(config)) {
        s_window.reset();
        return nullptr;
    }
    // Shown at the first present, so that no empty window flashes up.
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

/*
 * Picks the video back end: a window first, and the off-screen context when that is unwanted or
 * cannot be made.
 */
#include "Host/Host_Video.h"

#include <cstdlib>

bool Host_HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<IHostVideo> Host_CreateVideo(bool headless, bool deferContext)
{
    if (!headless && Host_HasDisplay()) {
        if (auto window = Host_CreateSdlVideo()) return window;
    }
    return Host_CreateEglVideo(deferContext);
}

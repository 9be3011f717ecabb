#include "Host/Host_Events.h"

#include <SDL.h>

#include <atomic>

namespace {
// The quit request of a run without SDL video (or posted before it came up).
std::atomic<bool> g_quitPosted{false};

bool SdlVideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Takes the SDL queue; true when a quit (or a window close) was in it.
bool PumpSdl(IHostEventSink* sink)
{
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit = true;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
                   !e.key.repeat) {
            if (sink) sink->OnToggleFullscreen();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (sink) sink->OnFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (sink) sink->OnFocus(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (sink) sink->OnResize(e.window.data1, e.window.data2);
                break;
            default: break;
            }
        }
    }
    return quit;
}
} // namespace

bool Host_PumpEvents(IHostEventSink* sink)
{
    bool quit = SdlVideoUp() && PumpSdl(sink);
    if (g_quitPosted.exchange(false)) quit = true;
    if (quit && sink) sink->OnQuit();
    return quit;
}

void Host_PostQuit()
{
    if (SdlVideoUp()) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        if (SDL_PushEvent(&e) == 1) return;
    }
    g_quitPosted = true;
}

/*
 * Keeps two flags that Steam callbacks set and the program polls: whether the overlay is shown and
 * whether a screenshot was asked for. The Init functions make the callback objects and the
 * Shutdown functions delete them, so both getters answer false outside that span.
 */
#include "Steam/Steam_Overlay.h"

#include "Debug/Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Callback.h"

namespace {

class CSteamFriendsCallbacks {
public:
    void OnOverlayActivated(GameOverlayActivated_t* data)
    {
        active = data->active != 0;
        Console_Output()->Output(active ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }
    bool active = false;
    CCallback<CSteamFriendsCallbacks, GameOverlayActivated_t> overlay{this,
                                                                      &CSteamFriendsCallbacks::OnOverlayActivated};
};

class ScreenshotCallbacks {
public:
    void OnScreenshotRequested(ScreenshotRequested_t*) { requested = true; }
    // A flag, not a count: two requests before one read give a single true.
    bool requested = false;
    CCallback<ScreenshotCallbacks, ScreenshotRequested_t> request{this, &ScreenshotCallbacks::OnScreenshotRequested};
};

// The callbacks of the overlay and of screenshot requests, made at start-up.
struct OverlayCallbacks {
    CSteamFriendsCallbacks* friends = nullptr;
    ScreenshotCallbacks* screenshots = nullptr;
};

OverlayCallbacks s_overlay;

} // namespace

void Steam_Friends_Init()
{
    delete s_overlay.friends;
    s_overlay.friends = new CSteamFriendsCallbacks;
}

void Steam_Friends_Shutdown()
{
    delete s_overlay.friends;
    s_overlay.friends = nullptr;
}

void Steam_Screenshots_Init()
{
    delete s_overlay.screenshots;
    s_overlay.screenshots = new ScreenshotCallbacks;
    // Hooking makes Steam send a request instead of taking the picture itself, so the callback
    // object is made first to receive it.
    if (Steam_Interfaces() && Steam_Interfaces()->screenshots) Steam_Interfaces()->screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown()
{
    delete s_overlay.screenshots;
    s_overlay.screenshots = nullptr;
}

bool Steam_OverlayActive()
{
    return s_overlay.friends && s_overlay.friends->active;
}

bool Steam_TakeScreenshotRequest()
{
    if (!s_overlay.screenshots || !s_overlay.screenshots->requested) return false;
    s_overlay.screenshots->requested = false;
    return true;
}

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
    bool requested = false;
    CCallback<ScreenshotCallbacks, ScreenshotRequested_t> request{this, &ScreenshotCallbacks::OnScreenshotRequested};
};

CSteamFriendsCallbacks* s_friends = nullptr;
ScreenshotCallbacks* s_screenshots = nullptr;

} // namespace

void Steam_Friends_Init()
{
    delete s_friends;
    s_friends = new CSteamFriendsCallbacks;
}

void Steam_Friends_Shutdown()
{
    delete s_friends;
    s_friends = nullptr;
}

void Steam_Screenshots_Init()
{
    delete s_screenshots;
    s_screenshots = new ScreenshotCallbacks;
    if (Steam_Interfaces() && Steam_Interfaces()->screenshots) Steam_Interfaces()->screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown()
{
    delete s_screenshots;
    s_screenshots = nullptr;
}

bool Steam_OverlayActive()
{
    return s_friends && s_friends->active;
}

bool Steam_TakeScreenshotRequest()
{
    if (!s_screenshots || !s_screenshots->requested) return false;
    s_screenshots->requested = false;
    return true;
}

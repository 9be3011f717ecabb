/*
 * Passes script calls on to Steam's friends, apps, utils and screenshots interfaces, and turns a
 * missing interface into a plain answer such as false, an empty text or -1. Interfaces are looked
 * up afresh through Steam_Interfaces() during a call, so no pointer is kept between calls. Null
 * texts become empty ones before they are passed on or returned.
 */
#include "Steam/Steam_User.h"

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "IO/AsyncRequest.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Events.h"
#include "Steam/Steam_LocalFile.h"

namespace {

ISteamFriends* Friends()
{
    return Steam_Interfaces() ? Steam_Interfaces()->friends : nullptr;
}

ISteamApps* Apps()
{
    return Steam_Interfaces() ? Steam_Interfaces()->apps : nullptr;
}

} // namespace

bool SteamUser_ActivateOverlay(int32_t dialog)
{
    static const char* const kDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};
    ISteamFriends* friends = Friends();
    // The range check must come before the table is read and match its six entries: 0 opens
    // Friends, 5 opens Achievements, and -1 or 6 returns false.
    if (dialog < 0 || dialog > 5 || !friends) return false;
    friends->ActivateGameOverlay(kDialogs[dialog]);
    return true;
}

bool SteamUser_OverlayEnabled()
{
    ISteamUtils* utils = Steam_Interfaces() ? Steam_Interfaces()->utils : nullptr;
    return utils && utils->IsOverlayEnabled() == 1;
}

bool SteamUser_OverlayToWebPage(const char* url)
{
    ISteamFriends* friends = Friends();
    if (!friends) return false;
    friends->ActivateGameOverlayToWebPage(url ? url : "");
    return true;
}

bool SteamUser_OverlayToUser(const char* dialog, int64_t user)
{
    ISteamFriends* friends = Friends();
    if (!friends) return false;
    friends->ActivateGameOverlayToUser(dialog ? dialog : "", uint64_t(user));
    return true;
}

bool SteamUser_OverlayToStore(uint32_t app)
{
    ISteamFriends* friends = Friends();
    if (!friends) return false;
    friends->ActivateGameOverlayToStore(app, 0);
    return true;
}

std::string SteamUser_PersonaName()
{
    ISteamFriends* friends = Friends();
    if (!friends) return "Unknown";
    const char* name = friends->GetPersonaName();
    return name ? name : "";
}

int32_t SteamUser_RequestPersonaName(int64_t userValue)
{
    const SteamId user = uint64_t(userValue);
    ISteamFriends* friends = Friends();
    const int32_t id = AsyncRequest_TakeNextId();
    // RequestUserInformation answers false when the name is already known, so the event is posted
    // at once; on true only the id goes back from here. The argument true asks for the name
    // without the avatar.
    if (friends && !friends->RequestUserInformation(user, true)) {
        const char* name = friends->GetFriendPersonaName(user);
        const int32_t map = DsMap_CreateFromPairs({{"id", double(id), nullptr},
                                                   {"event_type", 0, "user_persona_name"},
                                                   {"persona_name", 0, name ? name : ""}});
        // Added apart from the pairs above because their numbers are doubles, exact for whole
        // numbers only up to 2^53, while a Steam id takes 64 bits.
        Steam_MapAddUInt64(map, "steamid", user);
        Steam_PostEvent(map);
    }
    return id;
}

uint32_t SteamUser_AccountId()
{
    // Keeps the low 32 bits of the Steam id, the account number: 76561197960265729 is
    // 0x0110000100000001 and gives 1.
    return uint32_t(Steam_UserId());
}

std::string SteamUser_GameLanguage()
{
    ISteamApps* apps = Apps();
    const char* text = apps ? apps->GetCurrentGameLanguage() : nullptr;
    return text ? text : "";
}

std::string SteamUser_AvailableLanguages()
{
    ISteamApps* apps = Apps();
    const char* text = apps ? apps->GetAvailableGameLanguages() : nullptr;
    return text ? text : "";
}

std::string SteamUser_FindScreenshot(const char* nameText)
{
    const char* name = nameText ? nameText : "";
    std::string path = Steam_FindLocalFile(name);
    if (path.empty()) Console_Output()->Output("steam_send_screenshot: failed to find file %s\n", name);
    return path;
}

double SteamUser_AddScreenshot(const std::string& path, int32_t width, int32_t height)
{
    ISteamScreenshots* shots = Steam_Interfaces() ? Steam_Interfaces()->screenshots : nullptr;
    if (!shots) return -1;
    return shots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height);
}

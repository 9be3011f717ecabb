// The Steam overlay, user and screenshot builtins.
#include "Code/ArgReaders.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_SteamBuiltins.h"
#include "Function/Function_SteamResult.h"
#include "IO/AsyncRequest.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Events.h"
#include "Steam/Steam_LocalFile.h"
#include "Steam/Steam_Overlay.h"

using steam_result::Int64;
using steam_result::Real;
using steam_result::Text;

namespace {

// Null both when the interface table is missing and when it has no friends entry, so callers need
// only one test.
ISteamFriends* Friends()
{
    return Steam_Interfaces() ? Steam_Interfaces()->friends : nullptr;
}

// Turns a null string argument into an empty text, so the pointer handed on to Steam or to the
// console is never null.
const char* TextOf(RValue* args, int index)
{
    const char* t = Arg_GetString(args, index);
    return t ? t : "";
}

} // namespace

FUNCTION_BUILTIN(F_SteamInitialised)
{
    Real(result, Steam_IsInitialised() ? 1 : 0);
}

// Takes a dialog number from 0 to 5. The answer is -1 while Steam is not initialised, 0 for a
// number out of range or no friends interface, and 1 once the request has been made; 1 does not
// tell whether the overlay really opened.
FUNCTION_BUILTIN(F_SteamActivateOverlay)
{
    STEAM_OR_REAL(-1);
    static const char* const kDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};
    const int32_t index = Arg_GetInt32(args, 0);
    ISteamFriends* friends = Friends();
    // The upper bound is the last index of kDialogs and must change with the table: 5 picks
    // "Achievements", while 6 or -1 answers 0 without indexing.
    if (index < 0 || index > 5 || !friends) return Real(result, 0);
    friends->ActivateGameOverlay(kDialogs[index]);
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamIsOverlayEnabled)
{
    STEAM_OR_REAL(-1);
    ISteamUtils* utils = Steam_Interfaces() ? Steam_Interfaces()->utils : nullptr;
    // Without a utils interface the answer is 0, the same as for a disabled overlay; -1 is kept
    // for Steam not being initialised.
    Real(result, utils && utils->IsOverlayEnabled() == 1 ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamIsOverlayActivated)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_OverlayActive() ? 1 : 0);
}

// Answers 0 both when Steam is not initialised and when the friends interface is missing, so a
// script cannot tell the two apart here, unlike with F_SteamActivateOverlay.
FUNCTION_BUILTIN(F_SteamActivateOverlayBrowser)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    friends->ActivateGameOverlayToWebPage(TextOf(args, 0));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamActivateOverlayUser)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    // The user id is read as a signed 64-bit value and cast, which keeps all its bits.
    friends->ActivateGameOverlayToUser(TextOf(args, 0), uint64_t(Arg_GetInt64(args, 1)));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamActivateOverlayStore)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    friends->ActivateGameOverlayToStore(Arg_GetUInt32(args, 0), 0);
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamGetPersonaName)
{
    STEAM_OR_EMPTY();
    ISteamFriends* friends = Friends();
    // Three fallbacks differ: empty text while Steam is not initialised, "Unknown" without a
    // friends interface, and empty text again when Steam returns a null name.
    if (!friends) return Text(result, "Unknown");
    const char* name = friends->GetPersonaName();
    Text(result, name ? name : "");
}

// Returns a request id, and the name itself travels in an event map carrying that id.
// RequestUserInformation answers false when Steam already has the user's details, so the event is
// posted at once; on true the details are still being fetched and nothing is posted here.
FUNCTION_BUILTIN(F_SteamGetUserPersonaName)
{
    STEAM_OR_REAL(0);
    const SteamId user = uint64_t(Arg_GetInt64(args, 0));
    ISteamFriends* friends = Friends();
    // The id is taken before the request is tried, so the caller gets one even when the friends
    // interface is missing and no event is posted from here.
    const int32_t id = AsyncRequest_TakeNextId();
    if (friends && !friends->RequestUserInformation(user, true)) {
        const char* name = friends->GetFriendPersonaName(user);
        const int32_t map = DsMap_CreateFromPairs({{"id", double(id), nullptr},
                                                   {"event_type", 0, "user_persona_name"},
                                                   {"persona_name", 0, name ? name : ""}});
        // Added separately because the pairs carry numbers as doubles, which are exact only up to
        // 2^53, about 9.0e15; individual Steam ids are near 7.6e16 and would be rounded.
        Steam_MapAddUInt64(map, "steamid", user);
        Steam_PostEvent(map);
    }
    Real(result, id);
}

FUNCTION_BUILTIN(F_SteamIsUserLoggedOn)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_LoggedOn() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamGetUserSteamId)
{
    STEAM_OR_INT64(-1);
    // Stored as an integer, since a real would lose the low digits of a 64-bit id.
    Int64(result, int64_t(Steam_UserId()));
}

FUNCTION_BUILTIN(F_SteamGetUserAccountId)
{
    STEAM_OR_REAL(-1);
    // The cast keeps the low 32 bits, which are the account number of a Steam id:
    // 0x0110000100000005 gives 5. That range fits a real exactly.
    Real(result, uint32_t(Steam_UserId()));
}

FUNCTION_BUILTIN(F_SteamGetAppId)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_AppId());
}

FUNCTION_BUILTIN(F_SteamCurrentGameLanguage)
{
    STEAM_OR_EMPTY();
    ISteamApps* apps = Steam_Interfaces() ? Steam_Interfaces()->apps : nullptr;
    const char* text = apps ? apps->GetCurrentGameLanguage() : nullptr;
    Text(result, text ? text : "");
}

FUNCTION_BUILTIN(F_SteamAvailableLanguages)
{
    STEAM_OR_EMPTY();
    ISteamApps* apps = Steam_Interfaces() ? Steam_Interfaces()->apps : nullptr;
    const char* text = apps ? apps->GetAvailableGameLanguages() : nullptr;
    Text(result, text ? text : "");
}

FUNCTION_BUILTIN(F_SteamIsScreenshotRequested)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_TakeScreenshotRequest() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamSendScreenshot)
{
    STEAM_OR_REAL(-1);
    const char* name = TextOf(args, 0);
    // An empty path means the file was not found; the console line then shows the name as the
    // script gave it.
    const std::string path = Steam_FindLocalFile(name);
    if (path.empty()) {
        g_OutputConsole->Output("steam_send_screenshot: failed to find file %s\n", name);
        return Real(result, -1);
    }
    ISteamScreenshots* shots = Steam_Interfaces() ? Steam_Interfaces()->screenshots : nullptr;
    if (!shots) return Real(result, -1);
    // The null stands for the thumbnail, which Steam accepts as absent. Arguments 1 and 2 are the
    // width and height, and the screenshot handle Steam returns becomes the answer.
    Real(result, shots->AddScreenshotToLibrary(path.c_str(), nullptr, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

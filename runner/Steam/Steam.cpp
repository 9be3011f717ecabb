/*
 * Loads the Steam library at run time, starts its API and shuts both down again, with all state
 * held in one static record. Steam_Init takes the app id from the game header, resolves the entry
 * points, fetches the interfaces and then starts the feature areas. Steam_Update afterwards
 * dispatches callbacks and stores changed statistics. A failed start is remembered and blocks
 * further attempts until Steam_ResetFailure. Steam_Shutdown undoes a successful start in order:
 * feature areas, pending requests, the API, and last the library itself.
 */
#include "Steam/Steam.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Host/Host_Library.h"
#include "IO/File_Folders.h"
#include "IO/File_Names.h"
#include "IO/Runner_Directories.h"
#include "Steam/Steam_Overlay.h"
#include "Steam/Steam_RemoteStorage.h"
#include "Steam/Steam_UGC.h"
#include "Steam/Steam_UserStats.h"

const char* const kSteamLibraryName = "libsteam_api.so";

namespace {

// The Steam module's state: the library's entry points, the interfaces
// fetched at start-up, whether the library started, why it could not, and
// the requests still waiting for their answers.
struct Steam_Record {
    // Set only once StartApi has finished; Steam_Update and Steam_Shutdown do nothing before that.
    bool initialised = false;
    SteamEntryPoints api = {};
    // Allocated at the first start and reused by later ones, which clear and refill it.
    SteamInterfaces* interfaces = nullptr;
    bool initFailed = false;
    // Set for any non-zero app id, even when the id file could not be written.
    bool steamRequested = false;
    const char* failureReason = nullptr;
    HostLibrary* library = nullptr;
    // Stays set once any lookup fails, until Steam_ResetFailure clears it.
    bool missingEntry = false;
    // Entries add and remove themselves. Steam_Shutdown deletes those left over, so they must be
    // created with new.
    std::unordered_set<CSteamPending*> pending;
};
Steam_Record s_steam;

void Print(const char* text)
{
    Console_Output()->Output("%s", text);
}

// A missing function is logged and noted instead of ending the search, so one run reports every
// missing name.
template <class F>
void Resolve(F& slot, const char* name)
{
    slot = reinterpret_cast<F>(Host_LibrarySymbol(s_steam.library, name));
    if (!slot) {
        Console_Output()->Output("ERROR: Failed to find function %s error %d\n", name, errno);
        s_steam.missingEntry = true;
    }
}

// A positive id is written as decimal text to steam_appid.txt beside the executable. A negative id
// is only logged and leaves the file alone.
void WriteAppIdFile(int32_t appId)
{
    char path[1024];
    std::snprintf(path, sizeof path, "%s/steam_appid.txt", File_DirectoryOf(Runner_GetExecutablePath()).c_str());
    Console_Output()->Output("steamfile:%s\n", path);
    s_steam.steamRequested = true;
    if (appId < 0) {
        // The absolute value, also for the most negative id.
        Console_Output()->Output("Steam being initialised with appId %d\n", appId == INT32_MIN ? appId : -appId);
        return;
    }
    FILE* f = File_OpenUtf8(path, "wb");
    if (!f) {
        Console_Output()->Output("Failed to open %s\n", path);
        return;
    }
    std::fprintf(f, "%d", appId);
    std::fclose(f);
}

// Start the API and the feature areas; false with the reason set on failure.
bool StartApi()
{
    Print("Steam - SteamAPI_InitSafe\n");
    if (!s_steam.api.initSafe()) {
        Print("SteamAPI_InitSafe() failed\n");
        s_steam.failureReason = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        return false;
    }
    if (!s_steam.interfaces) s_steam.interfaces = new SteamInterfaces;
    s_steam.interfaces->Clear();
    // Fetch calls through the entry points, so it can only run after they are resolved and the API
    // has started.
    s_steam.interfaces->Fetch();

    Print("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (ISteamClient* client = s_steam.api.client()) client->SetWarningMessageHook(Steam_WarningHook);

    Print("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    Print("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    Print("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    Print("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    Print("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    s_steam.initialised = true;
    Print("g_bSteamInitialised being set to true");
    return true;
}

} // namespace

// Registers the request so that Steam_Shutdown can find it if its answer never arrives.
CSteamPending::CSteamPending()
{
    s_steam.pending.insert(this);
}

// The erase is what ends the loop in Steam_Shutdown, which deletes the first entry until the set
// is empty.
CSteamPending::~CSteamPending()
{
    s_steam.pending.erase(this);
}

void SteamInterfaces::Clear()
{
    // Zero bytes make each field a null pointer, so the fields must stay plain pointers.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

// Stops at the first interface that is not found. Fields later in the table then keep the null
// from Clear, which is why users of the interfaces test the pointer first.
bool SteamInterfaces::Fetch()
{
    // Fetch order differs from the field order.
    struct Slot {
        void** field;
        const char* version;
    };
    const Slot slots[] = {
        {reinterpret_cast<void**>(&user), "SteamUser018"},
        {reinterpret_cast<void**>(&friends), "SteamFriends015"},
        {reinterpret_cast<void**>(&utils), nullptr},
        {&matchmaking, "SteamMatchMaking009"},
        {&matchmakingServers, "SteamMatchMakingServers002"},
        {reinterpret_cast<void**>(&userStats), "STEAMUSERSTATS_INTERFACE_VERSION011"},
        {reinterpret_cast<void**>(&apps), "STEAMAPPS_INTERFACE_VERSION007"},
        {&networking, "SteamNetworking005"},
        {reinterpret_cast<void**>(&remoteStorage), "STEAMREMOTESTORAGE_INTERFACE_VERSION013"},
        {reinterpret_cast<void**>(&screenshots), "STEAMSCREENSHOTS_INTERFACE_VERSION002"},
        {&http, "STEAMHTTP_INTERFACE_VERSION002"},
        {&unifiedMessages, "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001"},
        {&controller, "SteamController003"},
        {reinterpret_cast<void**>(&ugc), "STEAMUGC_INTERFACE_VERSION007"},
        {&appList, "STEAMAPPLIST_INTERFACE_VERSION001"},
        {&music, "STEAMMUSIC_INTERFACE_VERSION001"},
        {&musicRemote, "STEAMMUSICREMOTE_INTERFACE_VERSION001"},
        {&htmlSurface, "STEAMHTMLSURFACE_INTERFACE_VERSION_003"},
        {&inventory, "STEAMINVENTORY_INTERFACE_V001"},
        {&video, "STEAMVIDEO_INTERFACE_V001"},
    };
    for (const Slot& s : slots) {
        ISteamClient* client = s_steam.api.client();
        if (!client) return false;
        // The entry without a version string is the utilities interface, which is asked for by
        // pipe alone, without a user.
        void* found = s.version ? client->GetInterface(s_steam.api.getUser(), s_steam.api.getPipe(), s.version)
                                : client->GetUtils(s_steam.api.getPipe(), "SteamUtils007");
        if (!found) return false;
        *s.field = found;
    }
    return true;
}

// Tries every name even after a failure; the result comes from the flag that Resolve sets.
bool Steam_ResolveEntryPoints()
{
    Resolve(s_steam.api.init, "SteamAPI_Init");
    Resolve(s_steam.api.initSafe, "SteamAPI_InitSafe");
    Resolve(s_steam.api.client, "SteamClient");
    Resolve(s_steam.api.runCallbacks, "SteamAPI_RunCallbacks");
    Resolve(s_steam.api.shutdown, "SteamAPI_Shutdown");
    Resolve(s_steam.api.getUser, "SteamAPI_GetHSteamUser");
    Resolve(s_steam.api.getPipe, "SteamAPI_GetHSteamPipe");
    Resolve(s_steam.api.registerCallback, "SteamAPI_RegisterCallback");
    Resolve(s_steam.api.unregisterCallback, "SteamAPI_UnregisterCallback");
    Resolve(s_steam.api.registerCallResult, "SteamAPI_RegisterCallResult");
    Resolve(s_steam.api.unregisterCallResult, "SteamAPI_UnregisterCallResult");
    return !s_steam.missingEntry;
}

// On failure the reason is set, and the library may still be open; Steam_Init closes it.
bool LoadSteamLib()
{
    // Beside the runner first, then the system's search.
    const std::string beside = File_DirectoryOf(Runner_GetExecutablePath()) + "/" + kSteamLibraryName;
    // Cleared so that the error number logged below is not left over from an earlier call.
    errno = 0;
    s_steam.library = Host_LibraryOpen(beside);
    if (!s_steam.library) s_steam.library = Host_LibraryOpen(kSteamLibraryName);
    if (!s_steam.library) {
        Console_Output()->Output("ERROR: Failed to load %s error %d\n", kSteamLibraryName, errno);
        s_steam.failureReason = "Error loading libsteam_api.so";
        return false;
    }
    if (!Steam_ResolveEntryPoints()) {
        s_steam.failureReason = "Failed to find steam api functions";
        return false;
    }
    return true;
}

// Clearing the entry points keeps stale addresses into the closed library from being called. Does
// nothing when no library is open, so it can be repeated.
void Steam_UnloadLib()
{
    if (!s_steam.library) return;
    Host_LibraryClose(s_steam.library);
    // The entry points and the handle die with the library.
    s_steam.library = nullptr;
    s_steam.api = {};
}

// Runs once: a second call after success or failure only logs. With an app id of 0 and no earlier
// request it returns without recording a failure, so a later call may still start Steam.
void Steam_Init()
{
    if (s_steam.initialised || s_steam.initFailed) {
        Print("Steam already initialised\n");
        return;
    }
    // The signed reading selects the path in WriteAppIdFile: 0xFFFFFFFF becomes -1, which requests
    // Steam without writing the file.
    const int32_t appId = int32_t(GameHeader_Get().steamAppId);
    if (appId != 0) WriteAppIdFile(appId);
    if (!s_steam.steamRequested) return;

    Print("Steam_Init\n");
    bool ok = LoadSteamLib();
    if (!ok) {
        Console_Output()->Output("Failed LoadSteamLib() call: %s\n", s_steam.failureReason);
    } else {
        ok = StartApi();
        Print("Steam_Init\n");
        if (ok) {
            Print("LoadSteamLib and _steamInit both ok\n");
            return;
        }
    }
    s_steam.initFailed = true;
    if (s_steam.failureReason)
        Console_Output()->Output("SteamInit failed: %s\n", s_steam.failureReason);
    else
        Print("SteamInit failed with no msg\n");
    Steam_UnloadLib();
}

// The entries are null before the library is loaded and after it is unloaded.
const SteamEntryPoints& Steam_Api()
{
    return s_steam.api;
}

SteamInterfaces* Steam_Interfaces()
{
    return s_steam.interfaces;
}

bool Steam_IsInitialised()
{
    return s_steam.initialised;
}

void Steam_WarningHook(int, const char* text)
{
    if (text) Console_Output()->Output("%s", text);
}

void Steam_Update()
{
    if (!s_steam.initialised) return;
    s_steam.api.runCallbacks();
    Steam_UserStats_StoreIfChanged();
}

// The order matters: the feature areas and pending requests go while the library is still loaded,
// then the API stops, and only then is the library closed. The request flag is cleared too, so a
// new start depends on the app id again.
void Steam_Shutdown()
{
    if (!s_steam.initialised) return;
    Print("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    while (!s_steam.pending.empty()) delete *s_steam.pending.begin();
    s_steam.api.shutdown();
    s_steam.initialised = false;
    s_steam.steamRequested = false;
    Steam_UnloadLib();
}

void Steam_ResetFailure()
{
    s_steam.initFailed = false;
    s_steam.steamRequested = false;
    s_steam.failureReason = nullptr;
    s_steam.missingEntry = false;
}

// Steam_Shutdown returns early after a failed start, so the failure state is cleared separately to
// let Steam_Init try again.
void Steam_Reset()
{
    Steam_Shutdown();
    Steam_ResetFailure();
}

// Gives 0 while the utilities interface has not been fetched.
SteamAppId Steam_AppId()
{
    ISteamUtils* utils = s_steam.interfaces ? s_steam.interfaces->utils : nullptr;
    return utils ? utils->GetAppID() : 0;
}

bool Steam_LoggedOn()
{
    ISteamUser* user = s_steam.interfaces ? s_steam.interfaces->user : nullptr;
    return user && user->BLoggedOn();
}

SteamId Steam_UserId()
{
    ISteamUser* user = s_steam.interfaces ? s_steam.interfaces->user : nullptr;
    return user ? user->GetSteamID() : 0;
}

// The low 32 bits must equal the app id and the high 32 bits must be zero. For app 480, the id 480
// matches, but 4294967776 (2^32 + 480) does not.
bool Steam_IsOurGame(uint64_t gameId)
{
    return uint32_t(gameId) == Steam_AppId() && (gameId >> 32) == 0;
}

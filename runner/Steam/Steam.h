// The link to the store's library: start-up, the per-frame pump and the
// shutdown, the entry points and interfaces every feature area uses.
#pragma once
#include <cstdint>

#include "Steam/Steam_Api.h"

// The interfaces fetched at start-up; a field is null when the fetch stopped
// before it.
struct SteamInterfaces {
    ISteamUser* user;
    ISteamFriends* friends;
    ISteamUtils* utils;
    void* matchmaking;
    ISteamUserStats* userStats;
    ISteamApps* apps;
    void* matchmakingServers;
    void* networking;
    ISteamRemoteStorage* remoteStorage;
    ISteamScreenshots* screenshots;
    void* http;
    void* unifiedMessages;
    void* controller;
    ISteamUGC* ugc;
    void* appList;
    void* music;
    void* musicRemote;
    void* htmlSurface;
    void* inventory;
    void* video;

    void Clear();
    // True when all twenty were found; stops at the first null answer.
    bool Fetch();
};

// The entry points of the loaded library.
struct SteamEntryPoints {
    SteamAPI_Init_f init;
    SteamAPI_InitSafe_f initSafe;
    SteamClient_f client;
    SteamAPI_RunCallbacks_f runCallbacks;
    SteamAPI_Shutdown_f shutdown;
    SteamAPI_GetHSteamUser_f getUser;
    SteamAPI_GetHSteamPipe_f getPipe;
    SteamAPI_RegisterCallback_f registerCallback;
    SteamAPI_UnregisterCallback_f unregisterCallback;
    SteamAPI_RegisterCallResult_f registerCallResult;
    SteamAPI_UnregisterCallResult_f unregisterCallResult;
};

// The library's entry points; all null while it is not loaded.
const SteamEntryPoints& Steam_Api();
// Null until the first start-up; kept after the shutdown.
SteamInterfaces* Steam_Interfaces();

// The name the library has on this platform, looked for beside the runner.
extern const char* const kSteamLibraryName;

void Steam_Init();
bool LoadSteamLib();
bool Steam_ResolveEntryPoints();
void Steam_UnloadLib();
bool Steam_IsInitialised();
void Steam_WarningHook(int severity, const char* text);
// Once per frame, right after the network events.
void Steam_Update();
void Steam_Shutdown();
// Forgets a failed start-up, so that the next game run of the process tries
// again (also used by tests between runs).
void Steam_ResetFailure();
// Shuts Steam down and forgets a failed start-up: the module as the process
// started (the test reset).
void Steam_Reset();

// A handler waiting for one answer. The ones still waiting when Steam shuts
// down are deleted with it (their calls cancelled), never left behind.
class CSteamPending {
public:
    CSteamPending();
    virtual ~CSteamPending();
    CSteamPending(const CSteamPending&) = delete;
    CSteamPending& operator=(const CSteamPending&) = delete;
};

// The app id of the utils interface (0 without one).
SteamAppId Steam_AppId();
// The user's logged-on test (false without a user interface).
bool Steam_LoggedOn();
// The user's Steam id (0 without a user interface).
SteamId Steam_UserId();
// Whether an answer's game id names this game: low word the app id, high 0.
bool Steam_IsOurGame(uint64_t gameId);

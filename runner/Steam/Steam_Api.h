// The binary interface between the runner and the vendor's store library,
// as the runner calls it: the flat entry points it looks up by name, the
// interface objects the client hands out by version text, the callback
// objects the library calls back into, and the answer structures. Every
// operation is named by its role. The library is outside data: texts it
// returns may be null and counts may exceed what was asked for.
#pragma once
#include <cstdint>

using SteamUserHandle = int32_t;
using SteamPipeHandle = int32_t;
using SteamApiCall = uint64_t;   // 0: no call
using SteamId = uint64_t;
using SteamLeaderboard = uint64_t;
using SteamLeaderboardEntries = uint64_t;
using SteamUgcHandle = uint64_t;
using SteamPublishedFileId = uint64_t;
using SteamUgcUpdateHandle = uint64_t;
using SteamUgcQueryHandle = uint64_t;
using SteamScreenshotHandle = uint32_t;
using SteamAppId = uint32_t;

using SteamWarningHook = void (*)(int severity, const char* text);

// A registered receiver of callbacks or of one call's result. Bit 0 of the
// flags is set by the library while the object is registered.
class CCallbackBase {
public:
    // The user-provided copy operations below would otherwise suppress the default constructor, so
    // it is asked for explicitly; a fresh object starts with flags 0 and id 0.
    CCallbackBase() = default;
    // Registration hands the library this object's address. A copy would carry the registered bit
    // without being known to the library, and its destructor would then ask to unregister an
    // address that was not registered.
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;
    // Slot order is part of the interface.
    virtual void Run(void* data, bool ioFailure, SteamApiCall call) = 0;
    // The form without a call handle. CCallback funnels both forms into this one; CCallResult
    // takes it as the awaited answer with no I/O failure, without a handle to compare.
    virtual void Run(void* data) = 0;
    // Both receiver templates answer with sizeof of their answer type, so the structures below
    // must keep the library's exact layout.
    virtual int GetCallbackSizeBytes() = 0;

    // Starts at 0 so that CCallback's destructor, which unregisters on bit 0, leaves an object
    // alone that was not registered.
    uint8_t m_nCallbackFlags = 0;
    // The templates fill this from k_iCallback of the answer type in their constructors, before
    // the object is handed to the library.
    int32_t m_iCallback = 0;

protected:
    // Protected and not virtual: nobody can delete a receiver through this base, and no destructor
    // slot enters the table whose order the library relies on.
    ~CCallbackBase() = default;
};

// Answer structures, with their callback ids.
struct UserStatsReceived_t {
    // The enumerator takes no storage, so the id travels with the type without changing its
    // layout. CCallback and CCallResult read it under this name, so an answer type without it does
    // not compile with them.
    enum { k_iCallback = 1101 };
    uint64_t gameId;
    int32_t result;
    SteamId user;
};
// Like the other statistics answers it carries a 64-bit game id, which a receiver can test with
// Steam_IsOurGame before using the rest.
struct UserStatsStored_t {
    enum { k_iCallback = 1102 };
    uint64_t gameId;
    int32_t result;
};
struct UserAchievementStored_t {
    enum { k_iCallback = 1103 };
    uint64_t gameId;
    // The text lies inside the structure, with room for 127 characters and a terminator; it must
    // be copied if it is needed after the handler returns.
    char name[128];
};
// The answer to both leaderboard searches. The handle is meaningful when found is not zero, and
// the search handler copies it into its table in that case alone.
struct LeaderboardFindResult_t {
    enum { k_iCallback = 1104 };
    SteamLeaderboard leaderboard;
    uint8_t found;
};
// Carries no entries itself: the handler passes the entries handle and an index to
// GetDownloadedLeaderboardEntry for each one. The count comes from the library and is clamped
// before it is used as a bound.
struct LeaderboardScoresDownloaded_t {
    enum { k_iCallback = 1105 };
    SteamLeaderboard leaderboard;
    SteamLeaderboardEntries entries;
    int32_t count;
};
// success and scoreChanged are bytes tested against zero. An upload can succeed and leave the
// score as it was, so the two are reported separately.
struct LeaderboardScoreUploaded_t {
    enum { k_iCallback = 1106 };
    uint8_t success;
    SteamLeaderboard leaderboard;
    int32_t score;
    uint8_t scoreChanged;
    int32_t globalRankNew;
    int32_t globalRankPrevious;
};
struct GameOverlayActivated_t {
    enum { k_iCallback = 331 };
    uint8_t active;
};
// The field carries no information; the arrival of the callback is the whole message.
struct ScreenshotRequested_t {
    enum { k_iCallback = 2302 };
    uint8_t unused;
};
struct RemoteStorageFileShareResult_t {
    enum { k_iCallback = 1307 };
    int32_t result;
    SteamUgcHandle file;
    char name[260];
};
struct RemoteStoragePublishFileResult_t {
    enum { k_iCallback = 1309 };
    int32_t result;
    SteamPublishedFileId file;
    uint8_t legalAgreementRequired;
};
// Answers a subscribe call made by this process, and is awaited with a call-result object.
struct RemoteStorageSubscribePublishedFileResult_t {
    enum { k_iCallback = 1313 };
    int32_t result;
    SteamPublishedFileId file;
};
// Field for field the same as the subscribe answer, so a receiver declared with the wrong type
// would read plausible values; the callback id is what tells them apart.
struct RemoteStorageUnsubscribePublishedFileResult_t {
    enum { k_iCallback = 1315 };
    int32_t result;
    SteamPublishedFileId file;
};
// Long answer with its text inline: the name array has room for 259 characters and a terminator.
struct RemoteStorageDownloadUGCResult_t {
    enum { k_iCallback = 1317 };
    int32_t result;
    SteamUgcHandle file;
    SteamAppId app;
    int32_t size;
    char name[260];
    SteamId owner;
};
// Broadcast when a subscription is made, also from outside the game, so it is received with a
// callback object rather than tied to one call.
struct RemoteStoragePublishedFileSubscribed_t {
    enum { k_iCallback = 1321 };
    SteamPublishedFileId file;
    SteamAppId app;
};
// Same layout as the subscribed notice above; again the id alone separates the two.
struct RemoteStoragePublishedFileUnsubscribed_t {
    enum { k_iCallback = 1322 };
    SteamPublishedFileId file;
    SteamAppId app;
};
// The five text arrays alone take 129 + 8000 + 1025 + 260 + 256 = 9670 bytes, so pass this by
// pointer and think twice before putting many on the stack.
struct SteamUGCDetails_t {
    SteamPublishedFileId file;
    int32_t result;
    int32_t fileType;
    SteamAppId creatorApp;
    SteamAppId consumerApp;
    char title[129];
    char description[8000];
    SteamId owner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    uint8_t banned;
    uint8_t acceptedForUse;
    uint8_t tagsTruncated;
    char tags[1025];
    SteamUgcHandle fileHandle;
    SteamUgcHandle previewFileHandle;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};
// numResults counts the items in this answer and bounds the index for GetQueryUGCResult;
// totalMatching counts matches over all pages and can be far larger.
struct SteamUGCQueryCompleted_t {
    enum { k_iCallback = 3401 };
    SteamUgcQueryHandle query;
    int32_t result;
    uint32_t numResults;
    uint32_t totalMatching;
    uint8_t cachedData;
};
// Embeds the whole details structure, so a change to that layout moves cachedData and changes the
// size reported to the library.
struct SteamUGCRequestUGCDetailsResult_t {
    enum { k_iCallback = 3402 };
    SteamUGCDetails_t details;
    uint8_t cachedData;
};
// The file id given here is what StartItemUpdate needs to fill the new, still empty item.
struct CreateItemResult_t {
    enum { k_iCallback = 3403 };
    int32_t result;
    SteamPublishedFileId file;
    uint8_t legalAgreementRequired;
};
struct SubmitItemUpdateResult_t {
    enum { k_iCallback = 3404 };
    int32_t result;
    uint8_t legalAgreementRequired;
};
// Names the app as well as the file, because the notice can concern another app's item; a receiver
// compares the app id first.
struct ItemInstalled_t {
    enum { k_iCallback = 3405 };
    SteamAppId app;
    SteamPublishedFileId file;
};

// One downloaded leaderboard entry.
struct LeaderboardEntry_t {
    // GetDownloadedLeaderboardEntry fills this. The details field is the number of detail words
    // the entry has, which may be more than the caller's array took, so it is clamped before it
    // serves as a length.
    SteamId user;
    int32_t globalRank;
    int32_t score;
    int32_t details;
    SteamUgcHandle ugc;
};

// A list of texts handed to the library.
struct SteamStringList {
    // Plain pointers and a count: the list owns nothing, and the array and its texts must outlive
    // the call they are passed to.
    const char** strings;
    int32_t count;
};

// Like the interfaces after it, this is called through its virtual table: inserting, removing or
// reordering a method shifts the later slots and makes the runner call the wrong function.
class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual SteamId GetSteamID() = 0;

protected:
    // The objects belong to the library. The protected destructor stops the runner from deleting
    // one, and being non-virtual it takes no slot.
    ~ISteamUser() = default;
};

class ISteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    // The text may be null for a user not known yet; the leaderboard event builder then writes an
    // empty name.
    virtual const char* GetFriendPersonaName(SteamId user) = 0;
    // True when the data must still be fetched.
    virtual bool RequestUserInformation(SteamId user, bool namesOnly) = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, SteamId user) = 0;
    virtual void ActivateGameOverlayToStore(SteamAppId app, int32_t flag) = 0;

protected:
    ~ISteamFriends() = default;
};

class ISteamUtils {
public:
    virtual SteamAppId GetAppID() = 0;
    // A byte rather than a bool, so compare it with a number instead of assuming that the library
    // writes a clean true.
    virtual uint8_t IsOverlayEnabled() = 0;

protected:
    ~ISteamUtils() = default;
};

// Success flags are bytes: only 1 means success.
class ISteamUserStats {
public:
    // Asynchronous: the statistics themselves arrive later as UserStatsReceived_t.
    virtual bool RequestCurrentStats() = 0;
    virtual uint8_t GetStatInt(const char* name, int32_t* value) = 0;
    virtual uint8_t GetStatFloat(const char* name, float* value) = 0;
    virtual uint8_t SetStatInt(const char* name, int32_t value) = 0;
    virtual uint8_t SetStatFloat(const char* name, float value) = 0;
    virtual uint8_t UpdateAvgRateStat(const char* name, float countThisSession, double sessionLength) = 0;
    virtual uint8_t GetAchievement(const char* name, bool* achieved) = 0;
    virtual uint8_t SetAchievement(const char* name) = 0;
    virtual uint8_t ClearAchievement(const char* name) = 0;
    // Sends the changes made by the setters above; the outcome comes back as UserStatsStored_t.
    virtual uint8_t StoreStats() = 0;
    virtual uint8_t ResetAllStats(bool achievementsToo) = 0;
    // Returns at once with a call handle; the board comes later as LeaderboardFindResult_t. A
    // handle of 0 means that no answer will come, which is why callers check IsActive after Set.
    virtual SteamApiCall FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
    virtual SteamApiCall FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard leaderboard) = 0;
    // kind, start and end reach this unchanged from Leaderboard_DownloadScores. The answer,
    // LeaderboardScoresDownloaded_t, holds a handle to the entries.
    virtual SteamApiCall DownloadLeaderboardEntries(SteamLeaderboard leaderboard, int32_t kind, int32_t start,
                                                    int32_t end) = 0;
    // Writes at most detailsMax words to details. The leaderboard code passes 64, and treats a
    // return other than 1 as an empty entry.
    virtual uint8_t GetDownloadedLeaderboardEntry(SteamLeaderboardEntries entries, int32_t index,
                                                  LeaderboardEntry_t* entry, int32_t* details,
                                                  int32_t detailsMax) = 0;
    // details may be null when detailsCount is 0, as SendUpload passes it for a score without
    // attached data. The count is in 32-bit words, not bytes.
    virtual SteamApiCall UploadLeaderboardScore(SteamLeaderboard leaderboard, int32_t method, int32_t score,
                                                const int32_t* details, int32_t detailsCount) = 0;

protected:
    ~ISteamUserStats() = default;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;

protected:
    ~ISteamApps() = default;
};

class ISteamRemoteStorage {
public:
    virtual uint8_t FileWrite(const char* name, const void* data, int32_t size) = 0;
    // Returns the number of bytes read as a signed 32-bit value, so check it before converting it
    // to an unsigned size.
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    virtual uint8_t FileForget(const char* name) = 0;
    virtual uint8_t FileDelete(const char* name) = 0;
    // Answered later by RemoteStorageFileShareResult_t, whose file handle names the shared
    // content.
    virtual SteamApiCall FileShare(const char* name) = 0;
    virtual uint8_t SetSyncPlatforms(const char* name, int32_t platforms) = 0;
    virtual uint8_t FileExists(const char* name) = 0;
    virtual uint8_t FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual uint8_t GetQuota(int32_t* total, int32_t* available) = 0;
    virtual uint8_t IsCloudEnabledForAccount() = 0;
    virtual uint8_t IsCloudEnabledForApp() = 0;
    virtual SteamApiCall PublishWorkshopFile(const char* file, const char* preview, SteamAppId consumerApp,
                                             const char* title, const char* description, int32_t visibility,
                                             const SteamStringList* tags, int32_t fileType) = 0;
    // Answered by RemoteStorageDownloadUGCResult_t once the content has been written to the path.
    virtual SteamApiCall UGCDownloadToLocation(SteamUgcHandle content, const char* path, uint32_t priority) = 0;

protected:
    ~ISteamRemoteStorage() = default;
};

class ISteamScreenshots {
public:
    // With the hook on, the library no longer takes the picture itself but sends
    // ScreenshotRequested_t, and the game must supply one.
    virtual void HookScreenshots(bool hook) = 0;
    virtual SteamScreenshotHandle AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t width,
                                                         int32_t height) = 0;

protected:
    ~ISteamScreenshots() = default;
};

class ISteamUGC {
public:
    // Creating and filling an item are separate: the file id from CreateItemResult_t goes to
    // StartItemUpdate, the setters work on the handle that it returns, and SubmitItemUpdate sends
    // the changes together.
    virtual SteamApiCall CreateItem(SteamAppId consumerApp, int32_t fileType) = 0;
    virtual SteamUgcUpdateHandle StartItemUpdate(SteamAppId app, SteamPublishedFileId file) = 0;
    virtual uint8_t SetItemTitle(SteamUgcUpdateHandle update, const char* title) = 0;
    virtual uint8_t SetItemDescription(SteamUgcUpdateHandle update, const char* description) = 0;
    virtual uint8_t SetItemVisibility(SteamUgcUpdateHandle update, int32_t visibility) = 0;
    virtual uint8_t SetItemTags(SteamUgcUpdateHandle update, const SteamStringList* tags) = 0;
    virtual uint8_t SetItemContent(SteamUgcUpdateHandle update, const char* folder) = 0;
    virtual uint8_t SetItemPreview(SteamUgcUpdateHandle update, const char* file) = 0;
    virtual SteamApiCall SubmitItemUpdate(SteamUgcUpdateHandle update, const char* changeNote) = 0;
    // Takes the update handle, not the call handle from SubmitItemUpdate, so the former must be
    // kept for as long as progress is wanted.
    virtual int32_t GetItemUpdateProgress(SteamUgcUpdateHandle update, uint64_t* processed, uint64_t* total) = 0;
    virtual SteamApiCall SubscribeItem(SteamPublishedFileId file) = 0;
    virtual SteamApiCall UnsubscribeItem(SteamPublishedFileId file) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    // Sized from GetNumSubscribedItems. Bound the walk over files by the capacity as well as by
    // the returned count.
    virtual uint32_t GetSubscribedItems(SteamPublishedFileId* files, uint32_t capacity) = 0;
    virtual uint32_t GetItemState(SteamPublishedFileId file) = 0;
    virtual uint8_t GetItemInstallInfo(SteamPublishedFileId file, uint64_t* sizeOnDisk, char* folder,
                                       uint32_t folderCapacity, uint32_t* timeStamp) = 0;
    virtual uint8_t GetItemDownloadInfo(SteamPublishedFileId file, uint64_t* downloaded, uint64_t* total) = 0;
    virtual SteamApiCall RequestUGCDetails(SteamPublishedFileId file, uint32_t maxAgeSeconds) = 0;
    // A query is created, given its options, sent, read after SteamUGCQueryCompleted_t and then
    // released. The account is the low 32 bits of a SteamId, not the whole id.
    virtual SteamUgcQueryHandle CreateQueryUserUGCRequest(uint32_t account, int32_t listType, int32_t matchType,
                                                          int32_t sortOrder, SteamAppId creatorApp,
                                                          SteamAppId consumerApp, uint32_t page) = 0;
    virtual SteamUgcQueryHandle CreateQueryAllUGCRequest(int32_t queryType, int32_t matchType,
                                                         SteamAppId creatorApp, SteamAppId consumerApp,
                                                         uint32_t page) = 0;
    virtual uint8_t SetCloudFileNameFilter(SteamUgcQueryHandle query, const char* name) = 0;
    virtual uint8_t SetMatchAnyTag(SteamUgcQueryHandle query, bool any) = 0;
    virtual uint8_t SetSearchText(SteamUgcQueryHandle query, const char* text) = 0;
    virtual uint8_t SetRankedByTrendDays(SteamUgcQueryHandle query, uint32_t days) = 0;
    virtual uint8_t AddRequiredTag(SteamUgcQueryHandle query, const char* tag) = 0;
    virtual uint8_t AddExcludedTag(SteamUgcQueryHandle query, const char* tag) = 0;
    virtual uint8_t SetReturnLongDescription(SteamUgcQueryHandle query, bool on) = 0;
    virtual uint8_t SetReturnTotalOnly(SteamUgcQueryHandle query, bool on) = 0;
    virtual uint8_t SetAllowCachedResponse(SteamUgcQueryHandle query, uint32_t maxAgeSeconds) = 0;
    // Options must be set before this call, since they shape the request that it sends.
    virtual SteamApiCall SendQueryUGCRequest(SteamUgcQueryHandle query) = 0;
    virtual uint8_t GetQueryUGCResult(SteamUgcQueryHandle query, uint32_t index, SteamUGCDetails_t* details) = 0;
    // Ends the life of the query handle; read the results that are wanted before this.
    virtual uint8_t ReleaseQueryUGCRequest(SteamUgcQueryHandle query) = 0;

protected:
    ~ISteamUGC() = default;
};

// The client: interfaces by version text. Null when the library has none.
class ISteamClient {
public:
    // The version text decides which table layout comes back behind the void pointer, so the text
    // and the class it is cast to must change together.
    virtual void* GetInterface(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    // Takes a pipe but no user, as the utilities are not bound to a user.
    virtual ISteamUtils* GetUtils(SteamPipeHandle pipe, const char* version) = 0;
    // A plain function pointer without a context argument, so the hook can reach the runner's
    // state through globals only.
    virtual void SetWarningMessageHook(SteamWarningHook hook) = 0;

protected:
    ~ISteamClient() = default;
};

// The flat entry points, looked up by these names.
extern "C" {
using SteamAPI_Init_f = bool (*)();
using SteamAPI_InitSafe_f = bool (*)();
using SteamClient_f = ISteamClient* (*)();
using SteamAPI_RunCallbacks_f = void (*)();
using SteamAPI_Shutdown_f = void (*)();
using SteamAPI_GetHSteamUser_f = SteamUserHandle (*)();
using SteamAPI_GetHSteamPipe_f = SteamPipeHandle (*)();
using SteamAPI_RegisterCallback_f = void (*)(CCallbackBase* object, int32_t callbackId);
using SteamAPI_UnregisterCallback_f = void (*)(CCallbackBase* object);
using SteamAPI_RegisterCallResult_f = void (*)(CCallbackBase* object, SteamApiCall call);
using SteamAPI_UnregisterCallResult_f = void (*)(CCallbackBase* object, SteamApiCall call);
}

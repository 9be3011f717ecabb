// The stand-in store library (see StandIn.h).
#include "StandIn.h"

#include <algorithm>
#include <cstring>

namespace {

// Until a test resets it, the stand-in refuses to start: a game run by hand
// from the build folder, where it lies beside the runner, goes on without it.
StandInState* Unarmed()
{
    auto* s = new StandInState;
    s->initSafe = false;
    return s;
}
StandInState* g_state = Unarmed();

StandInState& S()
{
    return *g_state;
}
void Log(const std::string& call)
{
    S().calls.push_back(call);
}
const char* Text(const std::string& text)
{
    return S().nullTexts ? nullptr : text.c_str();
}
template <class P>
SteamApiCall Answer(const P& data, bool ioFailure = false)
{
    const SteamApiCall call = S().nextCall++;
    StandIn_Queue(g_state, data, call, ioFailure);
    return call;
}
template <size_t N>
void Copy(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

class User final : public ISteamUser {
public:
    bool BLoggedOn() override { return S().loggedOn; }
    SteamId GetSteamID() override { return S().user; }
};

class Friends final : public ISteamFriends {
public:
    const char* GetPersonaName() override { return Text(S().persona); }
    const char* GetFriendPersonaName(SteamId user) override
    {
        static std::string name;
        name = S().personas.count(user) ? S().personas[user] : std::string();
        return Text(name);
    }
    bool RequestUserInformation(SteamId, bool) override { return S().personaFetching; }
    void ActivateGameOverlay(const char* dialog) override { Log(std::string("ActivateGameOverlay(") + dialog + ")"); }
    void ActivateGameOverlayToWebPage(const char* url) override { Log(std::string("OverlayWebPage(") + url + ")"); }
    void ActivateGameOverlayToUser(const char* dialog, SteamId user) override
    {
        Log(std::string("OverlayUser(") + dialog + "," + std::to_string(user) + ")");
    }
    void ActivateGameOverlayToStore(SteamAppId app, int32_t flag) override
    {
        Log("OverlayStore(" + std::to_string(app) + "," + std::to_string(flag) + ")");
    }
};

class Utils final : public ISteamUtils {
public:
    SteamAppId GetAppID() override { return S().appId; }
    uint8_t IsOverlayEnabled() override { return S().overlayEnabled; }
};

class UserStats final : public ISteamUserStats {
public:
    bool RequestCurrentStats() override
    {
        Log("RequestCurrentStats");
        return true;
    }
    uint8_t GetStatInt(const char* name, int32_t* value) override
    {
        auto it = S().statInts.find(name);
        if (it == S().statInts.end()) return 0;
        *value = it->second;
        return 1;
    }
    uint8_t GetStatFloat(const char* name, float* value) override
    {
        auto it = S().statFloats.find(name);
        if (it == S().statFloats.end()) return 0;
        *value = it->second;
        return 1;
    }
    uint8_t SetStatInt(const char* name, int32_t value) override
    {
        Log(std::string("SetStatInt(") + name + "," + std::to_string(value) + ")");
        S().statInts[name] = value;
        return S().setAnswer;
    }
    uint8_t SetStatFloat(const char* name, float value) override
    {
        S().statFloats[name] = value;
        return S().setAnswer;
    }
    uint8_t UpdateAvgRateStat(const char* name, float count, double length) override
    {
        S().statFloats[name] = float(count / length);
        return S().setAnswer;
    }
    uint8_t GetAchievement(const char* name, bool* achieved) override
    {
        auto it = S().achievements.find(name);
        if (it == S().achievements.end()) return 0;
        *achieved = it->second;
        return 1;
    }
    uint8_t SetAchievement(const char* name) override
    {
        Log(std::string("SetAchievement(") + name + ")");
        if (!S().achievements.count(name)) return 0;
        S().achievements[name] = true;
        return S().setAnswer;
    }
    uint8_t ClearAchievement(const char* name) override
    {
        if (!S().achievements.count(name)) return 0;
        S().achievements[name] = false;
        return S().setAnswer;
    }
    uint8_t StoreStats() override
    {
        Log("StoreStats");
        return S().storeAnswer;
    }
    uint8_t ResetAllStats(bool achievementsToo) override
    {
        Log(std::string("ResetAllStats(") + (achievementsToo ? "1" : "0") + ")");
        S().statInts.clear();
        S().statFloats.clear();
        if (achievementsToo)
            for (auto& a : S().achievements) a.second = false;
        return 1;
    }
    SteamApiCall FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override
    {
        Log(std::string("FindOrCreateLeaderboard(") + name + "," + std::to_string(sort) + "," +
            std::to_string(display) + ")");
        if (!S().boards.count(name)) S().boards[name] = 9000 + S().boards.size();
        return Answer(LeaderboardFindResult_t{S().boards[name], 1});
    }
    SteamApiCall FindLeaderboard(const char* name) override
    {
        Log(std::string("FindLeaderboard(") + name + ")");
        auto it = S().boards.find(name);
        return Answer(LeaderboardFindResult_t{it == S().boards.end() ? 0 : it->second,
                                              uint8_t(it == S().boards.end() ? 0 : 1)});
    }
    const char* GetLeaderboardName(SteamLeaderboard board) override
    {
        static std::string name;
        name.clear();
        for (auto& b : S().boards)
            if (b.second == board) name = b.first;
        return Text(name);
    }
    SteamApiCall DownloadLeaderboardEntries(SteamLeaderboard board, int32_t kind, int32_t start,
                                            int32_t end) override
    {
        Log("DownloadLeaderboardEntries(" + std::to_string(board) + "," + std::to_string(kind) + "," +
            std::to_string(start) + "," + std::to_string(end) + ")");
        const int32_t count =
            S().reportedEntryCount >= 0 ? S().reportedEntryCount : int32_t(S().entries.size());
        return Answer(LeaderboardScoresDownloaded_t{board, 555, count});
    }
    uint8_t GetDownloadedLeaderboardEntry(SteamLeaderboardEntries, int32_t index, LeaderboardEntry_t* entry,
                                          int32_t* details, int32_t detailsMax) override
    {
        if (index < 0 || size_t(index) >= S().entries.size()) return 0;
        *entry = S().entries[size_t(index)];
        if (size_t(index) < S().entryDetails.size()) {
            const auto& d = S().entryDetails[size_t(index)];
            std::copy_n(d.begin(), std::min<size_t>(d.size(), size_t(detailsMax)), details);
        }
        return 1;
    }
    SteamApiCall UploadLeaderboardScore(SteamLeaderboard board, int32_t method, int32_t score,
                                        const int32_t* details, int32_t count) override
    {
        std::string words;
        for (int32_t i = 0; i < count; ++i) {
            words += ',';
            words += std::to_string(details[i]);
        }
        Log("UploadLeaderboardScore(" + std::to_string(board) + "," + std::to_string(method) + "," +
            std::to_string(score) + "," + std::to_string(count) + words + ")");
        return Answer(LeaderboardScoreUploaded_t{1, board, score, 1, 1, 2});
    }
};

class Apps final : public ISteamApps {
public:
    const char* GetCurrentGameLanguage() override { return Text(S().language); }
    const char* GetAvailableGameLanguages() override { return Text(S().languages); }
};

class RemoteStorage final : public ISteamRemoteStorage {
public:
    uint8_t FileWrite(const char* name, const void* data, int32_t size) override
    {
        Log(std::string("FileWrite(") + name + "," + std::to_string(size) + ")");
        S().files[name] = std::string(static_cast<const char*>(data), size_t(size));
        return 1;
    }
    int32_t FileRead(const char* name, void* data, int32_t size) override
    {
        auto it = S().files.find(name);
        if (it == S().files.end()) return 0;
        const int32_t n = std::min<int32_t>(size, int32_t(it->second.size()));
        std::memcpy(data, it->second.data(), size_t(n));
        return n;
    }
    uint8_t FileForget(const char* name) override
    {
        Log(std::string("FileForget(") + name + ")");
        return 1;
    }
    uint8_t FileDelete(const char* name) override { return S().files.erase(name) ? 1 : 0; }
    SteamApiCall FileShare(const char* name) override
    {
        Log(std::string("FileShare(") + name + ")");
        RemoteStorageFileShareResult_t r{};
        r.result = S().shareResult;
        Copy(r.name, name);
        return Answer(r);
    }
    uint8_t SetSyncPlatforms(const char* name, int32_t platforms) override
    {
        Log(std::string("SetSyncPlatforms(") + name + "," + std::to_string(platforms) + ")");
        return 1;
    }
    uint8_t FileExists(const char* name) override { return S().files.count(name) ? 1 : 0; }
    uint8_t FilePersisted(const char* name) override { return S().files.count(name) ? 1 : 0; }
    int32_t GetFileSize(const char* name) override
    {
        auto it = S().files.find(name);
        return it == S().files.end() ? 0 : int32_t(it->second.size());
    }
    uint8_t GetQuota(int32_t* total, int32_t* available) override
    {
        *total = 1000000;
        int32_t used = 0;
        for (auto& f : S().files) used += int32_t(f.second.size());
        *available = *total - used;
        return 1;
    }
    uint8_t IsCloudEnabledForAccount() override { return 1; }
    uint8_t IsCloudEnabledForApp() override { return 1; }
    SteamApiCall PublishWorkshopFile(const char* file, const char* preview, SteamAppId app, const char* title,
                                     const char* description, int32_t, const SteamStringList*, int32_t) override
    {
        Log(std::string("PublishWorkshopFile(") + file + "," + preview + "," + std::to_string(app) + "," + title +
            "," + description + ")");
        return Answer(RemoteStoragePublishFileResult_t{1, 31337, 0});
    }
    SteamApiCall UGCDownloadToLocation(SteamUgcHandle content, const char* path, uint32_t priority) override
    {
        Log("UGCDownloadToLocation(" + std::to_string(content) + "," + path + "," + std::to_string(priority) + ")");
        RemoteStorageDownloadUGCResult_t r{};
        r.result = 1;
        r.file = content;
        Copy(r.name, "content.bin");
        return Answer(r);
    }
};

class Screenshots final : public ISteamScreenshots {
public:
    void HookScreenshots(bool hook) override { Log(std::string("HookScreenshots(") + (hook ? "1" : "0") + ")"); }
    SteamScreenshotHandle AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t w,
                                                 int32_t h) override
    {
        Log(std::string("AddScreenshotToLibrary(") + path + "," + (thumbnail ? thumbnail : "null") + "," +
            std::to_string(w) + "," + std::to_string(h) + ")");
        return S().screenshotHandle;
    }
};

class Ugc final : public ISteamUGC {
public:
    SteamApiCall CreateItem(SteamAppId app, int32_t type) override
    {
        Log("CreateItem(" + std::to_string(app) + "," + std::to_string(type) + ")");
        return Answer(CreateItemResult_t{1, 4242, 1});
    }
    SteamUgcUpdateHandle StartItemUpdate(SteamAppId app, SteamPublishedFileId file) override
    {
        Log("StartItemUpdate(" + std::to_string(app) + "," + std::to_string(file) + ")");
        return 0x5000000000000001ull;
    }
    uint8_t SetItemTitle(SteamUgcUpdateHandle, const char* t) override { return Set("SetItemTitle", t); }
    uint8_t SetItemDescription(SteamUgcUpdateHandle, const char* t) override { return Set("SetItemDescription", t); }
    uint8_t SetItemVisibility(SteamUgcUpdateHandle, int32_t v) override
    {
        return Set("SetItemVisibility", std::to_string(v));
    }
    uint8_t SetItemTags(SteamUgcUpdateHandle, const SteamStringList* tags) override
    {
        std::string all;
        for (int32_t i = 0; i < tags->count; ++i) all += std::string(i ? "|" : "") + tags->strings[i];
        return Set("SetItemTags", all);
    }
    uint8_t SetItemContent(SteamUgcUpdateHandle, const char* f) override { return Set("SetItemContent", f); }
    uint8_t SetItemPreview(SteamUgcUpdateHandle, const char* f) override { return Set("SetItemPreview", f); }
    SteamApiCall SubmitItemUpdate(SteamUgcUpdateHandle, const char* note) override
    {
        Log(std::string("SubmitItemUpdate(") + note + ")");
        return Answer(SubmitItemUpdateResult_t{1, 0});
    }
    int32_t GetItemUpdateProgress(SteamUgcUpdateHandle, uint64_t* processed, uint64_t* total) override
    {
        *processed = 50;
        *total = 200;
        return S().updateStatus;
    }
    SteamApiCall SubscribeItem(SteamPublishedFileId file) override
    {
        Log("SubscribeItem(" + std::to_string(file) + ")");
        return Answer(RemoteStorageSubscribePublishedFileResult_t{1, file});
    }
    SteamApiCall UnsubscribeItem(SteamPublishedFileId file) override
    {
        return Answer(RemoteStorageUnsubscribePublishedFileResult_t{1, file});
    }
    uint32_t GetNumSubscribedItems() override
    {
        return S().reportedSubscribed != 0xFFFFFFFFu ? S().reportedSubscribed : uint32_t(S().subscribed.size());
    }
    uint32_t GetSubscribedItems(SteamPublishedFileId* files, uint32_t capacity) override
    {
        const uint32_t n = std::min<uint32_t>(capacity, uint32_t(S().subscribed.size()));
        std::copy_n(S().subscribed.begin(), n, files);
        return S().writtenSubscribed != 0xFFFFFFFFu ? S().writtenSubscribed : n;
    }
    uint32_t GetItemState(SteamPublishedFileId file) override
    {
        return S().itemState.count(file) ? S().itemState[file] : 0;
    }
    uint8_t GetItemInstallInfo(SteamPublishedFileId file, uint64_t* size, char* folder, uint32_t capacity,
                               uint32_t* stamp) override
    {
        auto it = S().installed.find(file);
        if (it == S().installed.end()) return 0;
        *size = 12345;
        *stamp = 1;
        std::snprintf(folder, capacity, "%s", it->second.c_str());
        return 1;
    }
    uint8_t GetItemDownloadInfo(SteamPublishedFileId file, uint64_t* downloaded, uint64_t* total) override
    {
        if (!S().itemState.count(file)) return 0;
        *downloaded = 10;
        *total = 20;
        return 1;
    }
    SteamApiCall RequestUGCDetails(SteamPublishedFileId file, uint32_t) override
    {
        SteamUGCRequestUGCDetailsResult_t r{};
        r.details = S().queryResults.empty() ? SteamUGCDetails_t{} : S().queryResults[0];
        r.details.file = file;
        r.cachedData = 1;
        return Answer(r);
    }
    SteamUgcQueryHandle CreateQueryUserUGCRequest(uint32_t account, int32_t list, int32_t match, int32_t sort,
                                                  SteamAppId creator, SteamAppId consumer, uint32_t page) override
    {
        Log("CreateQueryUser(" + std::to_string(account) + "," + std::to_string(list) + "," + std::to_string(match) +
            "," + std::to_string(sort) + "," + std::to_string(creator) + "," + std::to_string(consumer) + "," +
            std::to_string(page) + ")");
        return 0x7000000000000002ull;
    }
    SteamUgcQueryHandle CreateQueryAllUGCRequest(int32_t type, int32_t match, SteamAppId creator,
                                                 SteamAppId consumer, uint32_t page) override
    {
        Log("CreateQueryAll(" + std::to_string(type) + "," + std::to_string(match) + "," + std::to_string(creator) +
            "," + std::to_string(consumer) + "," + std::to_string(page) + ")");
        return 0x7000000000000003ull;
    }
    uint8_t SetCloudFileNameFilter(SteamUgcQueryHandle, const char* t) override { return Set("NameFilter", t); }
    uint8_t SetMatchAnyTag(SteamUgcQueryHandle, bool b) override { return Set("MatchAnyTag", b ? "1" : "0"); }
    uint8_t SetSearchText(SteamUgcQueryHandle, const char* t) override { return Set("SearchText", t); }
    uint8_t SetRankedByTrendDays(SteamUgcQueryHandle, uint32_t d) override
    {
        return Set("TrendDays", std::to_string(d));
    }
    uint8_t AddRequiredTag(SteamUgcQueryHandle, const char* t) override { return Set("RequiredTag", t); }
    uint8_t AddExcludedTag(SteamUgcQueryHandle, const char* t) override { return Set("ExcludedTag", t); }
    uint8_t SetReturnLongDescription(SteamUgcQueryHandle, bool b) override { return Set("LongDesc", b ? "1" : "0"); }
    uint8_t SetReturnTotalOnly(SteamUgcQueryHandle, bool b) override { return Set("TotalOnly", b ? "1" : "0"); }
    uint8_t SetAllowCachedResponse(SteamUgcQueryHandle, uint32_t s) override
    {
        return Set("Cached", std::to_string(s));
    }
    SteamApiCall SendQueryUGCRequest(SteamUgcQueryHandle query) override
    {
        const uint32_t n =
            S().reportedResults != 0xFFFFFFFFu ? S().reportedResults : uint32_t(S().queryResults.size());
        return Answer(SteamUGCQueryCompleted_t{query, 1, n, n + 10, 0});
    }
    uint8_t GetQueryUGCResult(SteamUgcQueryHandle, uint32_t index, SteamUGCDetails_t* details) override
    {
        if (index >= S().queryResults.size()) return 0;
        *details = S().queryResults[index];
        return 1;
    }
    uint8_t ReleaseQueryUGCRequest(SteamUgcQueryHandle query) override
    {
        S().released.push_back(query);
        return 1;
    }

private:
    static uint8_t Set(const char* what, const std::string& value)
    {
        Log(std::string(what) + "(" + value + ")");
        return 1;
    }
};

User s_user;
Friends s_friends;
Utils s_utils;
UserStats s_stats;
Apps s_apps;
RemoteStorage s_storage;
Screenshots s_screenshots;
Ugc s_ugc;
int s_other;

class Client final : public ISteamClient {
public:
    void* GetInterface(SteamUserHandle, SteamPipeHandle, const char* version) override
    {
        if (S().missingInterfaces.count(version)) return nullptr;
        const std::string v = version;
        if (v == "SteamUser018") return static_cast<ISteamUser*>(&s_user);
        if (v == "SteamFriends015") return static_cast<ISteamFriends*>(&s_friends);
        if (v == "STEAMUSERSTATS_INTERFACE_VERSION011") return static_cast<ISteamUserStats*>(&s_stats);
        if (v == "STEAMAPPS_INTERFACE_VERSION007") return static_cast<ISteamApps*>(&s_apps);
        if (v == "STEAMREMOTESTORAGE_INTERFACE_VERSION013") return static_cast<ISteamRemoteStorage*>(&s_storage);
        if (v == "STEAMSCREENSHOTS_INTERFACE_VERSION002") return static_cast<ISteamScreenshots*>(&s_screenshots);
        if (v == "STEAMUGC_INTERFACE_VERSION007") return static_cast<ISteamUGC*>(&s_ugc);
        return &s_other;
    }
    ISteamUtils* GetUtils(SteamPipeHandle, const char* version) override
    {
        return S().missingInterfaces.count(version) ? nullptr : &s_utils;
    }
    void SetWarningMessageHook(SteamWarningHook hook) override
    {
        Log("SetWarningMessageHook");
        if (hook) hook(0, "stand-in warning hook installed\n");
    }
};
Client s_client;

} // namespace

extern "C" {

StandInState* StandIn_State()
{
    return g_state;
}

void StandIn_Reset()
{
    delete g_state;
    g_state = new StandInState;
}

bool SteamAPI_Init()
{
    Log("SteamAPI_Init");
    return true;
}
bool SteamAPI_InitSafe()
{
    Log("SteamAPI_InitSafe");
    return S().initSafe;
}
ISteamClient* SteamClient()
{
    return &s_client;
}
#ifndef STANDIN_WITHOUT_RUN_CALLBACKS
void SteamAPI_RunCallbacks()
{
    std::vector<StandInDelivery> due;
    due.swap(S().pending);
    for (StandInDelivery& d : due) {
        if (d.call == 0) {
            // A copy: a receiver may unregister others while it runs.
            const auto receivers = S().receivers;
            for (auto& r : receivers)
                if (r.second == d.callbackId) r.first->Run(d.bytes.data());
            continue;
        }
        auto it = S().callResults.find(d.call);
        if (it == S().callResults.end()) continue;
        CCallbackBase* receiver = it->second;
        if (!d.deliverAs) {
            S().callResults.erase(it);
            receiver->m_nCallbackFlags &= uint8_t(~1u);
        }
        receiver->Run(d.bytes.data(), d.ioFailure, d.deliverAs ? d.deliverAs : d.call);
    }
}
#endif
void SteamAPI_Shutdown()
{
    Log("SteamAPI_Shutdown");
}
SteamUserHandle SteamAPI_GetHSteamUser()
{
    return 1;
}
SteamPipeHandle SteamAPI_GetHSteamPipe()
{
    return 2;
}
void SteamAPI_RegisterCallback(CCallbackBase* object, int32_t id)
{
    object->m_nCallbackFlags |= 1;
    S().receivers.emplace_back(object, id);
}
void SteamAPI_UnregisterCallback(CCallbackBase* object)
{
    object->m_nCallbackFlags &= uint8_t(~1u);
    auto& r = S().receivers;
    r.erase(std::remove_if(r.begin(), r.end(), [&](auto& e) { return e.first == object; }), r.end());
}
void SteamAPI_RegisterCallResult(CCallbackBase* object, SteamApiCall call)
{
    object->m_nCallbackFlags |= 1;
    S().callResults[call] = object;
}
void SteamAPI_UnregisterCallResult(CCallbackBase* object, SteamApiCall call)
{
    auto it = S().callResults.find(call);
    if (it != S().callResults.end() && it->second == object) S().callResults.erase(it);
}

} // extern "C"

/*
 * Bridges Steam's workshop interface to scripts: a request returns an id at once, and its answer
 * comes back later as an event map carrying that id. Request and UGC_Download create a
 * CUgcRequest, which fills its map when Steam answers, posts it and deletes itself. CUGCCallbacks
 * handles the notices that belong to no request, such as subscriptions and installs. Install
 * folders reach the write path list through UGC_AddAllowedFolder at start-up, on an install notice
 * and when a script asks for install info. The setters for updates and queries answer at once.
 */
#include "Steam/Steam_UGC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "IO/AsyncRequest.h"
#include "IO/File_Folders.h"
#include "IO/File_Names.h"
#include "IO/LoadSave.h"
#include "IO/PathList.h"
#include "IO/Runner_Directories.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Callback.h"
#include "Steam/Steam_Events.h"
#include "Steam/Steam_LocalFile.h"

namespace {

// Bits of the answer of GetItemState, tested one by one because several can be set together: 12 is
// 4 + 8, an installed item that needs an update.
constexpr uint32_t kStateLegacy = 2, kStateInstalled = 4, kStateNeedsUpdate = 8, kStateDownloading = 16,
                   kStateDownloadPending = 32;

ISteamUGC* Ugc()
{
    return Steam_Interfaces() ? Steam_Interfaces()->ugc : nullptr;
}

// A fixed text field of an answer, which may lack its terminator.
template <size_t N>
std::string Field(const char (&text)[N])
{
    // The length stops at N, so a field of 4 holding a, b, c, d without a zero gives "abcd" and
    // reads nothing beyond it.
    return std::string(text, strnlen(text, N));
}

int32_t NewMap(std::initializer_list<DsMapPair> pairs)
{
    return DsMap_CreateFromPairs(pairs);
}

// Listens for as long as the object lives: its three members register with this, so Steam_UGC_Init
// creates it and Steam_UGC_Shutdown deletes it. Notices that carry another app's id are dropped.
class CUGCCallbacks {
public:
    void OnItemSubscribed(RemoteStoragePublishedFileSubscribed_t* data) { Notice(data->app, data->file, true); }
    void OnItemUnsubscribed(RemoteStoragePublishedFileUnsubscribed_t* data) { Notice(data->app, data->file, false); }
    void OnItemInstalled(ItemInstalled_t* data)
    {
        if (data->app != Steam_AppId()) return;
        Console_Output()->Output("SteamUGC - an item was installed (%x)\n", uint32_t(data->file));
        // Done before the event is posted, so the folder is already on the path list when the
        // script hears of the install.
        UGC_AllowItemFolder(data->file);
        const int32_t map = NewMap({{"event_type", 0, "ugc_item_installed"}});
        // An id has 64 bits and a double is exact only up to 2 to the 53rd, so ids go through this
        // helper instead of being stored as reals.
        Steam_MapAddUInt64(map, "published_file_id", data->file);
        Steam_PostEvent(map);
    }

    CCallback<CUGCCallbacks, RemoteStoragePublishedFileSubscribed_t> subscribed{this,
                                                                                &CUGCCallbacks::OnItemSubscribed};
    CCallback<CUGCCallbacks, RemoteStoragePublishedFileUnsubscribed_t> unsubscribed{
        this, &CUGCCallbacks::OnItemUnsubscribed};
    CCallback<CUGCCallbacks, ItemInstalled_t> installed{this, &CUGCCallbacks::OnItemInstalled};

private:
    // Shared by both subscription notices, which differ just in log text and event type. The log
    // shows the low 32 bits of the id; the event carries all 64.
    static void Notice(SteamAppId app, SteamPublishedFileId file, bool subscribed)
    {
        if (app != Steam_AppId()) return;
        Console_Output()->Output(subscribed ? "Steam UGC - an item was subscribed (%ld)\n"
                                           : "Steam UGC - an item was unsubscribed (%ld)\n",
                                long(uint32_t(file)));
        const int32_t map = NewMap({{"event_type", 0, subscribed ? "ugc_item_subscribed" : "ugc_item_unsubscribed"}});
        Steam_MapAddUInt64(map, "published_file_id", file);
        Steam_PostEvent(map);
    }
};
CUGCCallbacks* s_callbacks = nullptr;

// Reads the result code of an answer. The details answer keeps its code one level deeper, so it
// has the plain overload below, which the compiler prefers to the template.
template <class P>
int32_t ResultOf(const P* data)
{
    return data->result;
}
int32_t ResultOf(const SteamUGCRequestUGCDetailsResult_t* data)
{
    return data->details.result;
}

// A handler that waits for one answer of type P and posts its event.
template <class P>
class CUgcRequest final : public CSteamPending {
public:
    using Build = void (*)(CUgcRequest* self, P* data, int32_t map);
    // The event type is kept as a bare pointer and read when the answer arrives, so it must
    // outlive the request; the callers here pass string literals.
    CUgcRequest(int32_t id, const char* eventType, Build build) : m_id(id), m_eventType(eventType), m_build(build)
    {
    }
    // May delete the object before returning, so the caller must set everything beforehand and not
    // touch the request afterwards.
    void Arm(SteamApiCall c)
    {
        call.Set(c, this, &CUgcRequest::OnAnswer);
        if (!call.IsActive()) delete this;  // nothing will answer
    }
    // Builds the keys common to these events, lets the build function add those of its answer
    // type, then posts the map. The object is gone when this returns.
    void OnAnswer(P* data, bool ioFailure)
    {
        const int32_t map = NewMap({{"event_type", 0, m_eventType}, {"id", double(m_id), nullptr}});
        // An IO failure is reported as result 0, which a script can tell from Steam's success code
        // 1.
        DsMap_AddReal(map, "result", ioFailure ? 0 : ResultOf(data));
        m_build(this, data, map);
        Steam_PostEvent(map);
        delete this;
    }

    std::string destination;  // downloads: the name the script gave
    CCallResult<CUgcRequest, P> call;

private:
    int32_t m_id;
    const char* m_eventType;
    Build m_build;
};

// Requests that go out only with the interface; the id is taken either way.
template <class P>
int32_t Request(const char* eventType, typename CUgcRequest<P>::Build build, SteamApiCall (*send)(ISteamUGC*, void*),
                void* arguments, const std::string& destination = {})
{
    const int32_t id = AsyncRequest_TakeNextId();
    ISteamUGC* ugc = Ugc();
    // The caller still gets an id, but no event will follow for it.
    if (!ugc) return id;
    auto* h = new CUgcRequest<P>(id, eventType, build);
    // Set before Arm, which may delete the handler.
    h->destination = destination;
    // The send function runs here, before Request returns, so its arguments may point at the
    // caller's local variables.
    h->Arm(send(ugc, arguments));
    return id;
}

void AddDetailsKeys(const SteamUGCDetails_t& d, int32_t map)
{
    UGC_AddDetailsToMap(d, map);
}

} // namespace

void Steam_UGC_Init()
{
    // Deleting first lets the function run twice without leaving two listeners that would post
    // each notice twice.
    delete s_callbacks;
    s_callbacks = new CUGCCallbacks;
    if (Steam_LoggedOn()) Console_Output()->Output("Logged in steam user id %ld\n", long(uint32_t(Steam_UserId())));
    ISteamUGC* ugc = Ugc();
    if (!ugc) {
        Console_Output()->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = ugc->GetNumSubscribedItems();
    Console_Output()->Output("Found %d subscribed items\n", int(count));
    if (count == 0) return;
    // The library's count is outside data: a bounded buffer, and never more
    // ids than it holds.
    std::vector<SteamPublishedFileId> ids(std::min<uint32_t>(count, 65536));
    const uint32_t got = std::min<uint32_t>(ugc->GetSubscribedItems(ids.data(), uint32_t(ids.size())),
                                            uint32_t(ids.size()));
    // Covers items installed before this run, without waiting for an install notice.
    for (uint32_t i = 0; i < got; ++i) UGC_AllowItemFolder(ids[i]);
}

void Steam_UGC_Shutdown()
{
    delete s_callbacks;
    s_callbacks = nullptr;
}

// Looks up where an item is installed and lists that folder. An item for which Steam has no
// install info is passed over silently.
void UGC_AllowItemFolder(SteamPublishedFileId file)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc) return;
    const uint32_t state = ugc->GetItemState(file);
    char folder[1024] = {};
    uint64_t size = 0;
    uint32_t stamp = 0;
    if (ugc->GetItemInstallInfo(file, &size, folder, sizeof folder, &stamp)) {
        // Ends the text even if all 1024 bytes were filled.
        folder[sizeof folder - 1] = 0;
        UGC_AddAllowedFolder(folder, state);
    }
}

void UGC_AddAllowedFolder(const char* folder, uint32_t state)
{
    if (!folder || !*folder) return;
    // For a legacy item Steam's path names a single file and not a folder, so the directory
    // holding that file is listed instead.
    const std::string path = (state & kStateLegacy) ? File_DirectoryOf(folder) : std::string(folder);
    // A path under an already listed prefix is skipped, so the repeated calls from start-up,
    // notices and scripts do not make the list grow.
    if (PathList_ContainsPrefix(PathList_Write(), path)) return;
    Console_Output()->Output("Adding Workshop Item to whitelist: %s\n", path.c_str());
    PathList_Add(PathList_Write(), path.c_str(), true);
}

// Used for a single details answer and for the items of a query, so scripts find the same keys in
// both. Ids and file handles take the 64-bit helper; text fields go through Field in case they
// lack a terminator.
void UGC_AddDetailsToMap(const SteamUGCDetails_t& d, int32_t map)
{
    Steam_MapAddUInt64(map, "published_file_id", d.file);
    DsMap_AddReal(map, "result", d.result);
    DsMap_AddReal(map, "file_type", d.fileType);
    DsMap_AddReal(map, "creator_app_id", d.creatorApp);
    DsMap_AddReal(map, "consumer_app_id", d.consumerApp);
    DsMap_AddString(map, "title", Field(d.title).c_str());
    DsMap_AddString(map, "description", Field(d.description).c_str());
    Steam_MapAddUInt64(map, "steam_id_owner", d.owner);
    DsMap_AddReal(map, "time_created", d.timeCreated);
    DsMap_AddReal(map, "time_updated", d.timeUpdated);
    DsMap_AddReal(map, "time_added_to_user_list", d.timeAddedToUserList);
    DsMap_AddReal(map, "visibility", d.visibility);
    DsMap_AddReal(map, "banned", d.banned ? 1 : 0);
    DsMap_AddReal(map, "accepted_for_use", d.acceptedForUse ? 1 : 0);
    DsMap_AddReal(map, "tags_truncated", d.tagsTruncated ? 1 : 0);
    DsMap_AddString(map, "tags", Field(d.tags).c_str());
    Steam_MapAddUInt64(map, "handle_file", d.fileHandle);
    Steam_MapAddUInt64(map, "handle_preview_file", d.previewFileHandle);
    DsMap_AddString(map, "filename", Field(d.fileName).c_str());
    DsMap_AddReal(map, "file_size", d.fileSize);
    DsMap_AddReal(map, "preview_file_size", d.previewFileSize);
    DsMap_AddString(map, "url", Field(d.url).c_str());
    DsMap_AddReal(map, "votes_up", d.votesUp);
    DsMap_AddReal(map, "votes_down", d.votesDown);
    DsMap_AddReal(map, "score", d.score);
    DsMap_AddReal(map, "num_children", d.numChildren);
    // The low half of a Steam id is the account number. It is stored as a signed value, so
    // 0xFFFFFFFF appears as -1.
    DsMap_AddReal(map, "account_id_owner", int32_t(uint32_t(d.owner)));
}

// Returns the request id; the id of the new item comes in published_file_id of the event.
int32_t UGC_CreateItem(SteamAppId consumerApp, int32_t fileType)
{
    // The send function is a plain function pointer, whose lambda cannot capture, so the arguments
    // travel in this local structure through a void pointer.
    struct Args {
        SteamAppId app;
        int32_t type;
    } a{consumerApp, fileType};
    return Request<CreateItemResult_t>(
        "ugc_create_item",
        [](CUgcRequest<CreateItemResult_t>*, CreateItemResult_t* d, int32_t map) {
            DsMap_AddReal(map, "legal_agreement_required", d->legalAgreementRequired ? 1 : 0);
            Steam_MapAddUInt64(map, "published_file_id", d->file);
        },
        [](ISteamUGC* u, void* p) {
            auto* x = static_cast<Args*>(p);
            return u->CreateItem(x->app, x->type);
        },
        &a);
}

int32_t UGC_SubmitItemUpdate(SteamUgcUpdateHandle update, const char* changeNote)
{
    struct Args {
        SteamUgcUpdateHandle update;
        // Borrowed from the caller, which is enough because SubmitItemUpdate is called before this
        // function returns.
        const char* note;
    } a{update, changeNote ? changeNote : ""};
    return Request<SubmitItemUpdateResult_t>(
        "ugc_update_item",
        [](CUgcRequest<SubmitItemUpdateResult_t>*, SubmitItemUpdateResult_t* d, int32_t map) {
            DsMap_AddReal(map, "legal_agreement_required", d->legalAgreementRequired ? 1 : 0);
        },
        [](ISteamUGC* u, void* p) {
            auto* x = static_cast<Args*>(p);
            return u->SubmitItemUpdate(x->update, x->note);
        },
        &a);
}

int32_t UGC_SubscribeItem(SteamPublishedFileId file, bool subscribe)
{
    // The two directions have different answer types, hence two instances of Request; the events
    // differ in type but have the same keys. The address of the parameter is valid because it is
    // read before Request returns.
    if (subscribe)
        return Request<RemoteStorageSubscribePublishedFileResult_t>(
            "ugc_subscribe_item",
            [](CUgcRequest<RemoteStorageSubscribePublishedFileResult_t>*,
               RemoteStorageSubscribePublishedFileResult_t* d,
               int32_t map) { Steam_MapAddUInt64(map, "published_file_id", d->file); },
            [](ISteamUGC* u, void* p) { return u->SubscribeItem(*static_cast<SteamPublishedFileId*>(p)); }, &file);
    return Request<RemoteStorageUnsubscribePublishedFileResult_t>(
        "ugc_unsubscribe_item",
        [](CUgcRequest<RemoteStorageUnsubscribePublishedFileResult_t>*,
           RemoteStorageUnsubscribePublishedFileResult_t* d,
           int32_t map) { Steam_MapAddUInt64(map, "published_file_id", d->file); },
        [](ISteamUGC* u, void* p) { return u->UnsubscribeItem(*static_cast<SteamPublishedFileId*>(p)); }, &file);
}

// Asks for one item's details; maxAge is the age in seconds up to which Steam may answer from its
// cache, and cached_data in the event tells whether it did.
int32_t UGC_RequestItemDetails(SteamPublishedFileId file, uint32_t maxAge)
{
    struct Args {
        SteamPublishedFileId file;
        uint32_t age;
    } a{file, maxAge};
    return Request<SteamUGCRequestUGCDetailsResult_t>(
        "ugc_item_details",
        [](CUgcRequest<SteamUGCRequestUGCDetailsResult_t>*, SteamUGCRequestUGCDetailsResult_t* d, int32_t map) {
            DsMap_AddReal(map, "cached_data", d->cachedData ? 1 : 0);
            // With another result the event has its type, id, result and cached_data, but none of
            // the item's keys.
            if (d->details.result == 1) AddDetailsKeys(d->details, map);
        },
        [](ISteamUGC* u, void* p) {
            auto* x = static_cast<Args*>(p);
            return u->RequestUGCDetails(x->file, x->age);
        },
        &a);
}

// Sends a prepared query and hands over its handle: once the answer has been turned into maps, the
// handle is released.
int32_t UGC_SendQuery(SteamUgcQueryHandle query)
{
    return Request<SteamUGCQueryCompleted_t>(
        "ugc_query",
        [](CUgcRequest<SteamUGCQueryCompleted_t>*, SteamUGCQueryCompleted_t* d, int32_t map) {
            DsMap_AddReal(map, "num_results", d->numResults);
            DsMap_AddReal(map, "total_matching", d->totalMatching);
            Steam_MapAddUInt64(map, "ugc_query_handle", d->query);
            DsMap_AddReal(map, "cached_data", d->cachedData ? 1 : 0);
            ISteamUGC* ugc = Ugc();
            if (!ugc) return;
            // The results_list key exists only for a successful query with results, so a script
            // must check result and num_results before reading it.
            if (d->result == 1 && d->numResults > 0) {
                const int32_t list = DsList_CreateEmpty();
                DsMap_AddListId(map, "results_list", list);
                // The count is the library's: each index is read on its own,
                // and an index it cannot answer is skipped.
                auto* details = new SteamUGCDetails_t;
                for (uint32_t i = 0; i < d->numResults; ++i) {
                    // The one buffer serves all items, and zeroing it keeps the previous item's
                    // fields from showing up in the next.
                    std::memset(details, 0, sizeof *details);
                    // Because of such skips the list can be shorter than num_results says.
                    if (ugc->GetQueryUGCResult(d->query, i, details) != 1) continue;
                    const int32_t item = DsMap_CreateEmpty();
                    UGC_AddDetailsToMap(*details, item);
                    DsList_AddMapId(list, item);
                }
                delete details;
            }
            // The items have been copied into maps by now. The ugc_query_handle in the event
            // therefore names a released query and must not be used for further calls.
            ugc->ReleaseQueryUGCRequest(d->query);
        },
        [](ISteamUGC* u, void* p) { return u->SendQueryUGCRequest(*static_cast<SteamUgcQueryHandle*>(p)); },
        &query);
}

// Builds its handler by hand, because the download goes through the remote storage interface while
// Request sends through the workshop one. The id rule is the same: without the interface an id is
// returned and no event follows.
int32_t UGC_Download(SteamUgcHandle content, const char* destination)
{
    // Two names are kept: this one, cut to 1023 characters, is reported as dest_filename, while
    // the one with the save directory in front, cut to 2047, is where Steam writes.
    const std::string given = std::string(destination ? destination : "").substr(0, 1023);
    const std::string path = (Runner_GetSaveDirectory() + given).substr(0, 2047);
    const int32_t id = AsyncRequest_TakeNextId();
    ISteamRemoteStorage* storage = Steam_Interfaces() ? Steam_Interfaces()->remoteStorage : nullptr;
    if (!storage) return id;
    auto* h = new CUgcRequest<RemoteStorageDownloadUGCResult_t>(
        id, "ugc_download",
        [](CUgcRequest<RemoteStorageDownloadUGCResult_t>* self, RemoteStorageDownloadUGCResult_t* d, int32_t map) {
            DsMap_AddString(map, "original_filename", Field(d->name).c_str());
            DsMap_AddString(map, "dest_filename", self->destination.c_str());
            Steam_MapAddUInt64(map, "ugc_handle", d->file);
        });
    h->destination = given;
    h->Arm(storage->UGCDownloadToLocation(content, path.c_str(), 0));
    return id;
}

int UGC_SetItemContent(SteamUgcUpdateHandle update, const char* folder)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc || !folder) return 0;
    // The same order as in Steam_FindLocalFile, save area and then bundle, but tested for a
    // directory instead of a file.
    std::string path = LoadSave_MapWritePath(folder);
    if (path.empty() || !File_DirectoryExists(path)) {
        path = LoadSave_MapReadPath(folder);
        if (path.empty() || !File_DirectoryExists(path)) {
            Console_Output()->Output("ERROR:failed to find content directory %s\n", folder);
            return 0;
        }
    }
    Console_Output()->Output("Found content directory: %s\n", path.c_str());
    // 1 means that Steam accepted the folder for this update; the upload begins with
    // UGC_SubmitItemUpdate.
    const int answer = ugc->SetItemContent(update, path.c_str()) ? 1 : 0;
    Console_Output()->Output("SetItemContent result=%d\n", answer);
    return answer;
}

int UGC_SetItemPreview(SteamUgcUpdateHandle update, const char* file)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc) return 0;
    // A null name gives an empty path here and ends in the error below.
    const std::string path = Steam_FindLocalFile(file);
    if (path.empty()) {
        Console_Output()->Output("ERROR:failed to find preview file %s\n", file ? file : "");
        return 0;
    }
    Console_Output()->Output("found preview file: %s\n", path.c_str());
    const int answer = ugc->SetItemPreview(update, path.c_str()) ? 1 : 0;
    Console_Output()->Output("SetItemPreview result=%d\n", answer);
    return answer;
}

int UGC_SetItemTags(SteamUgcUpdateHandle update, const std::vector<std::string>& tags)
{
    ISteamUGC* ugc = Ugc();
    // An empty list is refused with 0 and does not reach Steam.
    if (!ugc || tags.empty()) return 0;
    // These pointers borrow the text of tags, which must stay unchanged until SetItemTags returns.
    std::vector<const char*> texts;
    for (const std::string& t : tags) texts.push_back(t.c_str());
    const SteamStringList list{texts.data(), int32_t(texts.size())};
    return ugc->SetItemTags(update, &list) ? 1 : 0;
}

int UGC_GetItemUpdateProgress(SteamUgcUpdateHandle update, int32_t mapId)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc) return 0;
    uint64_t processed = 0, total = 0;
    const int32_t status = ugc->GetItemUpdateProgress(update, &processed, &total);
    // Indexed by the status code, from 0 for Invalid to 5 for CommittingChanges. The range check
    // below turns other codes, such as 6 or -1, into "unknown".
    static const char* const kNames[] = {"Invalid",           "PreparingConfig",      "PreparingContent",
                                         "UploadingContent",  "UploadingPreviewFile", "CommittingChanges"};
    // A negative map id means that no map is wanted; the call still returns 1.
    if (mapId >= 0) {
        DsMap_Clear(mapId);
        DsMap_AddReal(mapId, "status_code", status);
        DsMap_AddString(mapId, "status_string", status >= 0 && status <= 5 ? kNames[status] : "unknown");
        DsMap_AddReal(mapId, "bytes_processed", double(processed));
        DsMap_AddReal(mapId, "bytes_total", double(total));
    }
    // Says that the interface was there, not that the update is running; status_code tells that.
    return 1;
}

int UGC_GetSubscribedItems(int32_t listId)
{
    ISteamUGC* ugc = Ugc();
    if (listId < 0 || !ugc) return 0;
    // Cleared before the count is read, so a user without subscriptions gets an empty list and not
    // the old entries.
    DsList_ClearById(listId);
    const uint32_t count = ugc->GetNumSubscribedItems();
    if (count == 0) return 0;
    // Caps the buffer at 65536 ids of 8 bytes, 512 KiB, whatever count Steam reports.
    std::vector<SteamPublishedFileId> ids(std::min<uint32_t>(count, 65536));
    const uint32_t got = std::min<uint32_t>(ugc->GetSubscribedItems(ids.data(), uint32_t(ids.size())),
                                            uint32_t(ids.size()));
    // The id is passed as its low and high halves: 0x0000000500000007 goes in as 7 and 5.
    for (uint32_t i = 0; i < got; ++i) DsList_AddInt64(listId, uint32_t(ids[i]), uint32_t(ids[i] >> 32));
    return int(got);
}

int UGC_GetItemInstallInfo(SteamPublishedFileId file, int32_t mapId)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc) return 0;
    const uint32_t state = ugc->GetItemState(file);
    char folder[512] = {};
    uint64_t size = 0;
    uint32_t stamp = 0;
    const bool info = ugc->GetItemInstallInfo(file, &size, folder, sizeof folder, &stamp) != 0;
    folder[sizeof folder - 1] = 0;
    if (mapId >= 0) {
        // Cleared before the result is looked at, so a failed lookup leaves an empty map and no
        // stale values.
        DsMap_Clear(mapId);
        if (!info) return 0;
        DsMap_AddReal(mapId, "size_on_disk", double(size));
        DsMap_AddReal(mapId, "legacy_item", (state & kStateLegacy) ? 1 : 0);
        DsMap_AddString(mapId, "folder", folder);
    }
    // Reached without info when the map id is negative, since the check above lies inside the map
    // branch.
    if (!info) return 0;
    // The map keeps the path as Steam gave it; for a legacy item the step to its directory happens
    // in this call.
    UGC_AddAllowedFolder(folder, state);
    return 1;
}

// Reports the state of a download. If Steam has no download info the map is left empty and the
// answer is 0; without the interface the map is not touched at all.
int UGC_GetItemUpdateInfo(SteamPublishedFileId file, int32_t mapId)
{
    ISteamUGC* ugc = Ugc();
    if (!ugc) return 0;
    uint64_t downloaded = 0, total = 0;
    const bool info = ugc->GetItemDownloadInfo(file, &downloaded, &total) != 0;
    const uint32_t state = ugc->GetItemState(file);
    if (mapId >= 0) {
        DsMap_Clear(mapId);
        if (info) {
            // These flags come from the item state, the byte counts from the download info. State
            // 24, for example, is 8 + 16: needs_update and is_downloading are 1, is_installed is
            // 0.
            DsMap_AddReal(mapId, "needs_update", (state & kStateNeedsUpdate) ? 1 : 0);
            DsMap_AddReal(mapId, "is_downloading", (state & kStateDownloading) ? 1 : 0);
            DsMap_AddReal(mapId, "bytes_downloaded", double(downloaded));
            DsMap_AddReal(mapId, "bytes_total", double(total));
            DsMap_AddReal(mapId, "is_legacy", (state & kStateLegacy) ? 1 : 0);
            DsMap_AddReal(mapId, "is_download_pending", (state & kStateDownloadPending) ? 1 : 0);
            DsMap_AddReal(mapId, "is_installed", (state & kStateInstalled) ? 1 : 0);
        }
    }
    return info ? 1 : 0;
}

// Like the setters after it, passes its value on unchanged; false means either no interface or a
// refusal by Steam, and the caller cannot tell which.
bool UGC_SetItemTitle(SteamUgcUpdateHandle handle, const char* title)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetItemTitle(handle, title);
}

bool UGC_SetItemDescription(SteamUgcUpdateHandle handle, const char* description)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetItemDescription(handle, description);
}

bool UGC_SetItemVisibility(SteamUgcUpdateHandle handle, int32_t visibility)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetItemVisibility(handle, visibility);
}

// The handle here is a query's, not an update's. Query settings have to be made before
// UGC_SendQuery, because they do not affect a query already sent.
bool UGC_SetCloudFileNameFilter(SteamUgcQueryHandle handle, const char* name)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetCloudFileNameFilter(handle, name);
}

// With true one matching required tag is enough; with false an item must carry all of them.
bool UGC_SetMatchAnyTag(SteamUgcQueryHandle handle, bool any)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetMatchAnyTag(handle, any);
}

bool UGC_SetSearchText(SteamUgcQueryHandle handle, const char* text)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetSearchText(handle, text);
}

// The number of days matters for queries ranked by trend.
bool UGC_SetRankedByTrendDays(SteamUgcQueryHandle handle, uint32_t days)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetRankedByTrendDays(handle, days);
}

bool UGC_AddRequiredTag(SteamUgcQueryHandle handle, const char* tag)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->AddRequiredTag(handle, tag);
}

bool UGC_AddExcludedTag(SteamUgcQueryHandle handle, const char* tag)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->AddExcludedTag(handle, tag);
}

// Without this Steam shortens the description, and the event's description key shows the shortened
// text.
bool UGC_SetReturnLongDescription(SteamUgcQueryHandle handle, bool on)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetReturnLongDescription(handle, on);
}

// When on, Steam returns the number of matches without the items, so total_matching is the key to
// read.
bool UGC_SetReturnTotalOnly(SteamUgcQueryHandle handle, bool on)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetReturnTotalOnly(handle, on);
}

// The age is in seconds; whether the cache was used shows in cached_data of the query event.
bool UGC_SetAllowCachedResponse(SteamUgcQueryHandle handle, uint32_t maxAge)
{
    ISteamUGC* ugc = Ugc();
    return ugc && ugc->SetAllowCachedResponse(handle, maxAge);
}

// The count as Steam gives it, without the limit of 65536 that UGC_GetSubscribedItems applies. 0
// can also mean that there is no interface.
uint32_t UGC_NumSubscribedItems()
{
    ISteamUGC* ugc = Ugc();
    return ugc ? ugc->GetNumSubscribedItems() : 0;
}

/*
 * Finds leaderboards by name and uploads or downloads their scores, reporting the outcome to
 * scripts as asynchronous events. The library addresses boards by handle, so a name is first
 * searched for and remembered in a table; operations on a board not found yet wait in a queue. The
 * answer to the search sends the waiting operations or, on failure, drops them. Each request has a
 * heap-allocated handler that deletes itself after its answer. Downloads fill a raw record in a
 * request context, from which the event is built later. Leaderboard_Init must run first, as
 * searches need the table.
 */
#include "Steam/Steam_Leaderboards.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "IO/AsyncRequest.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Callback.h"
#include "Steam/Steam_Events.h"
#include "Support/Base64.h"

namespace {

// Includes the terminator, so at most 127 bytes of a name are kept.
constexpr int kNameBytes = 128;
// Sizes the arrays of the download record; entries beyond the first 100 of an answer are not
// copied.
constexpr int kMaxEntries = 100;
constexpr int kMaxDetails = 64;
// The same limit as kMaxDetails in bytes, 64 words of 4 bytes; change the two together.
constexpr int kMaxDetailBytes = 256;

// The result record a download's request context carries.
struct DownloadResult {
    // This record lives in the context's raw bytes and is cleared with memset, so its fields must
    // stay plain data without constructors or owned memory.
    SteamLeaderboard leaderboard;
    char name[kNameBytes];
    int32_t count;
    LeaderboardEntry_t entries[kMaxEntries];
    // Runs parallel to entries: element i holds the detail words of entry i, and its count is
    // already clamped to the array.
    struct {
        int32_t count;
        int32_t words[kMaxDetails];
    } details[kMaxEntries];
};

// An entry exists from the moment a search is started. While found is false the handle is 0 and
// operations on the name must wait.
struct Entry {
    SteamLeaderboard handle = 0;
    std::string name;
    bool found = false;
    bool createRequested = false;
};

// One record for both kinds of operation: uploads use score, details, method and uploadId,
// downloads use kind, start, end and contextId.
struct WaitingOp {
    std::string name;
    bool isUpload = false;
    int32_t kind = 0;
    int32_t score = 0;
    int32_t start = 0, end = 0;
    int32_t contextId = -1;  // downloads: the id of the context that will carry the result
    int32_t uploadId = 0;
    std::vector<int32_t> details;
    int32_t method = 1;
};

// The leaderboards found, the operations waiting for them, and the id the
// next upload takes.
struct LeaderboardState {
    // Null before Leaderboard_Init and after Leaderboard_Shutdown; lookups then find nothing and
    // no search is started.
    std::vector<Entry>* table = nullptr;
    std::deque<WaitingOp> queue;  // new operations at the front
    int32_t nextUploadId = 0;
};

LeaderboardState s_boards;

// Fetched anew for every use instead of being cached, because the interface can be missing.
ISteamUserStats* Stats()
{
    return Steam_Interfaces() ? Steam_Interfaces()->userStats : nullptr;
}

// Names are compared on their first 127 bytes; longer ones are cut.
std::string KeyOf(const char* name)
{
    return std::string(name ? name : "").substr(0, kNameBytes - 1);
}

// The pointer leads into the vector and goes stale when an entry is added or removed, so callers
// don't store it.
Entry* FindEntry(const std::string& name)
{
    if (!s_boards.table) return nullptr;
    for (Entry& e : *s_boards.table)
        if (e.name == name) return &e;
    return nullptr;
}

// The cut at 127 bytes is relied on by OnDownloaded, which copies the result with its terminator
// into a 128-byte array.
std::string BoardName(SteamLeaderboard leaderboard)
{
    ISteamUserStats* stats = Stats();
    const char* name = stats ? stats->GetLeaderboardName(leaderboard) : nullptr;
    return name ? std::string(name, strnlen(name, kNameBytes - 1)) : std::string();
}

// Remembers the search's parameters as well as its name, so that the same object can send the
// search again after an I/O failure.
class CLeaderboardFindHandler final : public CSteamPending {
public:
    void OnFound(LeaderboardFindResult_t* data, bool ioFailure);
    void Send()
    {
        // Without the interface the call stays inactive, which both callers of Send take as the
        // sign to delete the handler.
        ISteamUserStats* stats = Stats();
        if (!stats) return;
        const SteamApiCall c = create ? stats->FindOrCreateLeaderboard(name.c_str(), sortMethod, displayType)
                                      : stats->FindLeaderboard(name.c_str());
        call.Set(c, this, &CLeaderboardFindHandler::OnFound);
    }

    // The name rather than a pointer to the entry, since the table may have moved its entries by
    // the time the answer comes.
    std::string name;
    CCallResult<CLeaderboardFindHandler, LeaderboardFindResult_t> call;
    bool create = false;
    int32_t sortMethod = 0, displayType = 0;
};

class CLeaderboardUploadHandler final : public CSteamPending {
public:
    void OnUploaded(LeaderboardScoreUploaded_t* data, bool ioFailure);
    int32_t uploadId = 0;
    CCallResult<CLeaderboardUploadHandler, LeaderboardScoreUploaded_t> call;
};

class CLeaderboardDownloadHandler final : public CSteamPending {
public:
    void OnDownloaded(LeaderboardScoresDownloaded_t* data, bool ioFailure);
    int32_t requestId = 0;
    CCallResult<CLeaderboardDownloadHandler, LeaderboardScoresDownloaded_t> call;
};

void StartFind(const std::string& name, bool create, int32_t sortMethod, int32_t displayType)
{
    auto* h = new CLeaderboardFindHandler;
    h->name = name;
    h->create = create;
    h->sortMethod = sortMethod;
    h->displayType = displayType;
    h->Send();
    if (!h->call.IsActive()) delete h;  // no call went out: nothing will answer
}

void SendUpload(SteamLeaderboard handle, int32_t method, int32_t score, const std::vector<int32_t>& details,
                int32_t uploadId)
{
    ISteamUserStats* stats = Stats();
    if (!stats) return;
    auto* h = new CLeaderboardUploadHandler;
    h->uploadId = uploadId;
    // If the library returns call 0, Set registers nothing and the handler is deleted below;
    // otherwise it lives until its answer or the shutdown.
    h->call.Set(stats->UploadLeaderboardScore(handle, method, score, details.empty() ? nullptr : details.data(),
                                              int32_t(details.size())),
                h, &CLeaderboardUploadHandler::OnUploaded);
    if (!h->call.IsActive()) delete h;
}

void SendDownload(SteamLeaderboard handle, int32_t kind, int32_t start, int32_t end, int32_t requestId)
{
    ISteamUserStats* stats = Stats();
    if (!stats) return;
    auto* h = new CLeaderboardDownloadHandler;
    // Carries the id, not the context's address: the context is looked up again when the answer
    // arrives and may be gone by then.
    h->requestId = requestId;
    h->call.Set(stats->DownloadLeaderboardEntries(handle, kind, start, end), h,
                &CLeaderboardDownloadHandler::OnDownloaded);
    if (!h->call.IsActive()) delete h;
}

void CompleteContext(int32_t contextId, int32_t status)
{
    if (HTTP_REQ_CONTEXT* context = AsyncRequest_Find(contextId)) {
        // The status goes in before the state, so that a context marked complete already has its
        // outcome; -1 leads to the failure event.
        context->httpStatus = status;
        context->state = ASYNC_STATE_COMPLETE;
    }
}

void CLeaderboardFindHandler::OnFound(LeaderboardFindResult_t* data, bool ioFailure)
{
    // Two searches for one name can be out, a plain one and a creating one. If the first answer
    // removed the entry, the second ends here.
    Entry* entry = FindEntry(name);
    if (!entry) {
        Console_Output()->Output("ERROR: failed to find entry for leaderboard: %s\n", name.c_str());
        delete this;
        return;
    }
    if (ioFailure) {
        Console_Output()->Output("IO Error finding leaderboard \"%s\" - retrying\n", name.c_str());
        // CCallResult cleared its call before running this handler, so the object can wait for a
        // new one. It is kept if the search went out again.
        Send();
        if (!call.IsActive()) delete this;
        return;
    }
    if (data->found) {
        Console_Output()->Output("found leaderboard: %s\n", name.c_str());
        entry->found = true;
        entry->handle = data->leaderboard;
        // Must come after found and handle are set, as the queue is matched against them.
        Leaderboard_SendQueued();
    } else {
        Console_Output()->Output("Failed to find leaderboard \"%s\"\n", name.c_str());
        for (auto it = s_boards.queue.begin(); it != s_boards.queue.end();) {
            if (it->name != name) {
                ++it;
                continue;
            }
            // Completing the context gives a waiting download its failure event instead of leaving
            // its script without an answer.
            if (!it->isUpload) CompleteContext(it->contextId, -1);
            it = s_boards.queue.erase(it);
        }
        *entry = std::move(s_boards.table->back());
        // The last entry has taken the freed place; the order of the table has no meaning. With
        // the name gone, a later request searches for it afresh.
        s_boards.table->pop_back();
    }
    delete this;
}

void CLeaderboardUploadHandler::OnUploaded(LeaderboardScoreUploaded_t* data, bool ioFailure)
{
    // data is not null here, because CCallResult drops answers without data before calling a
    // handler.
    const std::string name = BoardName(data->leaderboard);
    int success = 0, updated = 0;
    if (ioFailure) {
        Console_Output()->Output("IO Error uploading score %d to \"%s\"\n", data->score, name.c_str());
    } else if (data->success) {
        Console_Output()->Output(data->scoreChanged ? "uploaded score %d to lb %s - score was updated\n"
                                                   : "uploaded score %d to lb %s - score was not updated\n",
                                data->score, name.c_str());
        success = 1;
        updated = data->scoreChanged ? 1 : 0;
    } else {
        Console_Output()->Output("Failed to upload score %d to \"%s\"\n", data->score, name.c_str());
    }
    // Posted for failures too, with success 0, so that the script can match post_id with the id it
    // got from the upload call.
    Steam_PostEvent(DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_upload"},
                                           {"lb_name", 0, name.c_str()},
                                           {"success", double(success), nullptr},
                                           {"updated", double(updated), nullptr},
                                           {"post_id", double(uploadId), nullptr},
                                           {"score", double(data->score), nullptr}}));
    delete this;
}

void CLeaderboardDownloadHandler::OnDownloaded(LeaderboardScoresDownloaded_t* data, bool ioFailure)
{
    HTTP_REQ_CONTEXT* context = AsyncRequest_Find(requestId);
    // The capacity is checked because the whole record is about to be written over the context's
    // bytes.
    if (!context || !context->data || context->capacity < int32_t(sizeof(DownloadResult))) {
        Console_Output()->Output("ERROR: failed to identify context for leaderboard download result\n");
        delete this;
        return;
    }
    if (ioFailure) {
        context->httpStatus = -1;
        Console_Output()->Output("Download leaderboard scores: IO Failure\n");
    } else {
        auto* result = reinterpret_cast<DownloadResult*>(context->data);
        // Entries that the loop doesn't reach, as when the interface is missing, then read as
        // zero.
        std::memset(result, 0, sizeof *result);
        result->leaderboard = data->leaderboard;
        // The library's count is not taken as a bound: 250 becomes 100 and -1 becomes 0.
        result->count = std::clamp(data->count, 0, kMaxEntries);
        const std::string name = BoardName(data->leaderboard);
        std::memcpy(result->name, name.c_str(), name.size() + 1);
        Console_Output()->Output("got scores for lb:%s %d entries\n", result->name, result->count);
        ISteamUserStats* stats = Stats();
        for (int32_t i = 0; i < result->count && stats; ++i) {
            LeaderboardEntry_t& entry = result->entries[i];
            if (stats->GetDownloadedLeaderboardEntry(data->entries, i, &entry, result->details[i].words,
                                                     kMaxDetails) != 1)
                entry = LeaderboardEntry_t{};
            // An entry may report more details than the 64 words that were fetched. One that
            // failed was reset just above, so its count becomes 0 and its words are ignored.
            result->details[i].count = std::clamp(entry.details, 0, kMaxDetails);
        }
        context->httpStatus = 1;
    }
    context->state = ASYNC_STATE_COMPLETE;
    delete this;
}

// Writes text for use inside a JSON string: a backslash goes before each quote and backslash, so
// the five characters say"x become six. Null adds nothing.
void AppendEscaped(std::string& out, const char* text)
{
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
}

} // namespace

void Leaderboard_Init()
{
    // Deleting first lets this run again without a shutdown in between; on the first run the
    // pointer is null and the delete does nothing.
    delete s_boards.table;
    s_boards.table = new std::vector<Entry>;
    // Room for the first 64 names without moving the entries; it is not a limit.
    s_boards.table->reserve(64);
    s_boards.queue.clear();
    s_boards.nextUploadId = 0;
}

void Leaderboard_Shutdown()
{
    delete s_boards.table;
    s_boards.table = nullptr;
    s_boards.queue.clear();
}

// Returns true and writes the handle if the board is known. False leaves the handle untouched; the
// first request for a name also starts the search, and later ones don't repeat it while the entry
// exists.
bool Leaderboard_Find(const char* name, SteamLeaderboard* handle)
{
    const std::string key = KeyOf(name);
    if (Entry* e = FindEntry(key)) {
        if (!e->found) return false;
        *handle = e->handle;
        return true;
    }
    if (!s_boards.table) return false;
    // The entry goes in before the search goes out, since OnFound gives up when the name is not in
    // the table.
    s_boards.table->push_back(Entry{0, key, false, false});
    StartFind(key, false, 0, 0);
    return false;
}

// A board already found is returned as it is, and sortMethod and displayType are then not used.
bool Leaderboard_FindOrCreate(const char* name, SteamLeaderboard* handle, int32_t sortMethod, int32_t displayType)
{
    const std::string key = KeyOf(name);
    Entry* e = FindEntry(key);
    if (e && e->found) {
        *handle = e->handle;
        return true;
    }
    // A plain search that is still out doesn't stop a creating one, as it can't create the board;
    // a second creating one is held back.
    if (e && e->createRequested) return false;
    if (e) {
        e->createRequested = true;
    } else {
        if (!s_boards.table) return false;
        s_boards.table->push_back(Entry{0, key, false, true});
    }
    StartFind(key, true, sortMethod, displayType);
    return false;
}

// Walks the whole queue from the front, so the newest operation for a board is sent first.
// Operations whose board is still unknown keep their place.
void Leaderboard_SendQueued()
{
    for (auto it = s_boards.queue.begin(); it != s_boards.queue.end();) {
        const Entry* e = FindEntry(it->name);
        if (!e || !e->found) {
            ++it;
            continue;
        }
        // Taken off the queue before sending: nothing the send does may
        // reach a removed record.
        WaitingOp op = std::move(*it);
        it = s_boards.queue.erase(it);
        const SteamLeaderboard handle = e->handle;
        if (op.isUpload) {
            Console_Output()->Output("Sending queued LB post: %s, %d \n", BoardName(handle).c_str(), op.score);
            SendUpload(handle, op.method, op.score, op.details, op.uploadId);
        } else {
            Console_Output()->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", op.name.c_str(), op.contextId,
                                    op.kind, op.start, op.end);
            SendDownload(handle, op.kind, op.start, op.end, op.contextId);
        }
    }
}

// Returns 1 when the request was accepted, not when the board exists; that is known once the
// search is answered.
int Leaderboard_Create(const char* name, int32_t sortMethod, int32_t displayType)
{
    if (!Steam_LoggedOn()) {
        Console_Output()->Output("Create leaderboard failed: must be logged on\n");
        return 0;
    }
    SteamLeaderboard handle = 0;
    Leaderboard_FindOrCreate(name, &handle, sortMethod, displayType);
    return 1;
}

// Returns the id that comes back as post_id in the upload event, or -1 when not logged on. A
// missing buffer doesn't stop the upload; the score goes out without details.
int32_t Leaderboard_UploadScore(const char* name, int32_t score, int32_t bufferId, bool force)
{
    if (!Steam_LoggedOn()) {
        Console_Output()->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    std::vector<int32_t> details;
    if (bufferId >= 0) {
        IBuffer* buffer = Buffer_Get(bufferId);
        if (!buffer) {
            Console_Output()->Output("buffer index %d does not exist - no data will be uploaded\n", bufferId);
        } else {
            // The buffer's position marks how much data was written. It is held within the
            // buffer's size, and counts as 0 if there is no memory behind it.
            int length = std::clamp(buffer->Position(), 0, buffer->GetData() ? buffer->Size() : 0);
            if (length > kMaxDetailBytes) {
                Console_Output()->Output("steam_upload_score_buffer: requested upload of %d bytes was truncated to "
                                        "max of 256 bytes\n",
                                        length);
                length = kMaxDetailBytes;
            }
            if (length > 0) {
                // Rounded up to whole words and zero-filled: 10 bytes give (10 + 3) / 4 = 3 words,
                // with the last two bytes 0.
                details.assign(size_t(length + 3) / 4, 0);
                std::memcpy(details.data(), buffer->GetData(), size_t(length));
            }
        }
    }
    const int32_t method = force ? 2 : 1;
    // Taken before the board is looked up, so an upload keeps the same id whether it goes out now
    // or waits.
    const int32_t uploadId = s_boards.nextUploadId++;
    SteamLeaderboard handle = 0;
    if (Leaderboard_Find(name, &handle)) {
        SendUpload(handle, method, score, details, uploadId);
    } else {
        WaitingOp op;
        op.name = KeyOf(name);
        op.isUpload = true;
        op.score = score;
        op.method = method;
        op.uploadId = uploadId;
        op.details = std::move(details);
        s_boards.queue.push_front(std::move(op));
    }
    return uploadId;
}

// Returns the context's id, which the event repeats as id, or -1 when not logged on. The range and
// kind are passed on unchecked to the library.
int32_t Leaderboard_DownloadScores(const char* name, int32_t kind, int32_t start, int32_t end)
{
    if (!Steam_LoggedOn()) {
        Console_Output()->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // The context gets room for one full record, and the function that will turn the record into
    // the event's map.
    auto* context = new HTTP_REQ_CONTEXT(nullptr, int(sizeof(DownloadResult)), Leaderboard_BuildDownloadEvent,
                                         nullptr, nullptr, false);
    const int32_t id = context->id;
    SteamLeaderboard handle = 0;
    if (Leaderboard_Find(name, &handle)) {
        SendDownload(handle, kind, start, end, id);
    } else {
        WaitingOp op;
        op.name = KeyOf(name);
        op.kind = kind;
        op.start = start;
        op.end = end;
        // The context exists already while the operation waits, so the script has its id from the
        // start.
        op.contextId = id;
        s_boards.queue.push_front(std::move(op));
    }
    return id;
}

// Both outcomes give a map with the same keys; the script tells them apart by status, -1 for
// failure and 0 for success.
int Leaderboard_BuildDownloadEvent(HTTP_REQ_CONTEXT* context, void*, int* mapId)
{
    if (context->httpStatus < 0 || !context->data) {
        *mapId = DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_download"},
                                        {"id", double(context->id), nullptr},
                                        {"status", -1, nullptr},
                                        {"lb_name", 0, nullptr},
                                        {"num_entries", 0, nullptr},
                                        {"entries", 0, nullptr}});
        return kSteamEventSubtype;
    }
    const auto* result = reinterpret_cast<const DownloadResult*>(context->data);
    ISteamFriends* friends = Steam_Interfaces() ? Steam_Interfaces()->friends : nullptr;
    std::string text = "{\n\"entries\": [\n";
    char number[96];
    for (int32_t i = 0; i < result->count; ++i) {
        const LeaderboardEntry_t& entry = result->entries[i];
        text += "{ \"name\":\"";
        AppendEscaped(text, friends ? friends->GetFriendPersonaName(entry.user) : nullptr);
        // The longest result, with two numbers of 11 characters, is 44 characters and a
        // terminator, well within the 96 bytes.
        std::snprintf(number, sizeof number, "\" , \"score\":%d , \"rank\":%d", entry.score, entry.globalRank);
        text += number;
        const int32_t words = result->details[i].count;
        if (words > 0) {
            // Base64 makes 4 characters of every 3 bytes begun, plus a terminator: one word is 4
            // bytes, so 4 * ((4 + 2) / 3) + 1 = 9.
            std::vector<char> encoded(size_t(4 * ((words * 4 + 2) / 3) + 1));
            Base64_Encode(result->details[i].words, size_t(words) * 4, encoded.data());
            text += ", \"data\":\"";
            text += encoded.data();
            text += "\"";
        }
        text += " }";
        // JSON allows no comma after the last element, so that one gets a line break alone.
        text += i + 1 < result->count ? ",\n" : "\n";
    }
    text += "]}";
    const std::string name(result->name, strnlen(result->name, kNameBytes - 1));
    *mapId = DsMap_CreateFromPairs({{"event_type", 0, "leaderboard_download"},
                                    {"id", double(context->id), nullptr},
                                    {"status", 0, nullptr},
                                    {"lb_name", 0, name.c_str()},
                                    {"num_entries", double(result->count), nullptr},
                                    {"entries", 0, text.c_str()}});
    return kSteamEventSubtype;
}

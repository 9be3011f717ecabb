/*
 * Performs HTTP requests on worker threads and hands the results to the main thread. StartThread
 * copies a request into a CHttpWork, which the worker fills through the sink calls; SyncRequest
 * brings headers and counts back during frames, and the body once the worker has finished.
 * Http_PollThreads joins finished workers and marks their requests complete, after which a
 * completion function builds the result map. With kHttpMaxWorkers workers listed, a new request is
 * given a wait state instead of a thread. Shared fields are atomic or guarded by the work's mutex,
 * and a worker never touches the request object.
 */
#include "Networking/Http.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <system_error>
#include <thread>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Host/Host_Http.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

// Up to this much is set aside at once for a declared content length; a
// larger declared reply grows as its bytes actually arrive.
constexpr size_t kMaxPresize = 16 * 1024 * 1024;
constexpr size_t kChunk = 32768;

// Get sends no body, Post sends its body with a fixed form content type, and Full uses the
// caller's method and headers.
enum class HttpKind { Get, Post, Full };

// What a worker and the main thread share. The worker owns the request's
// copy of everything it needs, so a request deleted while its worker runs
// leaves the worker nothing freed to touch.
struct CHttpWork : IHostHttpSink {
    HostHttpRequest request;
    // The request's body pointer points into this vector, so it must not change once the worker
    // runs.
    std::vector<uint8_t> body;
    std::atomic<int32_t> state{ASYNC_STATE_CREATED};
    std::atomic<int32_t> received{0};
    std::atomic<int32_t> contentLength{-1};
    // Set by Http_Shutdown and read by the worker through ShouldStop.
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};

    std::mutex lock; // guards the fields below
    std::vector<uint8_t> data;
    std::string headerLines;      // of the response being read
    std::string finalHeaders;     // of the last complete header block
    uint32_t headerGeneration = 0; // bumped with each complete block
    int32_t status = 0;
    std::string error;

    void OnHeaderLine(const char* line, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // A status line opens a new header block and drops the lines of the previous one, so after
        // a 302 followed by a 200 only the headers of the 200 remain. A status line without a
        // readable code gives 0 and still opens a block.
        const int32_t lineStatus = Http_StatusOfLine(line, length);
        if (lineStatus >= 0) {
            headerLines.clear();
            status = lineStatus;
        }
        headerLines.append(line, length);
        headerLines += "\r\n";
    }
    void OnHeadersDone() override
    {
        std::lock_guard<std::mutex> guard(lock);
        finalHeaders = headerLines;
        // Tells SyncRequest that a new block is ready, so it copies each block once and not on
        // every frame.
        ++headerGeneration;
        const int64_t declared = Http_DeclaredLength(finalHeaders.data(), finalHeaders.size());
        // A missing or too large length leaves contentLength as it was. The value is only a hint
        // for reserving memory; OnBody enforces the limit on the bytes that really arrive.
        if (declared >= 0 && declared <= kHttpMaxReply) {
            contentLength.store(int32_t(declared));
            const size_t want = std::min(size_t(declared) + 1, kMaxPresize);
            if (data.capacity() < want) data.reserve(want);
        }
        state.store(ASYNC_STATE_RECEIVING);
    }
    bool OnBody(const uint8_t* bytes, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        if (data.size() + length > size_t(kHttpMaxReply)) {
            // Set before returning false, so that WorkerMain keeps this message rather than the
            // host's own.
            error = "InternetReadFile: the reply is larger than " + std::to_string(kHttpMaxReply) + " bytes";
            return false;
        }
        // Grows by half plus kChunk, so that many small pieces do not each cause a reallocation: a
        // full 100,000-byte block asks for 182,768.
        if (data.size() + length > data.capacity())
            data.reserve(std::max(data.size() + length, data.capacity() * 3 / 2 + kChunk));
        data.insert(data.end(), bytes, bytes + length);
        received.store(int32_t(data.size()));
        return true;
    }
    bool ShouldStop() override { return stop.load(); }
};

struct CHttpRequest : HTTP_REQ_CONTEXT {
    CHttpRequest(const char* url_, AsyncCompletion c, AsyncCleanup k, void* u, HttpKind kind_)
        : HTTP_REQ_CONTEXT(url_, kHttpInitialBuffer, c, k, u, false), kind(kind_)
    {
    }
    HttpKind kind;
    std::string method;
    std::string headerText;
    int32_t bodyLength = 0; // bytes of the body at the start of the data block
    std::shared_ptr<CHttpWork> work;
    // The headerGeneration last copied; 0 matches a work that has no complete header block yet.
    uint32_t headersSeen = 0;
};

struct CWorker {
    std::thread thread;
    std::shared_ptr<CHttpWork> work;
    int32_t requestId = -1;
};

// The workers under way, and whether their errors are written to the
// console. Never destroyed: a worker still running when the process exits
// must not take the process down with it.
struct Http_State {
    std::vector<CWorker> workers;
    bool reportErrors = false;
};

// Reached through a reference to a heap object, so no destructor runs at exit. Destroying a
// std::thread that is still joinable would terminate the process.
Http_State& s_http = *new Http_State;

// Taken by value, so the worker holds its own reference and the work outlives a request that is
// removed early.
void WorkerMain(std::shared_ptr<CHttpWork> work)
{
    work->state.store(work->request.method == "POST" ? HTTP_STATE_SENT_POST : HTTP_STATE_SENT);
    HostHttpResult result = Host_HttpPerform(work->request, *work);
    {
        std::lock_guard<std::mutex> guard(work->lock);
        // A result without a status keeps the one read from the header lines.
        if (result.status) work->status = result.status;
        if (!result.ok && work->error.empty()) work->error = result.error;
    }
    // Must come last: Http_PollThreads takes it as leave to join the thread and collect the
    // results.
    work->finished.store(true);
}

// Brings the request up to date with its worker (main thread). The header
// map is only touched here, so no worker ever takes the data-structure lock.
void SyncRequest(CHttpRequest* request, bool final)
{
    CHttpWork* work = request->work.get();
    if (!work) return;
    // The headers are copied out under the work's mutex and parsed after it is released, so the
    // data-structure lock is never taken while that mutex is held.
    std::string headers;
    bool newHeaders = false;
    {
        std::lock_guard<std::mutex> guard(work->lock);
        if (work->headerGeneration != request->headersSeen) {
            request->headersSeen = work->headerGeneration;
            headers = work->finalHeaders;
            newHeaders = true;
        }
        if (final) {
            if (work->status) request->httpStatus = work->status;
            const size_t n = work->data.size();
            // Room is made for one byte more than the reply. The block only grows here, so one
            // already large enough is reused.
            if (n + 1 > size_t(request->capacity)) {
                request->data = static_cast<uint8_t*>(MM_Realloc(request->data, n + 1));
                request->capacity = int32_t(n + 1);
            }
            if (n) std::memcpy(request->data, work->data.data(), n);
            request->received = int32_t(n);
        }
    }
    if (newHeaders) {
        DsScopedLock lock;
        if (DsMap_Get(request->responseHeaders)) {
            // A redirect's headers give way to those of the reply that follows it.
            DsMap_Clear(request->responseHeaders);
            Http_ParseResponseHeaders(headers.data(), headers.size(), request->responseHeaders);
        }
    }
    // Until the final call only the count moves. The bytes stay with the worker, and request->data
    // does not hold the reply yet.
    if (!final) request->received = work->received.load();
    request->contentLength = work->contentLength.load();
    const int32_t state = work->state.load();
    // A completed request stays complete, whatever its worker last reported.
    if (request->state != ASYNC_STATE_COMPLETE && state != ASYNC_STATE_CREATED) request->state = state;
}

void PerFrame(HTTP_REQ_CONTEXT* request)
{
    SyncRequest(static_cast<CHttpRequest*>(request), false);
}

// Returns false only when the worker list is full; the request is then untouched and can be
// offered again later.
bool StartThread(CHttpRequest* request)
{
    if (s_http.workers.size() >= size_t(kHttpMaxWorkers)) return false;
    auto work = std::make_shared<CHttpWork>();
    work->request.url = request->url ? request->url : "";
    switch (request->kind) {
    case HttpKind::Get: work->request.method = "GET"; break;
    case HttpKind::Post:
        work->request.method = "POST";
        work->request.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
        break;
    case HttpKind::Full:
        work->request.method = request->method;
        work->request.headers = request->headerText;
        break;
    }
    if (request->kind != HttpKind::Get && request->bodyLength > 0) {
        // The worker gets its own copy, because the request's data block later receives the reply
        // and may be reallocated for it. The pointer is taken after the copy, as the assignment
        // can move the vector's storage.
        work->body.assign(request->data, request->data + request->bodyLength);
        work->request.body = work->body.data();
        work->request.bodyLength = work->body.size();
    }
    request->state = ASYNC_STATE_CREATED;
    request->work = work;
    request->perFrame = &PerFrame;
    try {
        CWorker worker;
        worker.work = work;
        worker.requestId = request->id;
        Host_HttpMarkInUse();
        worker.thread = std::thread(&WorkerMain, work);
        s_http.workers.push_back(std::move(worker));
    } catch (const std::system_error& e) {
        DebugConsoleOutput("Create Http Thread: %s\n", e.what());
        AsyncRequest_Remove(request);
    }
    return true;
}

// The values returned have to stay between HTTP_STATE_WAIT_POST and HTTP_STATE_WAIT_FULL, the
// range StartWaiting searches; a new kind outside it would never be picked up.
int32_t WaitState(HttpKind kind)
{
    switch (kind) {
    case HttpKind::Get: return HTTP_STATE_WAIT_GET;
    case HttpKind::Post: return HTTP_STATE_WAIT_POST;
    case HttpKind::Full: return HTTP_STATE_WAIT_FULL;
    }
    return HTTP_STATE_WAIT_GET;
}

void StartOrWait(CHttpRequest* request)
{
    if (!StartThread(request)) request->state = WaitState(request->kind);
}

// The oldest waiting request (the last in list order: requests go to the head).
void StartWaiting()
{
    HTTP_REQ_CONTEXT* oldest = nullptr;
    {
        DsScopedLock lock;
        for (HTTP_REQ_CONTEXT* r = AsyncRequest_Head(); r; r = r->next)
            if (r->active && r->state >= HTTP_STATE_WAIT_POST && r->state <= HTTP_STATE_WAIT_FULL) oldest = r;
    }
    if (oldest) StartThread(static_cast<CHttpRequest*>(oldest));
}

// Copies the body into the start of the data block; one longer than the
// block replaces it by one of exactly its length.
void StoreBody(CHttpRequest* request, const void* body, int length)
{
    // Leaves bodyLength at 0, which StartThread takes to mean that there is no body to send.
    if (!body || length <= 0) return;
    // The old contents are not needed, so the block is freed and allocated anew instead of being
    // copied by a reallocation.
    if (length > request->capacity) {
        MemoryManager_Free(request->data);
        request->data = static_cast<uint8_t*>(MM_Alloc(size_t(length), false));
        request->capacity = length;
    }
    std::memcpy(request->data, body, size_t(length));
    request->bodyLength = length;
}

// The fields every result map has, then the kind's own.
int32_t BuildResultMap(HTTP_REQ_CONTEXT* request, const DsMapPair& result, double status,
                       bool withSizes)
{
    // http_status is the server's code, while status is the completion function's own verdict, 0
    // for success and -1 for failure. The url and result texts are passed as pointers and must
    // stay alive until the map is built.
    std::vector<DsMapPair> pairs = {
        {"id", double(request->id), nullptr},
        {"url", 0.0, request->url ? request->url : ""},
        result,
        {"http_status", double(request->httpStatus), nullptr},
        {"response_headers", double(request->responseHeaders), nullptr},
    };
    if (withSizes) {
        pairs.push_back({"contentLength", double(request->received), nullptr});
        pairs.push_back({"sizeDownloaded", double(request->received), nullptr});
    }
    pairs.push_back({"status", status, nullptr});
    return DsMap_CreateFromPairs(pairs.data(), int32_t(pairs.size()));
}

} // namespace

HTTP_REQ_CONTEXT* LoadSave_HttpGet(const char* url, AsyncCompletion completion, AsyncCleanup cleanup,
                                   void* userData)
{
    auto* request = new CHttpRequest(url, completion, cleanup, userData, HttpKind::Get);
    StartOrWait(request);
    return request;
}

HTTP_REQ_CONTEXT* LoadSave_HttpPost(const char* url, const char* body, AsyncCompletion completion,
                                    AsyncCleanup cleanup, void* userData)
{
    auto* request = new CHttpRequest(url, completion, cleanup, userData, HttpKind::Post);
    // Stored before StartOrWait, because StartThread copies the body from the data block. The
    // length is measured as text, so the body ends at its first zero byte.
    if (body) StoreBody(request, body, int(std::strlen(body)));
    StartOrWait(request);
    return request;
}

HTTP_REQ_CONTEXT* LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                                       const void* body, AsyncCompletion completion, AsyncCleanup cleanup,
                                       void* userData, int bodyLength)
{
    auto* request = new CHttpRequest(url, completion, cleanup, userData, HttpKind::Full);
    request->method = method ? method : "GET";
    request->headerText = headers ? headers : "";
    // A negative length asks for the body to be measured as text. Binary data needs its real
    // length, since strlen stops at the first zero byte.
    if (body && bodyLength < 0) bodyLength = int(std::strlen(static_cast<const char*>(body)));
    StoreBody(request, body, bodyLength);
    StartOrWait(request);
    return request;
}

// Goes through the workers without waiting for any still running. For a finished one it joins the
// thread, copies the results into the request if that still exists, and fills the gap with the
// last entry.
void Http_PollThreads()
{
    const bool wasFull = s_http.workers.size() >= size_t(kHttpMaxWorkers);
    size_t i = 0;
    bool startedOne = false;
    while (i < s_http.workers.size()) {
        CWorker& worker = s_http.workers[i];
        if (!worker.work->finished.load()) {
            ++i;
            continue;
        }
        worker.thread.join();
        // Found by id: the request may have been removed meanwhile.
        if (HTTP_REQ_CONTEXT* found = AsyncRequest_Find(worker.requestId)) {
            auto* request = static_cast<CHttpRequest*>(found);
            // Guards against an id that now leads to a request with different work, which must not
            // receive this reply.
            if (request->work == worker.work) {
                // The full reply is copied before the state becomes complete, so code that sees
                // the completed state finds the data in place. The reverse order would announce a
                // reply that has not arrived.
                SyncRequest(request, true);
                std::string error;
                {
                    std::lock_guard<std::mutex> guard(worker.work->lock);
                    error = worker.work->error;
                }
                if (!error.empty() && s_http.reportErrors) DebugConsoleOutput("HttpError:%s\n", error.c_str());
                request->state = ASYNC_STATE_COMPLETE;
            }
        }
        // The entry moved into this place is looked at next frame.
        s_http.workers[i] = std::move(s_http.workers.back());
        s_http.workers.pop_back();
        ++i;
        // The finished entry is already gone here, because StartThread refuses while the list is
        // full. It may also append to the vector, so the worker reference must not be used after
        // this.
        if (wasFull && !startedOne) {
            startedOne = true;
            StartWaiting();
        }
    }
}

void Http_Shutdown()
{
    // All workers are told to stop before the first join, so they wind down together instead of
    // one after another.
    for (CWorker& worker : s_http.workers) worker.work->stop.store(true);
    for (CWorker& worker : s_http.workers)
        if (worker.thread.joinable()) worker.thread.join();
    s_http.workers.clear();
    s_http.reportErrors = false;
}

// Finished workers count too until Http_PollThreads removes them.
int Http_RunningWorkers()
{
    return int(s_http.workers.size());
}

void Http_SetReportErrors(bool on)
{
    s_http.reportErrors = on;
}

// Success means only that at least one byte arrived: a 404 page with text gives status 0 and an
// empty reply gives -1. The server's verdict is in http_status.
int Http_TextCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    std::string text(reinterpret_cast<const char*>(request->data), size_t(std::max(request->received, 0)));
    text.resize(std::strlen(text.c_str())); // the text ends at its first zero byte
    *mapId = BuildResultMap(request, {"result", 0.0, text.c_str()}, request->received > 0 ? 0.0 : -1.0, false);
    if (userData) MemoryManager_Free(userData);
    request->userData = nullptr;
    return ASYNC_EVENT_HTTP;
}

// userData is a heap copy of the file path, freed here. Status follows the write, not the byte
// count, so an empty reply that is written successfully still gives 0.
int Http_FileCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    const char* path = static_cast<const char*>(userData);
    const bool written =
        path && LoadSave_WriteSaveFile(path, request->data, size_t(std::max(request->received, 0)));
    *mapId = BuildResultMap(request, {"result", 0.0, path ? path : ""}, written ? 0.0 : -1.0, false);
    // path points into userData, so the free has to wait until the map is built.
    MemoryManager_Free(userData);
    request->userData = nullptr;
    return ASYNC_EVENT_HTTP;
}

int Http_BufferCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    // userData carries the buffer id itself, not a pointer to memory, so nothing is freed here.
    const int bufferId = int(reinterpret_cast<intptr_t>(userData));
    // Remains the result when the buffer no longer exists; otherwise the result is the buffer's
    // position after the copy.
    double position = -1.0;
    // The buffer may have been deleted while the request ran.
    if (IBuffer* buffer = Buffer_Get(bufferId)) {
        const int end = Buffer_CopyFromMemory(buffer, request->data, request->received, 0, request->received,
                                              buffer->Position(), true, false, false);
        // Moves past the copied bytes, so that a later write follows them. A negative end leaves
        // the position alone.
        if (end >= 0) buffer->Seek(BUFFER_SEEK_START, end);
        position = buffer->Position();
    }
    *mapId = BuildResultMap(request, {"result", position, nullptr}, request->received > 0 ? 0.0 : -1.0, true);
    request->userData = nullptr;
    return ASYNC_EVENT_HTTP;
}

// An entry "Accept" with "text/plain" becomes "Accept: text/plain" and a line end. A missing map
// gives an empty string, not null, and the caller owns the returned block. declaredLength is
// written only when a "Content-Length" key spelt exactly so is found, so the caller must set it
// beforehand.
char* Http_HeadersFromMap(int32_t mapId, int* declaredLength)
{
    std::string text;
    {
        DsScopedLock lock;
        if (CDS_KeyMap* map = DsMap_Get(mapId)) {
            for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
                const char* name = Arg_GetString(&n->entry.key, 0);
                const char* value = Arg_GetString(&n->entry.value, 0);
                // An entry whose key or value yields no string is left out whole, rather than
                // written as half a header.
                if (!name || !value) continue;
                text += name;
                text += ": ";
                text += value;
                text += "\r\n";
                if (std::strcmp(name, "Content-Length") == 0 && declaredLength) *declaredLength = std::atoi(value);
            }
        }
    }
    char* out = static_cast<char*>(MM_Alloc(text.size() + 1, false));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// "HTTP/1.1 404 Not Found" gives 404. A line that does not start with "HTTP/" gives -1, and a
// status line without a usable code gives 0; OnHeaderLine depends on that difference.
int32_t Http_StatusOfLine(const char* line, size_t length)
{
    if (length < 5 || std::memcmp(line, "HTTP/", 5) != 0) return -1;
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    if (!space) return 0;
    // Three digits at most: a longer number is no status code.
    int32_t status = 0;
    for (const char* p = space + 1; p < line + length && *p >= '0' && *p <= '9' && status < 1000; ++p)
        status = status * 10 + (*p - '0');
    return status < 1000 ? status : 0;
}

// Returns the first Content-Length in the block, whatever the case of its name, so
// "Content-Length: 120" gives 120. The result is -1 when there is none or when its value does not
// begin with a digit.
int64_t Http_DeclaredLength(const char* block, size_t length)
{
    static const char kName[] = "content-length:";
    const size_t n = sizeof kName - 1;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && !(block[end] == '\r' && end + 1 < length && block[end + 1] == '\n')) ++end;
        if (end - start > n && strncasecmp(block + start, kName, n) == 0) {
            size_t p = start + n;
            while (p < end && (block[p] == ' ' || block[p] == '\t')) ++p;
            if (p == end || block[p] < '0' || block[p] > '9') return -1;
            int64_t value = 0;
            for (; p < end && block[p] >= '0' && block[p] <= '9'; ++p) {
                value = value * 10 + (block[p] - '0');
                if (value > int64_t(kHttpMaxReply) * 16) return value; // plainly too long; stop before overflow
            }
            return value;
        }
        // Skips the line end. After a last line without one, this lands beyond length and ends the
        // loop.
        start = end + 2;
    }
    return -1;
}

void Http_ParseResponseHeaders(const char* text, size_t length, int32_t mapId)
{
    // SyncRequest calls this with the same lock already held, so the lock has to allow being taken
    // again by its own thread.
    DsScopedLock lock;
    if (!DsMap_Get(mapId)) return;
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && !(text[end] == '\r' && end + 1 < length && text[end + 1] == '\n')) ++end;
        const std::string line(text + start, end - start);
        // Splits at the first separator only, so "Note: a: b" gives the value "a: b". A line
        // without one, such as "HTTP/1.1 200 OK", is skipped.
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            RValue key, value;
            RValue_SetUndefined(&key);
            RValue_SetUndefined(&value);
            RValue_InitString(&key, line.substr(0, colon).c_str());
            RValue_InitString(&value, line.substr(colon + 2).c_str());
            DsMap_Add(mapId, &key, &value); // the first of repeated names stays
            RValue_Release(&key);
            RValue_Release(&value);
        }
        start = end + 2;
    }
}

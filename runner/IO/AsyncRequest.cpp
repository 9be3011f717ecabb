#include "IO/AsyncRequest.h"

#include <cstring>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "IO/AsyncEvent_Delivery.h"
#include "Platform/MemoryManager.h"

namespace {

// The pending requests, oldest first, and the id the next one takes.
struct RequestList {
    HTTP_REQ_CONTEXT* head = nullptr;
    // The last request, so appending does not walk the list (a frame may post
    // thousands of events).
    HTTP_REQ_CONTEXT* tail = nullptr;
    int32_t nextId = 0;
    // The map async_load names during an asynchronous event; -1 when none.
    int32_t loadMapId = -1;
};

RequestList s_requests;

// The request list shares the lock of the ds_map table: completions build
// their result maps while the pump holds it, re-entering it on the same
// thread.
using CListLock = DsScopedLock;

// A map may already be gone (a script destroyed the one it was handed), so
// only a live one is destroyed and nothing is reported otherwise.
void DestroyMapIfLive(int32_t mapId)
{
    if (mapId < 0) return;
    DsScopedLock lock;
    if (DsMap_Get(mapId)) DsMap_Destroy(mapId);
}

// The map of one progress event of a request that is still receiving.
int32_t BuildProgressMap(const HTTP_REQ_CONTEXT* request)
{
    return DsMap_CreateFromPairs({
        {"id", double(request->id), nullptr},
        {"status", 1.0, nullptr},
        {"url", 0.0, request->url ? request->url : ""},
        {"contentLength", double(request->contentLength), nullptr},
        {"sizeDownloaded", double(request->received), nullptr},
    });
}

bool Unlink(HTTP_REQ_CONTEXT* request)
{
    HTTP_REQ_CONTEXT* previous = nullptr;
    for (HTTP_REQ_CONTEXT** link = &s_requests.head; *link; previous = *link, link = &(*link)->next) {
        if (*link == request) {
            *link = request->next;
            if (s_requests.tail == request) s_requests.tail = previous;
            request->next = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url_, int dataSize, AsyncCompletion completion_,
                                   AsyncCleanup cleanup_, void* userData_, bool append)
{
    CListLock lock;
    if (dataSize > 0) {
        data = static_cast<uint8_t*>(MM_Alloc(size_t(dataSize), false));
        std::memset(data, 0xFF, size_t(dataSize));
        capacity = dataSize;
    }
    if (append && s_requests.head) {
        s_requests.tail->next = this;
        s_requests.tail = this;
    } else {
        next = s_requests.head;
        s_requests.head = this;
        if (!s_requests.tail) s_requests.tail = this;
    }
    completion = completion_;
    cleanup = cleanup_;
    userData = userData_;
    if (url_) {
        const size_t n = std::strlen(url_) + 1;
        url = static_cast<char*>(MM_Alloc(n, false));
        std::memcpy(url, url_, n);
    }
    id = s_requests.nextId++;
    httpStatus = 200;
    responseHeaders = DsMap_CreateFromPairs(nullptr, 0);
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    MemoryManager_Free(data);
    MemoryManager_Free(url);
    CListLock lock;
    DestroyMapIfLive(responseHeaders);
    responseHeaders = -1;
}

HTTP_REQ_CONTEXT* AsyncRequest_Head()
{
    return s_requests.head;
}

int32_t AsyncRequest_PeekNextId()
{
    return s_requests.nextId;
}

int32_t AsyncRequest_TakeNextId()
{
    CListLock lock;
    return s_requests.nextId++;
}

HTTP_REQ_CONTEXT* AsyncRequest_Find(int32_t id)
{
    CListLock lock;
    for (HTTP_REQ_CONTEXT* r = s_requests.head; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

void AsyncRequest_Remove(HTTP_REQ_CONTEXT* request)
{
    if (!request) return;
    bool found;
    {
        CListLock lock;
        found = Unlink(request);
    }
    if (found) delete request;
}

HTTP_REQ_CONTEXT* AsyncEvent_PostWithBuffer(int mapId, int bufferId, int subtype)
{
    auto* data = static_cast<AsyncEventData*>(MM_Alloc(sizeof(AsyncEventData), true));
    data->mapId = mapId;
    data->subtype = subtype;
    data->bufferId = bufferId;
    // Posted from any thread: the request is complete before the pump on
    // the main thread can see it in the list.
    CListLock lock;
    auto* request = new HTTP_REQ_CONTEXT(nullptr, 0, AsyncEvent_HandOver, AsyncEvent_Cleanup, data, true);
    request->state = ASYNC_STATE_COMPLETE;
    return request;
}

HTTP_REQ_CONTEXT* AsyncEvent_Post(int mapId, int subtype)
{
    return AsyncEvent_PostWithBuffer(mapId, -1, subtype);
}

int AsyncEvent_HandOver(HTTP_REQ_CONTEXT*, void* data, int* mapId)
{
    auto* event = static_cast<AsyncEventData*>(data);
    if (!event) return 0;
    if (mapId) *mapId = event->mapId;
    return event->subtype;
}

void AsyncEvent_Cleanup(HTTP_REQ_CONTEXT* request)
{
    if (!request) return;
    auto* event = static_cast<AsyncEventData*>(request->userData);
    if (!event) return;
    DestroyMapIfLive(event->mapId);
    if (event->bufferId >= 0 && Buffer_Get(event->bufferId)) Buffer_Delete(event->bufferId);
    MemoryManager_Free(event);
    request->userData = nullptr;
}

int AsyncLoad_SetMapId(int mapId)
{
    const int previous = s_requests.loadMapId;
    s_requests.loadMapId = mapId;
    return previous;
}

void AsyncLoad_ClearMapId()
{
    s_requests.loadMapId = -1;
}

int AsyncLoad_GetMapId()
{
    return s_requests.loadMapId;
}

void AsyncRequests_Pump()
{
    CListLock lock;
    HTTP_REQ_CONTEXT* request = s_requests.head;
    while (request) {
        if (!request->active) {
            request = request->next;
            continue;
        }
        if (request->perFrame) request->perFrame(request);
        if (request->state == ASYNC_STATE_RECEIVING && request->completion) {
            s_requests.loadMapId = BuildProgressMap(request);
            AsyncEvent_Fire(ASYNC_EVENT_HTTP);
            DestroyMapIfLive(s_requests.loadMapId);
            s_requests.loadMapId = -1;
        }
        if (request->state != ASYNC_STATE_COMPLETE) {
            request = request->next;
            continue;
        }
        Unlink(request);
        s_requests.loadMapId = -1;
        if (request->completion) {
            const int subtype = request->completion(request, request->userData, &s_requests.loadMapId);
            if (subtype >= 60) AsyncEvent_Fire(subtype);
        }
        DestroyMapIfLive(s_requests.loadMapId);
        s_requests.loadMapId = -1;
        if (request->cleanup) request->cleanup(request);
        delete request;
        request = s_requests.head;
    }
}

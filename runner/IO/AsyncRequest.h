// The asynchronous request list: everything that finishes later than the
// script call that started it (HTTP replies, dialogs, buffer saves and loads,
// posted events) is a request in one global list. Once per frame the pump
// lets each request do its per-frame work and delivers the complete ones as
// asynchronous events with a result map in async_load.
#pragma once
#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Builds the result map, stores its id, returns the event subtype.
using AsyncCompletion = int (*)(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
using AsyncCleanup = void (*)(HTTP_REQ_CONTEXT* request);
using AsyncPerFrame = void (*)(HTTP_REQ_CONTEXT* request);

enum : int32_t {
    ASYNC_STATE_CREATED = 1,
    ASYNC_STATE_RECEIVING = 3,
    ASYNC_STATE_COMPLETE = 7,
};

// Event subtypes of asynchronous events.
enum : int {
    ASYNC_EVENT_HTTP = 62,
    ASYNC_EVENT_DIALOG = 63,
    ASYNC_EVENT_SAVE_LOAD = 72,
    ASYNC_EVENT_SYSTEM = 75,
};

struct HTTP_REQ_CONTEXT {
    // Links the request into the list under the lock: at the head, or at the
    // tail when append is set. A data size above 0 makes a data block filled
    // with 0xFF bytes.
    HTTP_REQ_CONTEXT(const char* url, int dataSize, AsyncCompletion completion, AsyncCleanup cleanup,
                     void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t active = 1;
    int32_t state = ASYNC_STATE_CREATED;
    AsyncCompletion completion = nullptr;
    AsyncCleanup cleanup = nullptr;
    AsyncPerFrame perFrame = nullptr;
    void* userData = nullptr;
    char* url = nullptr;
    int32_t id = 0;
    int32_t httpStatus = 200;
    int32_t responseHeaders = -1;
    int32_t dialogWord = 0;
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t received = 0;
    int32_t contentLength = -1;
};

// The user data of a posted event.
struct AsyncEventData {
    int mapId;
    int subtype;
    int bufferId; // -1 for none; deleted after delivery
};

HTTP_REQ_CONTEXT* AsyncRequest_Head();
// The id the next request will take.
int32_t AsyncRequest_PeekNextId();
// Takes the next id for an answer that needs no request of its own.
int32_t AsyncRequest_TakeNextId();
// The request with that id, or null.
HTTP_REQ_CONTEXT* AsyncRequest_Find(int32_t id);
// Unlinks and deletes the request; nothing when it is not on the list.
void AsyncRequest_Remove(HTTP_REQ_CONTEXT* request);

// Posts a ready-made event: a complete request at the end of the list that
// hands over the map and subtype and destroys the map after delivery.
HTTP_REQ_CONTEXT* AsyncEvent_Post(int mapId, int subtype);
HTTP_REQ_CONTEXT* AsyncEvent_PostWithBuffer(int mapId, int bufferId, int subtype);
int AsyncEvent_HandOver(HTTP_REQ_CONTEXT* request, void* data, int* mapId);
void AsyncEvent_Cleanup(HTTP_REQ_CONTEXT* request);

// One pass over the list (once per frame).
void AsyncRequests_Pump();

// The ds_map id that async_load names during an event (g_AsyncLoadMapId);
// -1 otherwise.
int AsyncLoad_GetMapId();
// Makes async_load name the map (events delivered by their own route, such
// as networking's); answers what it named before.
int AsyncLoad_SetMapId(int mapId);
// Forgets the map (all data structures were freed).
void AsyncLoad_ClearMapId();

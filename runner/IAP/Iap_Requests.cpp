/*
 * Keeps the store's state, passes requests to the store or holds them back, and collects its
 * answers. Iap_QueueOrSend chooses by state between sending, deferring and dropping;
 * Iap_SendDeferred later sends what was held back, one request at a time. Answers are wrapped in
 * event maps and queued, then drained in one go for handling. Both queues carry bare map pointers,
 * so whoever takes a map out becomes its owner. Where both locks are needed, the data structure
 * lock comes before the event lock.
 */
#include "IAP/Iap_Requests.h"

#include <cstdint>

#include <json-c/json.h>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "IAP/Iap_MapRead.h"
#include "IAP/Iap_Store.h"
#include "Platform/Mutex.h"

namespace {

// A ds_queue of the module, by id and by the queue it was made as: an id
// whose queue a script destroyed (and perhaps reused) is not ours any more.
struct OwnQueue {
    int32_t id = -1;
    CDS_Queue* queue = nullptr;
    CDS_Queue* Get() const { return queue && Ds_QueueTable().Get(id) == queue ? queue : nullptr; }
};

// The store's state and the module's two queues.
struct Iap_RequestState {
    int32_t state = -2;
    OwnQueue eventQueue;     // store events waiting for the next step
    OwnQueue deferredQueue;  // requests that came while the store was busy
};
// With constinit the starting values are in place before other static objects are constructed, so
// the state reads -2 however early it is asked for.
constinit Iap_RequestState s_requests;

CMutex& EventLock()
{
    static CMutex lock("comsiapevents");
    return lock;
}

struct EventLockHeld {
    EventLockHeld() { EventLock().Lock(); }
    ~EventLockHeld() { EventLock().Unlock(); }
    EventLockHeld(const EventLockHeld&) = delete;
    EventLockHeld& operator=(const EventLockHeld&) = delete;
};

// The queue, made on first use (and again when it is gone). The caller
// holds "DsMutex".
CDS_Queue* QueueOf(OwnQueue& own)
{
    if (CDS_Queue* queue = own.Get()) return queue;
    own.id = DsQueue_Create();
    own.queue = Ds_QueueTable().Get(own.id);
    return own.queue;
}

void EnqueuePointer(CDS_Queue* queue, void* pointer)
{
    // Only the address goes into the queue, so the map has to stay alive until it is taken out
    // again.
    RValue value;
    value.ptr = pointer;
    value.flags = 0;
    value.kind = VALUE_PTR;
    queue->Enqueue(&value);
}

// The oldest pointer of a queue, or null when it is empty.
void* DequeuePointer(CDS_Queue* queue)
{
    // Entries of another kind and null pointers are dropped and the search goes on, so a null
    // result means the queue is empty and not that one bad entry was met.
    while (RValue* head = queue->Dequeue()) {
        void* pointer = RValue_Kind(head) == VALUE_PTR ? head->ptr : nullptr;
        if (pointer) return pointer;
    }
    return nullptr;
}

int32_t TypeOf(const CDS_KeyMap* map)
{
    // A map without a numeric type gives -1, which matches no request type.
    double type = -1;
    IapMap_Number(map, "type", &type);
    return Real_TruncToInt32(type);
}

void Billing(const char* line)
{
    Console_Output()->Output("%s", line);
}

constexpr const char* kDeferred = "BILLING: Request deferred, store isn't available right now\n";
constexpr const char* kIgnored = "BILLING: Request ignored; Store is not available\n";
constexpr const char* kLoaded = "BILLING: Activate request ignored; Store has already loaded\n";

} // namespace

int32_t Iap_StoreState()
{
    return s_requests.state;
}

void Iap_SetStoreState(int32_t state)
{
    s_requests.state = state;
}

CDS_KeyMap* Iap_MakeMap(std::initializer_list<DsMapPair> pairs)
{
    auto* map = new CDS_KeyMap();
    for (const DsMapPair& p : pairs) map->AddEntry(p.key, p.real, p.text);
    return map;
}

void Iap_QueueOrSend(int32_t type, CDS_KeyMap* request)
{
    const bool activate = type == IAP_REQUEST_ACTIVATE;
    // Before activation or with an unavailable store, only an activate request goes through. While
    // the store activates or works on a request, whatever comes is deferred, and a free store
    // takes all but another activation. In state 3 a request is dropped without a console line.
    switch (s_requests.state) {
    case -2:
    case -1:
        if (activate) return Iap_ProcessRequest(request);
        Billing(kIgnored);
        break;
    case 0:
    case 2: {
        Billing(kDeferred);
        DsScopedLock lock;
        if (CDS_Queue* queue = QueueOf(s_requests.deferredQueue)) {
            EnqueuePointer(queue, request);
            // The queue owns the map now, so this path must not reach the delete at the end.
            return;
        }
        break;
    }
    case 1:
        if (!activate) return Iap_ProcessRequest(request);
        Billing(kLoaded);
        break;
    default: break;
    }
    // Reached when nothing has taken the request: it was refused, or there was no queue to hold
    // it.
    delete request;
}

void Iap_ProcessRequest(CDS_KeyMap* request)
{
    DsScopedLock lock;
    CIapStore& store = IapStore_Get();
    double index = 0;
    // Each known type sets its busy state before calling the store, so code that reads the state
    // during the call already finds it busy.
    switch (TypeOf(request)) {
    case IAP_REQUEST_ACTIVATE:
        s_requests.state = 0;
        store.Activate();
        break;
    case IAP_REQUEST_PURCHASE:
        s_requests.state = 2;
        IapMap_Number(request, "purchaseIndex", &index);
        store.Purchase(IapMap_Text(request, "product"), IapMap_Text(request, "payload"), Real_TruncToInt32(index));
        break;
    case IAP_REQUEST_CONSUME:
        s_requests.state = 2;
        store.Consume(IapMap_Text(request, "product"));
        break;
    case IAP_REQUEST_PRODUCT_DETAILS:
        s_requests.state = 2;
        store.ProductDetails(IapMap_Text(request, "product"));
        break;
    case IAP_REQUEST_RESTORE_ALL:
        s_requests.state = 3;
        store.RestoreAll();
        break;
    // An unknown type never reaches the store, so no answer would come to free it; the state
    // returns to 1 at once.
    default: s_requests.state = 1; break;
    }
    // The texts passed to the store were read from this map, so a store must not count on them
    // after its call has returned.
    delete request;
}

// One request per call is enough, because sending it makes the store busy again. With a purchase
// and a consume waiting, the purchase goes now and the consume only after a later answer has freed
// the store.
void Iap_SendDeferred()
{
    DsScopedLock lock;
    CDS_Queue* queue = s_requests.deferredQueue.Get();
    if (!queue) return;
    auto* request = static_cast<CDS_KeyMap*>(DequeuePointer(queue));
    if (!request) return;
    Console_Output()->Output("BILLING: Executing deferred request=%d\n", TypeOf(request));
    Iap_ProcessRequest(request);
}

void Iap_CreateEventLock()
{
    // Calling the accessor is enough to construct the lock, which would otherwise happen at its
    // first use.
    EventLock();
}

void Iap_QueueEvent(CDS_KeyMap* event)
{
    if (!event) return;
    // "DsMutex" before the event lock, in the pump's order.
    DsScopedLock lock;
    EventLockHeld held;
    if (CDS_Queue* queue = QueueOf(s_requests.eventQueue)) EnqueuePointer(queue, event);
    else delete event;
}

void Iap_QueueStoreStatus(int32_t status)
{
    Iap_QueueEvent(Iap_MakeMap({{"type", double(IAP_EVENT_STORE_STATUS), nullptr}, {"status", double(status), nullptr}}));
}

void Iap_QueueJsonEvent(int32_t type, json_object* json)
{
    // The object's address is carried as a real, exact for user-space
    // addresses.
    const double address = double(reinterpret_cast<uintptr_t>(json));
    Iap_QueueEvent(Iap_MakeMap({{"type", double(type), nullptr}, {"json", address, nullptr}}));
}

json_object* Iap_TakeJson(CDS_KeyMap* event)
{
    double address = 0;
    if (!IapMap_Number(event, "json", &address)) return nullptr;
    // Removing the entry makes a second call return null, so the same reference cannot be dropped
    // twice. Iap_HandleEvent relies on this when it calls Iap_ReleaseJson after having taken the
    // object.
    IapMap_Remove(event, "json");
    return reinterpret_cast<json_object*>(uintptr_t(address));
}

void Iap_ReleaseJson(CDS_KeyMap* event)
{
    if (json_object* json = Iap_TakeJson(event)) json_object_put(json);
}

// The event lock covers only the move into the vector. Handling happens after the return, so a
// store thread can queue new events meanwhile. The caller now owns the maps.
std::vector<CDS_KeyMap*> Iap_DrainEvents()
{
    std::vector<CDS_KeyMap*> events;
    EventLockHeld held;
    CDS_Queue* queue = s_requests.eventQueue.Get();
    if (!queue) return events;
    while (auto* event = static_cast<CDS_KeyMap*>(DequeuePointer(queue))) events.push_back(event);
    queue->Clear();
    return events;
}

void Iap_ResetRequests()
{
    DsScopedLock lock;
    for (OwnQueue* own : {&s_requests.eventQueue, &s_requests.deferredQueue}) {
        if (CDS_Queue* queue = own->Get())
            while (auto* map = static_cast<CDS_KeyMap*>(DequeuePointer(queue))) {
                // The map holds the object's address as a mere number, so deleting the map would
                // not release the object. Requests carry no such entry, and for them this does
                // nothing.
                Iap_ReleaseJson(map);
                delete map;
            }
        *own = OwnQueue{};
    }
    s_requests.state = -2;
}

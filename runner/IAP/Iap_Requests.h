// The store state, the requests sent to the store (or deferred while it is
// busy) and the queue of store events waiting for the next step.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "DataStructures/DsEntryPoints.h"

class CDS_KeyMap;
struct json_object;

// Store state: -2 not activated, -1 unavailable, 0 activating, 1 available,
// 2 a request in progress, 3 a restore in progress.
int32_t Iap_StoreState();
void Iap_SetStoreState(int32_t state);

// Request types ("type" of a request map).
enum IapRequest : int32_t {
    IAP_REQUEST_ACTIVATE = 0,
    IAP_REQUEST_PURCHASE = 1,
    IAP_REQUEST_CONSUME = 2,
    IAP_REQUEST_PRODUCT_DETAILS = 3,
    IAP_REQUEST_RESTORE_ALL = 4,
};
// Store event types ("type" of an event map).
enum IapEvent : int32_t {
    IAP_EVENT_STORE_STATUS = 0,
    IAP_EVENT_PRODUCT_DATA = 1,
    IAP_EVENT_PURCHASE = 2,
    IAP_EVENT_CONSUME = 3,
    IAP_EVENT_RESTORE_FINISHED = 4,
};

// A new map, outside the map table, holding the pairs (a text wins over the
// real). Its owner deletes it.
CDS_KeyMap* Iap_MakeMap(std::initializer_list<DsMapPair> pairs);

// Sends, defers or drops a request by the store state; takes the map.
void Iap_QueueOrSend(int32_t type, CDS_KeyMap* request);
// Sends a request to the store at once; takes the map.
void Iap_ProcessRequest(CDS_KeyMap* request);
// Sends the oldest deferred request, if any (the store has become free).
void Iap_SendDeferred();

// Creates "comsiapevents", the lock of the event queue.
void Iap_CreateEventLock();
// Store answers, from any thread: the event map is taken.
void Iap_QueueEvent(CDS_KeyMap* event);
void Iap_QueueStoreStatus(int32_t status);
// An event of a type from 1 to 4 carrying a parsed JSON object, which the
// event takes.
void Iap_QueueJsonEvent(int32_t type, json_object* json);
// Removes an event's "json" entry and hands over the object it names (null
// without one); the release drops it.
json_object* Iap_TakeJson(CDS_KeyMap* event);
void Iap_ReleaseJson(CDS_KeyMap* event);
// Every queued event, oldest first; the queue is left empty. The caller
// holds "DsMutex".
std::vector<CDS_KeyMap*> Iap_DrainEvents();

// The state back to -2, both queues dropped (tests).
void Iap_ResetRequests();

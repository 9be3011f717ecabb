/*
 * Turns store answers into changes of the product and purchase tables and decides when the store
 * may take its next request. Iap_HandleEvent finds the event map, takes the JSON object out for
 * the types that carry one, and passes both to the handler for that type. The handler updates the
 * tables and writes its result, such as an index, back into the map for the scripts. Where the
 * event ends the store's work, the last step frees the store and sends one deferred request.
 */
#include "IAP/Iap_Events.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include <json-c/json.h>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "IAP/Iap_MapRead.h"
#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Tables.h"

namespace {

// The member whose key equals the name without regard to case.
json_object* Member(json_object* object, const char* name)
{
    if (!object || !json_object_is_type(object, json_type_object)) return nullptr;
    json_object_object_foreach(object, key, value)
    {
        // A member holding JSON null gives a null pointer too, so callers see it as missing. When
        // keys differ only in case, the first one met wins.
        if (strcasecmp(key, name) == 0) return value;
    }
    return nullptr;
}

// A string member's text, else null.
const char* StringMember(json_object* object, const char* name)
{
    json_object* m = Member(object, name);
    return m && json_object_is_type(m, json_type_string) ? json_object_get_string(m) : nullptr;
}

// Any member as text (numbers and booleans in their JSON form), else null.
const char* AnyText(json_object* object, const char* name)
{
    json_object* m = Member(object, name);
    return m ? json_object_get_string(m) : nullptr;
}

int32_t IntMember(json_object* object, const char* name, int32_t fallback)
{
    json_object* m = Member(object, name);
    return m ? json_object_get_int(m) : fallback;
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Product data: replaces the product of that id or appends it, verified.
void OnProductEvent(CDS_KeyMap* event, json_object* json)
{
    const char* id = StringMember(json, "productId");
    int32_t index = -1;
    if (id) {
        auto product = std::make_unique<IAPProduct>();
        product->id = id;
        if (const char* t = StringMember(json, "title")) product->title = t;
        if (const char* t = StringMember(json, "price")) product->price = t;
        if (const char* t = StringMember(json, "description")) product->description = t;
        if (const char* t = StringMember(json, "type")) product->type = t;
        product->verified = 1;
        // An unknown id gives position -1, which makes Iap_SetProduct append.
        index = Iap_SetProduct(Iap_FindProductById(id), std::move(product));
    }
    // Without an id the table is untouched: "index" is -1, and "product" becomes the real 0
    // because IapMap_Put falls back to the number when the text is null.
    IapMap_Put(event, "product", 0, id);
    IapMap_Put(event, "index", index, nullptr);
}

// The position a purchase answer is written to.
int32_t PurchasePosition(int32_t named, const char* productId, const char* orderId)
{
    // The position sent along with the request wins, but only if it still holds this product,
    // since a deleted purchase's position can be reused. Failing that, the order id is tried, then
    // a bought purchase (state 0) of the product, and last a new position. The product id must not
    // be null.
    if (const IAPPurchase* p = Iap_Purchase(named); p && SameIgnoringCase(p->productId, productId)) return named;
    const int32_t count = Iap_PurchaseCount();
    if (orderId)
        for (int32_t i = 0; i < count; ++i)
            if (const IAPPurchase* p = Iap_Purchase(i); p && p->orderId == orderId) return i;
    for (int32_t i = 0; i < count; ++i)
        if (const IAPPurchase* p = Iap_Purchase(i); p && p->purchaseState == 0 && p->productId == productId) return i;
    return Iap_NewPurchase(productId);
}

void OnPurchaseEvent(CDS_KeyMap* event, json_object* json)
{
    const int32_t named = IntMember(json, "purchaseIndex", -1);
    const char* productId = StringMember(json, "productId");
    // Without a product id no record is touched, and the event reports the index it named, or -1.
    int32_t index = named;
    int32_t response = IntMember(json, "response", 0);
    if (productId) {
        const char* orderId = StringMember(json, "orderId");
        index = PurchasePosition(named, productId, orderId);
        if (IAPPurchase* p = Iap_Purchase(index)) {
            *p = IAPPurchase{};
            // The record was reset just above, so nothing of an earlier answer remains. The texts
            // copied here belong to the JSON object and not to the record, so the reset does not
            // affect them.
            p->productId = productId;
            if (orderId) p->orderId = orderId;
            if (const char* t = StringMember(json, "receipt")) p->receipt = t;
            if (const char* t = StringMember(json, "purchaseToken")) p->purchaseToken = t;
            if (const char* t = StringMember(json, "developerPayload")) p->developerPayload = t;
            p->response = response;
            p->purchaseState = IntMember(json, "purchaseState", -2);
            if (json_object* time = Member(json, "purchaseTime"))
                p->purchaseTime = int32_t(uint32_t(uint64_t(json_object_get_int64(time))));
        }
    }
    IapMap_Put(event, "index", index, nullptr);
    IapMap_Put(event, "response", response, nullptr);
}

void OnConsumeEvent(CDS_KeyMap* event, json_object* json)
{
    const char* productId = StringMember(json, "productId");
    const char* token = StringMember(json, "token");
    // Read as text so that the boolean true and the string "true" both count; the number 1 does
    // not.
    const char* consumedText = AnyText(json, "consumed");
    const bool consumed = consumedText && strcasecmp(consumedText, "true") == 0;
    if (productId && consumed) {
        Console_Output()->Output("BILLING(R): Product %s has been consumed\n", productId);
        const std::string wanted = token ? token : "";
        for (int32_t i = 0; i < Iap_PurchaseCount(); ++i) {
            const IAPPurchase* p = Iap_Purchase(i);
            if (!p || p->productId != productId || p->purchaseToken != wanted) continue;
            Console_Output()->Output("BILLING(R): Invalidating purchase %d\n", i);
            // Deleting only empties the position, so the loop can go on with the same index and
            // count and remove further matches.
            Iap_DeletePurchase(i);
        }
    }
    IapMap_Put(event, "product", 0, productId);
    IapMap_Put(event, "consumed", consumed ? 1 : 0, nullptr);
}

// The store has answered: it is free again, and the oldest deferred request
// goes out.
void Tail()
{
    // The state must be set before the send, because sending marks the store busy again. With a
    // consume request waiting, the state goes to 1 and then to 2; the other way round, the store
    // would look free while it works.
    Iap_SetStoreState(1);
    Iap_SendDeferred();
}

} // namespace

void Iap_HandleEvent(int32_t mapId)
{
    // Held to the end of the function. Iap_SendDeferred and Iap_ProcessRequest take it again on
    // the same thread, so this lock has to allow nesting.
    DsScopedLock lock;
    CDS_KeyMap* event = Ds_MapTable().Get(mapId);
    if (!event) return;
    double number = -1;
    IapMap_Number(event, "type", &number);
    const int32_t type = Real_TruncToInt32(number);
    json_object* json = type >= IAP_EVENT_PRODUCT_DATA && type <= IAP_EVENT_CONSUME ? Iap_TakeJson(event) : nullptr;
    bool tail = false;
    switch (type) {
    case IAP_EVENT_STORE_STATUS: {
        double status = -1;
        IapMap_Number(event, "status", &status);
        // An unavailable store keeps its deferred requests queued; none is sent.
        if (status != 0) Iap_SetStoreState(-1);
        tail = status == 0;
        break;
    }
    case IAP_EVENT_PRODUCT_DATA:
        OnProductEvent(event, json);
        // Product data may arrive while activation is still running (state 0); only the store
        // status ends that phase.
        tail = Iap_StoreState() != 0;
        break;
    case IAP_EVENT_PURCHASE:
        OnPurchaseEvent(event, json);
        // A restore can report several purchases, so in state 3 the store stays busy until the
        // restore-finished event.
        tail = Iap_StoreState() != 0 && Iap_StoreState() != 3;
        break;
    case IAP_EVENT_CONSUME:
        OnConsumeEvent(event, json);
        tail = true;
        break;
    case IAP_EVENT_RESTORE_FINISHED: tail = true; break;
    default: break;
    }
    // Dropped only after the handlers have run, as the texts they use live inside the object.
    if (json) json_object_put(json);
    // An object sent with any other event is not read by anything.
    Iap_ReleaseJson(event);
    if (tail) Tail();
}

// A store for tests: it records each request and answers it the way a
// platform store does, with events that carry parsed JSON objects, picked
// up by the next step's pump.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <json-c/json.h>

#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Store.h"

// Constructing the object makes it the current store and destroying it sets the current store to
// null, so a test keeps one alive for as long as it makes requests. The answers are queued inside
// the call and seen only after a later pump.
class CTestStore final : public CIapStore {
public:
    CTestStore() { IapStore_Set(this); }
    ~CTestStore() override { IapStore_Set(nullptr); }
    CTestStore(const CTestStore&) = delete;
    CTestStore& operator=(const CTestStore&) = delete;

    std::vector<std::string> calls;
    // The status the next Activate reports; a test sets it before the activation it should affect.
    int32_t activationStatus = 0;

    void Activate() override
    {
        calls.push_back("activate");
        Iap_QueueStoreStatus(activationStatus);
    }
    // Order and token share a running number, so the first purchase gives "order-1" and "token-1".
    // Buying a product again overwrites its record, leaving only the newest token to consume or
    // restore. purchaseIndex is added here and not in PurchaseJson, so restored purchases come
    // without it.
    void Purchase(const char* product, const char* payload, int32_t purchaseIndex) override
    {
        calls.push_back(std::string("purchase ") + Text(product));
        const std::string n = std::to_string(++m_orders);
        Owned& owned = m_owned[Text(product)];
        owned = {"order-" + n, "token-" + n, Text(payload)};
        json_object* json = PurchaseJson(Text(product), owned);
        json_object_object_add(json, "purchaseIndex", json_object_new_int(purchaseIndex));
        Iap_QueueJsonEvent(IAP_EVENT_PURCHASE, json);
    }
    void Consume(const char* product) override
    {
        calls.push_back(std::string("consume ") + Text(product));
        json_object* json = json_object_new_object();
        json_object_object_add(json, "productId", json_object_new_string(Text(product)));
        // The token has to be read before the erase below. For a product that is not owned,
        // operator[] makes an empty record, so the answer carries an empty token and still says
        // consumed.
        json_object_object_add(json, "token", json_object_new_string(m_owned[Text(product)].token.c_str()));
        json_object_object_add(json, "consumed", json_object_new_boolean(1));
        m_owned.erase(Text(product));
        Iap_QueueJsonEvent(IAP_EVENT_CONSUME, json);
    }
    void ProductDetails(const char* product) override
    {
        calls.push_back(std::string("details ") + Text(product));
        json_object* json = json_object_new_object();
        // Keys in other cases are read as well.
        json_object_object_add(json, "PRODUCTID", json_object_new_string(Text(product)));
        json_object_object_add(json, "title", json_object_new_string(("Store " + std::string(Text(product))).c_str()));
        json_object_object_add(json, "price", json_object_new_string("$1.99"));
        json_object_object_add(json, "price_currency_code", json_object_new_string("USD"));
        Iap_QueueJsonEvent(IAP_EVENT_PRODUCT_DATA, json);
    }
    // Sends one purchase event per owned product, in product-name order because of the map, then
    // the finishing event, which comes even when nothing is owned.
    void RestoreAll() override
    {
        calls.push_back("restore");
        for (const auto& [product, owned] : m_owned) Iap_QueueJsonEvent(IAP_EVENT_PURCHASE, PurchaseJson(product, owned));
        Iap_QueueJsonEvent(IAP_EVENT_RESTORE_FINISHED, json_object_new_object());
    }

private:
    struct Owned {
        std::string order, token, payload;
    };
    // Building a std::string from a null pointer is undefined, so null becomes the empty string.
    static const char* Text(const char* s) { return s ? s : ""; }
    // json_object_object_add takes over each value it is given, so nothing is released here.
    static json_object* PurchaseJson(const std::string& product, const Owned& owned)
    {
        json_object* json = json_object_new_object();
        json_object_object_add(json, "orderId", json_object_new_string(owned.order.c_str()));
        json_object_object_add(json, "productId", json_object_new_string(product.c_str()));
        json_object_object_add(json, "purchaseState", json_object_new_int(0));
        json_object_object_add(json, "purchaseToken", json_object_new_string(owned.token.c_str()));
        json_object_object_add(json, "developerPayload", json_object_new_string(owned.payload.c_str()));
        json_object_object_add(json, "response", json_object_new_int(0));
        // Milliseconds since 1970 do not fit 32 bits; the low 32 bits stay.
        json_object_object_add(json, "purchaseTime", json_object_new_int64(0x100000005LL));
        return json;
    }
    int m_orders = 0;
    std::map<std::string, Owned> m_owned;
};

// The platform's store, reached through one operation per request type.
// Every answer comes back later as a store event (Iap_QueueEvent); where no
// store exists, activation answers "unavailable" and the rest do nothing.
#pragma once
#include <cstdint>

class CIapStore {
public:
    virtual ~CIapStore() = default;
    virtual void Activate() = 0;
    // Texts may be null when the request did not carry them.
    virtual void Purchase(const char* product, const char* payload, int32_t purchaseIndex) = 0;
    virtual void Consume(const char* product) = 0;
    virtual void ProductDetails(const char* product) = 0;
    virtual void RestoreAll() = 0;
};

// The store in use; the absent store until another is set.
CIapStore& IapStore_Get();
// Null restores the absent store. The caller keeps ownership.
void IapStore_Set(CIapStore* store);

#include "IAP/Iap_Store.h"

#include "IAP/Iap_Requests.h"

namespace {

// No store on this platform: activation reports it unavailable at once.
class CAbsentStore final : public CIapStore {
public:
    void Activate() override { Iap_QueueStoreStatus(-1); }
    void Purchase(const char*, const char*, int32_t) override {}
    void Consume(const char*) override {}
    void ProductDetails(const char*) override {}
    void RestoreAll() override {}
};

CAbsentStore s_absent;
CIapStore* s_store = &s_absent;

} // namespace

CIapStore& IapStore_Get()
{
    return *s_store;
}

void IapStore_Set(CIapStore* store)
{
    s_store = store ? store : &s_absent;
}

/*
 * Carries out the script-facing purchase calls on top of the product and purchase tables and the
 * request queue. Calls that need the store first check the product where one is named, then build
 * a request map and give it away to Iap_QueueOrSend. The store's answer comes later through the
 * event code, so the detail calls report what the tables hold at that moment. Scripts name
 * products by id or position.
 */
#include "IAP/Iap_Script.h"

#include <string>

#include "Code/ArgReaders.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Tables.h"

namespace {

// The argument as the product error line shows it.
std::string ArgText(const RValue* args, int index)
{
    const char* text = Arg_GetString(args, index);
    return text ? text : "";
}

} // namespace

int32_t Iap_Acquire(const RValue* args)
{
    const IAPProduct* product = Iap_Product(Iap_FindProduct(&args[0]));
    if (!product) {
        Console_Output()->Output("BILLING(R): Error, product %s does not exist\n", ArgText(args, 0).c_str());
        return -1;
    }
    // Copied so that the calls below do not depend on the product record staying in the table.
    const std::string id = product->id;
    const std::string payload = ArgText(args, 1);
    // The position is reserved before the request goes out and travels with it as "purchaseIndex",
    // so that the answer can be written to the same record. It is returned even if the request is
    // then dropped, as happens in store state -1.
    const int32_t position = Iap_NewPurchase(id.c_str());
    Iap_QueueOrSend(IAP_REQUEST_PURCHASE, Iap_MakeMap({{"type", double(IAP_REQUEST_PURCHASE), nullptr},
                                                       {"product", 0, id.c_str()},
                                                       {"payload", 0, payload.c_str()},
                                                       {"purchaseIndex", double(position), nullptr}}));
    return position;
}

bool Iap_ConsumableProduct(const RValue* product)
{
    if (Iap_Product(Iap_FindProduct(product))) return true;
    if (RValue_Kind(product) == VALUE_STRING)
        Console_Output()->Output("BILLING(R): Error, product %s does not exist\n", ArgText(product, 0).c_str());
    else
        Console_Output()->Output("BILLING(R): Error, product %d does not exist\n", Arg_GetInt32(product, 0));
    return false;
}

// An unknown product is passed over silently here; Iap_ConsumableProduct is the call that reports
// it.
void Iap_Consume(const RValue* product)
{
    const IAPProduct* known = Iap_Product(Iap_FindProduct(product));
    if (!known) return;
    Iap_QueueOrSend(IAP_REQUEST_CONSUME,
                    Iap_MakeMap({{"type", double(IAP_REQUEST_CONSUME), nullptr}, {"product", 0, known->id.c_str()}}));
}

bool Iap_IsPurchasedValue(const RValue* product)
{
    // A value without text yields null, which Iap_IsPurchased answers with false.
    return product && Iap_IsPurchased(RValue_GetText(product));
}

void Iap_EnumerateProducts(int32_t listId)
{
    DsScopedLock lock;
    CDS_List* list = DsIdTable_Find(Ds_ListTable(), listId);
    if (!list) return;
    for (int32_t i = 0; i < Iap_ProductCount(); ++i) {
        const IAPProduct* product = Iap_Product(i);
        // Empty positions are skipped, so an index in the list need not be the product's position:
        // with positions 0 and 2 filled, the product at 2 becomes the second new entry.
        if (!product) continue;
        RValue id;
        RValue_SetUndefined(&id);
        RValue_InitString(&id, product->id.c_str());
        list->Add(&id);
        RValue_Release(&id);
    }
}

void Iap_RestoreAll()
{
    Iap_QueueOrSend(IAP_REQUEST_RESTORE_ALL, Iap_MakeMap({{"type", double(IAP_REQUEST_RESTORE_ALL), nullptr}}));
}

int32_t Iap_ProductDetails(const RValue* productValue, int32_t mapId)
{
    const int32_t position = Iap_FindProduct(productValue);
    if (!Iap_Product(position)) return 0;
    // An unverified product triggers a request on each call until a product event replaces it with
    // a verified record. Unless that happens during the call, the map below shows the old data
    // with "verified" as 0.
    if (!Iap_Product(position)->verified) {
        const std::string id = Iap_Product(position)->id;
        Iap_QueueOrSend(IAP_REQUEST_PRODUCT_DETAILS, Iap_MakeMap({{"type", double(IAP_REQUEST_PRODUCT_DETAILS), nullptr},
                                                                  {"product", 0, id.c_str()}}));
    }
    // The request may have been answered at once and the product replaced.
    const IAPProduct* product = Iap_Product(position);
    // Clearing first means that a missing title, description, price or type says the record has
    // none, and not that an older value was left over. If the product has gone meanwhile, the map
    // stays empty and the result is still 1.
    DsMap_Clear(mapId);
    if (product) {
        DsMap_AddString(mapId, "id", product->id.c_str());
        if (product->title) DsMap_AddString(mapId, "title", product->title->c_str());
        if (product->description) DsMap_AddString(mapId, "description", product->description->c_str());
        if (product->price) DsMap_AddString(mapId, "price", product->price->c_str());
        if (product->type) DsMap_AddString(mapId, "type", product->type->c_str());
        DsMap_AddReal(mapId, "verified", product->verified ? 1 : 0);
    }
    return 1;
}

int32_t Iap_PurchaseDetails(const RValue* args)
{
    const IAPPurchase* purchase = Iap_Purchase(Iap_FindPurchase(&args[0]));
    if (!purchase) return 0;
    const int32_t mapId = Arg_GetInt32(args, 1);
    DsMap_Clear(mapId);
    DsMap_AddString(mapId, "product", purchase->productId.c_str());
    DsMap_AddString(mapId, "order", purchase->orderId.c_str());
    DsMap_AddString(mapId, "receipt", purchase->receipt.c_str());
    DsMap_AddString(mapId, "payload", purchase->developerPayload.c_str());
    DsMap_AddString(mapId, "token", purchase->purchaseToken.c_str());
    // State 0 is what Iap_IsPurchased counts as bought; -2 is what an answer without a state
    // leaves behind.
    DsMap_AddReal(mapId, "status", purchase->purchaseState);
    DsMap_AddReal(mapId, "time", purchase->purchaseTime);
    DsMap_AddReal(mapId, "response", purchase->response);
    return 1;
}

void Iap_Retired()
{
    Error_Display("IAP routine has been deprecated", true);
}

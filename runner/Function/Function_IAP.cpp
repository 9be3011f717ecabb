// The in-app purchase builtins: the product table the script declares, the
// requests to the store, and the purchase and product records it answers.
#include <cstdio>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Json.h"
#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Tables.h"

namespace {

// Releases the slot's old value before overwriting it, so a string or array held there is not
// leaked.
void SetReal(RValue* result, double value)
{
    RValue_Release(result);
    RValue_SetReal(result, value);
}

// The argument as the product error line shows it.
std::string ArgText(RValue* args, int index)
{
    // A null text becomes an empty string, since a std::string cannot be built from a null
    // pointer.
    const char* text = Arg_GetString(args, index);
    return text ? text : "";
}

// The kind of the first argument picks the source of the product table: a real is the id of a
// list, a string is JSON decoded to a map. Other kinds load nothing, yet the activation request
// still goes out; only a call without arguments does nothing at all.
FUNCTION_BUILTIN(F_IapActivate)
{
    if (argc < 1) return;
    switch (RValue_Kind(&args[0])) {
    case VALUE_REAL: Iap_LoadProductList(Arg_GetInt32(args, 0)); break;
    case VALUE_STRING: Iap_LoadProductMap(Json_DecodeToMap(ArgText(args, 0))); break;
    default: break;
    }
    // Comes after the switch, so the declared products are loaded before the request is queued or
    // sent.
    Iap_QueueOrSend(IAP_REQUEST_ACTIVATE, Iap_MakeMap({{"type", double(IAP_REQUEST_ACTIVATE), nullptr}}));
}

FUNCTION_BUILTIN(F_IapStatus)
{
    SetReal(result, Iap_StoreState());
}

// Answers the position of a new purchase record, or -1 with a console line when the product is
// unknown.
FUNCTION_BUILTIN(F_IapAcquire)
{
    const IAPProduct* product = Iap_Product(Iap_FindProduct(&args[0]));
    if (!product) {
        g_OutputConsole->Output("BILLING(R): Error, product %s does not exist\n", ArgText(args, 0).c_str());
        SetReal(result, -1);
        return;
    }
    // Copied because a request may be answered at once and replace the product record this pointer
    // leads to.
    const std::string id = product->id;
    const std::string payload = ArgText(args, 1);
    // The record is made before the request so that its position can travel along as
    // purchaseIndex. The script gets the same number back and can use it to match the answer to
    // this call.
    const int32_t position = Iap_NewPurchase(id.c_str());
    Iap_QueueOrSend(IAP_REQUEST_PURCHASE, Iap_MakeMap({{"type", double(IAP_REQUEST_PURCHASE), nullptr},
                                                       {"product", 0, id.c_str()},
                                                       {"payload", 0, payload.c_str()},
                                                       {"purchaseIndex", double(position), nullptr}}));
    SetReal(result, position);
}

// Writes a result only on failure, -1 for an unknown product; after a request has been made the
// result slot is left as it was.
FUNCTION_BUILTIN(F_IapConsume)
{
    const IAPProduct* product = Iap_Product(Iap_FindProduct(&args[0]));
    if (!product) {
        // A product id prints as its text, a position as its number.
        if (RValue_Kind(&args[0]) == VALUE_STRING)
            g_OutputConsole->Output("BILLING(R): Error, product %s does not exist\n", ArgText(args, 0).c_str());
        else
            g_OutputConsole->Output("BILLING(R): Error, product %d does not exist\n", Arg_GetInt32(args, 0));
        SetReal(result, -1);
        return;
    }
    Iap_QueueOrSend(IAP_REQUEST_CONSUME,
                    Iap_MakeMap({{"type", double(IAP_REQUEST_CONSUME), nullptr}, {"product", 0, product->id.c_str()}}));
}

FUNCTION_BUILTIN(F_IapIsPurchased)
{
    // The argument count is tested first, so a call without arguments answers 0 and does not read
    // args[0].
    SetReal(result, argc >= 1 && Iap_IsPurchased(RValue_GetText(&args[0])) ? 1 : 0);
}

FUNCTION_BUILTIN(F_IapEnumerateProducts)
{
    // Taken before the list is looked up and held until the return, so lookup and filling happen
    // under one lock.
    DsScopedLock lock;
    CDS_List* list = DsIdTable_Find(g_DsListTable, Arg_GetInt32(args, 0));
    // An unknown list id ends the call quietly. A known list is not cleared, so the ids join
    // whatever it already held.
    if (!list) return;
    for (int32_t i = 0; i < Iap_ProductCount(); ++i) {
        const IAPProduct* product = Iap_Product(i);
        // A position below the count may still have no product; it is skipped and leaves no gap in
        // the list.
        if (!product) continue;
        RValue id;
        RValue_SetUndefined(&id);
        RValue_InitString(&id, product->id.c_str());
        list->Add(&id);
        // The local owns its string, so it must be released on each round.
        RValue_Release(&id);
    }
}

FUNCTION_BUILTIN(F_IapRestoreAll)
{
    Iap_QueueOrSend(IAP_REQUEST_RESTORE_ALL, Iap_MakeMap({{"type", double(IAP_REQUEST_RESTORE_ALL), nullptr}}));
}

// Answers 0 and leaves the map alone when the product is unknown, else 1 with the map refilled. A
// product not yet verified also triggers a details request, but the call does not wait: the map
// shows what is known at that moment.
FUNCTION_BUILTIN(F_IapProductDetails)
{
    // The position is kept rather than a pointer, because the record behind it can change during
    // the request below.
    const int32_t position = Iap_FindProduct(&args[0]);
    const int32_t mapId = Arg_GetInt32(args, 1);
    if (!Iap_Product(position)) {
        SetReal(result, 0);
        return;
    }
    if (!Iap_Product(position)->verified) {
        const std::string id = Iap_Product(position)->id;
        Iap_QueueOrSend(IAP_REQUEST_PRODUCT_DETAILS, Iap_MakeMap({{"type", double(IAP_REQUEST_PRODUCT_DETAILS), nullptr},
                                                                  {"product", 0, id.c_str()}}));
    }
    // The request may have been answered at once and the product replaced.
    const IAPProduct* product = Iap_Product(position);
    // Cleared only now, so keys of an earlier query do not survive. If the product has gone
    // meanwhile, the map stays empty and the result is still 1.
    DsMap_Clear(mapId);
    if (product) {
        DsMap_AddString(mapId, "id", product->id.c_str());
        // A field without a value adds no key, so scripts must check that the key exists before
        // they read it.
        if (product->title) DsMap_AddString(mapId, "title", product->title->c_str());
        if (product->description) DsMap_AddString(mapId, "description", product->description->c_str());
        if (product->price) DsMap_AddString(mapId, "price", product->price->c_str());
        if (product->type) DsMap_AddString(mapId, "type", product->type->c_str());
        DsMap_AddReal(mapId, "verified", product->verified ? 1 : 0);
    }
    SetReal(result, 1);
}

// Works from the stored record alone and sends no request. An unknown purchase gives 0 with the
// map untouched; a known one fills all eight keys, even where a text is empty.
FUNCTION_BUILTIN(F_IapPurchaseDetails)
{
    const IAPPurchase* purchase = Iap_Purchase(Iap_FindPurchase(&args[0]));
    if (!purchase) {
        SetReal(result, 0);
        return;
    }
    const int32_t mapId = Arg_GetInt32(args, 1);
    DsMap_Clear(mapId);
    DsMap_AddString(mapId, "product", purchase->productId.c_str());
    DsMap_AddString(mapId, "order", purchase->orderId.c_str());
    DsMap_AddString(mapId, "receipt", purchase->receipt.c_str());
    DsMap_AddString(mapId, "payload", purchase->developerPayload.c_str());
    DsMap_AddString(mapId, "token", purchase->purchaseToken.c_str());
    DsMap_AddReal(mapId, "status", purchase->purchaseState);
    DsMap_AddReal(mapId, "time", purchase->purchaseTime);
    DsMap_AddReal(mapId, "response", purchase->response);
    SetReal(result, 1);
}

// Shared by the five retired names, which stay registered so that a script calling them gets this
// message.
FUNCTION_BUILTIN(F_IapDeprecated)
{
    Error_Display("IAP routine has been deprecated", true);
}

} // namespace

void Function_IAP_Register()
{
    // The event lock is created before the names are registered, so it exists by the time a script
    // can call a handler.
    Iap_CreateEventLock();
    // The count -1 leaves the number of arguments open, which is why this handler and
    // F_IapIsPurchased check argc themselves.
    Builtin_Register("iap_activate", F_IapActivate, -1, 0);
    Builtin_Register("iap_status", F_IapStatus, 0, 0);
    Builtin_Register("iap_store_status", F_IapStatus, 0, 0);
    Builtin_Register("iap_acquire", F_IapAcquire, 2, 0);
    Builtin_Register("iap_consume", F_IapConsume, 1, 0);
    Builtin_Register("iap_is_purchased", F_IapIsPurchased, -1, 0);
    Builtin_Register("iap_enumerate_products", F_IapEnumerateProducts, 1, 0);
    Builtin_Register("iap_restore_all", F_IapRestoreAll, 0, 0);
    Builtin_Register("iap_product_details", F_IapProductDetails, 2, 0);
    Builtin_Register("iap_purchase_details", F_IapPurchaseDetails, 2, 0);
    Builtin_Register("iap_event_queue", F_IapDeprecated, 0, 0);
    Builtin_Register("iap_product_status", F_IapDeprecated, 1, 0);
    Builtin_Register("iap_is_downloaded", F_IapDeprecated, 1, 0);
    Builtin_Register("iap_product_files", F_IapDeprecated, 2, 0);
    Builtin_Register("iap_files_purchased", F_IapDeprecated, 0, 0);
}

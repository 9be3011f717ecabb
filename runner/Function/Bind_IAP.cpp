// The in-app purchase builtins (IAP/Iap_Script): the product table the
// script declares, the requests to the store, and the purchase and product
// records it answers.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Json.h"
#include "IAP/Iap_Requests.h"
#include "IAP/Iap_Script.h"
#include "IAP/Iap_Tables.h"

namespace {

using namespace binding;

// The call's arguments, for a function that reads some of them only when
// it needs them.
struct Arguments {
    static constexpr bool kTakesArgument = false;
    static const RValue* Read(const RValue* args, int, int32_t) { return args; }
};
// The first argument, or null when the call gives none.
struct FirstOrNone {
    static constexpr bool kTakesArgument = true;
    static const RValue* Read(const RValue* args, int index, int32_t argc) { return index < argc ? &args[index] : nullptr; }
};
// A product the first argument names must exist: else it is reported and
// the call answers -1.
struct KnownProduct {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if (Iap_ConsumableProduct(&args[0])) return true;
        RValue_Release(result);
        RValue_SetReal(result, -1);
        return false;
    }
};

// Stays hand-written: the kind of its argument picks how the product table is
// read (a list id or a JSON text), and the call may give none.
FUNCTION_BUILTIN(F_IapActivate)
{
    if (argc < 1) return;
    switch (RValue_Kind(&args[0])) {
    case VALUE_REAL: Iap_LoadProductList(Arg_GetInt32(args, 0)); break;
    case VALUE_STRING: {
        const char* text = Arg_GetString(args, 0);
        Iap_LoadProductMap(Json_DecodeToMap(text ? text : ""));
        break;
    }
    default: break;
    }
    Iap_QueueOrSend(IAP_REQUEST_ACTIVATE, Iap_MakeMap({{"type", double(IAP_REQUEST_ACTIVATE), nullptr}}));
}

} // namespace

void Function_IAP_Register()
{
    Iap_CreateEventLock();
    Builtin_Register("iap_activate", F_IapActivate, -1, 0);
    Bind<Iap_StoreState>("iap_status", 0, 0);
    Bind<Iap_StoreState>("iap_store_status", 0, 0);
    Bind<Iap_Acquire, Always, Arguments>("iap_acquire", 2, 0);
    Bind<Iap_Consume, KnownProduct, Value>("iap_consume", 1, 0);
    Bind<Iap_IsPurchasedValue, Always, FirstOrNone>("iap_is_purchased", -1, 0);
    Bind<Iap_EnumerateProducts>("iap_enumerate_products", 1, 0);
    Bind<Iap_RestoreAll>("iap_restore_all", 0, 0);
    Bind<Iap_ProductDetails, Always, Value, Int>("iap_product_details", 2, 0);
    Bind<Iap_PurchaseDetails, Always, Arguments>("iap_purchase_details", 2, 0);
    Bind<Iap_Retired>("iap_event_queue", 0, 0);
    Bind<Iap_Retired>("iap_product_status", 1, 0);
    Bind<Iap_Retired>("iap_is_downloaded", 1, 0);
    Bind<Iap_Retired>("iap_product_files", 2, 0);
    Bind<Iap_Retired>("iap_files_purchased", 0, 0);
}

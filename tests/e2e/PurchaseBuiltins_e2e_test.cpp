// The purchase builtins as a game on a runner with no store meets them: the
// product table from a JSON text, requests deferred, purchases and product
// records written into maps, missing products, lists and purchases, and
// each retired builtin ending the run; every answer is printed.
#include <string>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace PurchaseBuiltins_e2e_test {

namespace {

// A number or a text argument.
struct Arg {
    Arg(double d) : number(d) {}
    // A literal 0 would be ambiguous between double and const char* without this overload.
    Arg(int i) : number(i) {}
    Arg(const char* s) : text(s), isText(true) {}
    double number = 0;
    std::string text;
    // Picks the field that is pushed. The kind matters to the builtins: the number 1 finds a
    // product by position, the text "sword" by id.
    bool isText = false;
};

struct CPurchaseCalls : CBuiltinCalls {
    // Appends one call with mixed arguments and the printing of its answer.
    CPurchaseCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        // The first argument must be pushed last, so the list is walked backwards.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->isText)
                Text(it->text);
            else
                Num(it->number);
        }
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Every key a product or purchase record may have, from map 0.
    CPurchaseCalls& Record()
    {
        // Adds 14 answers in this order; a key the record lacks prints undefined, which shows
        // which kind of record filled the map.
        for (const char* key : {"id", "title", "description", "price", "type", "verified", "product", "order",
                                "receipt", "payload", "token", "status", "time", "response"})
            Show("ds_map_find_value", {0, key});
        return *this;
    }
};

} // namespace

TEST(PurchaseBuiltinsRun, ProductsAndPurchasesAnswerAsBefore)
{
    CPurchaseCalls k;
    k.Text("@mark").Print();
    k.Show("iap_status").Show("iap_store_status");
    // Only sword has a price and only shield an itemType, so sword's record later shows 1.50 for
    // price and undefined for type.
    k.Show("iap_activate",
           {R"({"sword":{"title":"Sword","price":1.5,"description":"Sharp"},"shield":{"itemType":"durable"}})"});
    // The bare iap_activate prints just its 0, while the unclosed "[1" still gets the deferred
    // line before its 0.
    k.Show("iap_status").Show("iap_activate").Show("iap_activate", {"[1"});
    // Lists and maps are numbered separately, so both answer 0 and later zeros mean one or the
    // other by argument position.
    k.Show("ds_list_create").Show("ds_map_create");
    // The size reads 3, and shield comes first although sword was written first.
    k.Show("iap_enumerate_products", {0}).Show("ds_list_size", {0}).Show("ds_list_find_value", {0, 0});
    // List 9 does not exist: the error box is printed, then 0, and the run goes on.
    k.Show("iap_enumerate_products", {9});
    k.Show("iap_product_details", {"sword", 0}).Record();
    // Position 1 is sword, so this repeats the record found by id.
    k.Show("iap_product_details", {1, 0}).Record();
    k.Show("iap_product_details", {"axe", 0}).Show("iap_product_details", {7, 0});
    k.Show("iap_is_purchased", {"sword"}).Show("iap_is_purchased").Show("iap_is_purchased", {3});
    // A known product gets the deferred line and a purchase index, 0 then 1; an unknown one gets
    // an error line and -1.
    k.Show("iap_acquire", {"sword", "mine"}).Show("iap_acquire", {1, 2}).Show("iap_acquire", {"axe", ""});
    k.Show("iap_acquire", {5, ""});
    // Map 0 still held the product record, yet id and title now print undefined, so the old
    // content is gone. Product reads sword, the next four keys are empty texts and status is -2.
    k.Show("iap_purchase_details", {0, 0}).Record();
    // A missing index and a text both answer 0, with no error line.
    k.Show("iap_purchase_details", {9, 0}).Show("iap_purchase_details", {"x", 0});
    k.Show("iap_consume", {"sword"}).Show("iap_consume", {"axe"}).Show("iap_consume", {7});
    k.Show("iap_restore_all");
    EXPECT_EQ(PrintedBetweenMarks(k),
              "-2\n-2\n0\n0\n0\nBILLING: Request deferred, store isn't available right now\n0\n0\n0\n0\n3\nshield\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Data structure with index does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "BILLING: Request deferred, store isn't available right now\n1\nsword\nSword\nSharp\n1.50\n"
              "undefined\n0\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\n"
              "undefined\nBILLING: Request deferred, store isn't available right now\n1\nsword\nSword\nSharp\n"
              "1.50\nundefined\n0\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\n"
              "undefined\n0\n0\n0\n0\n0\nBILLING: Request deferred, store isn't available right now\n0\n"
              "BILLING: Request deferred, store isn't available right now\n1\n"
              "BILLING(R): Error, product axe does not exist\n-1\nBILLING(R): Error, product 5 does not exist\n-1\n"
              "1\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\nsword\n\n\n\n\n-2\n0\n0\n0\n0\n"
              "BILLING: Request deferred, store isn't available right now\n0\n"
              "BILLING(R): Error, product axe does not exist\n-1\nBILLING(R): Error, product 7 does not exist\n-1\n"
              "BILLING: Request deferred, store isn't available right now\n0\n");
}

// A retired builtin reports its error.
TEST(PurchaseBuiltinsRun, RetiredBuiltinsReportTheirError)
{
    CPurchaseCalls k;
    k.Text("@mark").Print();
    for (const char* name : {"iap_event_queue", "iap_product_files"}) k.Show(name);
    k.Show("iap_product_status", {0}).Show("iap_is_downloaded", {0}).Show("iap_files_purchased");
    // Five calls give one error line and five zeros, so the error is reported once and the calls
    // after the first still answer.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "ERROR!!! :: IAP routine has been deprecated\n0\n0\n0\n0\n0\n");
}

} // namespace PurchaseBuiltins_e2e_test

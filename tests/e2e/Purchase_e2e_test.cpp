// The purchase builtins of a bytecode game on a runner with no store: the
// state before and after activation, the lines the store requests print,
// and a retired builtin ending the game with its error.
#include <string>

#include "e2e/BuiltinCalls.h"

namespace Purchase_e2e_test {

namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(PurchaseGameRun, WithoutAStoreRequestsAreDeferredOrRefusedAndRetiredBuiltinsEndTheGame)
{
    CBuiltinCalls c;
    c.Call("iap_store_status", 0).Print();
    // Two products from a JSON text: the key is the id, a real price is
    // formatted with two decimals.
    c.Text(R"({"sword":{"title":"Sword","price":1.5},"shield":{"title":"Shield","itemType":"durable"}})")
        .Call("iap_activate", 1)
        .Drop();
    c.Call("iap_store_status", 0).Print();
    // Activation is under way until the next step.
    c.Call("iap_activate", 0).Drop();  // no argument: nothing at all
    c.Text("{}").Call("iap_activate", 1).Drop();
    c.Call("ds_list_create", 0).Print();  // list 0
    c.Num(0).Call("iap_enumerate_products", 1).Drop();
    c.Nums({0, 0}).Call("ds_list_find_value", 2).Print();
    c.Nums({0, 1}).Call("ds_list_find_value", 2).Print();
    c.Call("ds_map_create", 0).Print();  // map 0
    c.Num(0).Text("sword").Call("iap_product_details", 2).Print();
    c.Text("price").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("verified").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("").Text("axe").Call("iap_acquire", 2).Print();
    c.Call("iap_event_queue", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game({}), 30);
    const std::string all = r.output + r.debugOutput + r.stderrText;
    EXPECT_NE(r.output.find("-2\n0\n"), std::string::npos) << all;
    // The second activation and the details request wait; the bare
    // iap_activate sends nothing.
    EXPECT_EQ(Count(r.output, "BILLING: Request deferred, store isn't available right now\n"), 2u) << all;
    // Products in the decoded map's order; details fill the map even with
    // the request deferred, unverified.
    EXPECT_NE(r.output.find("0\nshield\nsword\n0\nBILLING: Request deferred, store isn't available right now\n1\n1.50\n0\n"),
              std::string::npos)
        << all;
    EXPECT_NE(r.output.find("BILLING(R): Error, product axe does not exist\n-1\n"), std::string::npos) << all;
    EXPECT_NE(all.find("IAP routine has been deprecated"), std::string::npos) << all;
}

}  // namespace Purchase_e2e_test

// In-app purchases in a running game: store answers arrive as the purchase
// event of a later step with iap_data naming the answer's map, after they
// have been folded into the product and purchase tables that the builtins
// read.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Function_Groups.h"
#include "IAP/Purchase_DataMap.h"
#include "IAP/TestStore.h"
#include "Platform/SharedString.h"
#include "Run/RoomGame.h"

namespace Purchase_Flow_test {

using archive::ObjectDesc;
using archive::RoomDesc;

namespace {

class RecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// A builtin argument: a text or a real.
struct Arg {
    Arg(double d) : real(d) {}
    Arg(int i) : real(i) {}
    Arg(const char* s) : isText(true), text(s) {}
    bool isText = false;
    double real = 0;
    std::string text;
};

// The value of a map's key as text ("<none>" when absent).
std::string Field(int32_t map, const char* key)
{
    CDS_KeyMap* m = DsMap_Get(map);
    if (!m) return "<no map>";
    RValue k;
    RValue_SetUndefined(&k);
    RValue_InitString(&k, key);
    KeyMapEntry* e = m->Find(&k);
    RValue_Release(&k);
    if (!e) return "<none>";
    if (RValue_Kind(&e->value) == VALUE_STRING) return e->value.pStr->Text();
    char number[32];
    std::snprintf(number, sizeof number, "%g", RValue_ToReal(&e->value));
    return number;
}

// What the purchase event saw.
struct Seen {
    std::string type, status, index, product, consumed, response;
    double state, swordPurchased;
};

class CPurchaseGame : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        m_old = Console_Output();
        Console_SetOutput(&console);
        s_seen.clear();
    }
    void TearDown() override
    {
        Console_SetOutput(m_old);
        CRoomGame::TearDown();
        DataStructures_FreeAll();
    }

    // One object with a creation event (code "create", hook 0) and the
    // purchase event (code "iap"), one instance in the only room; the game
    // is started.
    void Start(const Hook& create)
    {
        GameDesc g;
        g.codes = {"create", "iap"};
        g.objects = {ObjectDesc{.name = "Shop", .events = {{0, 0, 0}, {7, 66, 1}}}};
        RoomDesc room{.name = "r0"};
        room.instances = {{.object = 0, .id = 100001}};
        g.rooms = {room};
        g.roomOrder = {0};
        Load(g);
        Function_IAP_Register();
        Hooks()[0] = create;
        Hooks()[1] = [](CInstance* self, CInstance*) {
            const int32_t map = Purchase_GetDataMapId();
            s_seen.push_back({Field(map, "type"), Field(map, "status"), Field(map, "index"), Field(map, "product"),
                              Field(map, "consumed"), Field(map, "response"), Num("iap_store_status", self),
                              Num("iap_is_purchased", self, {"sword"})});
        };
        Run_StartGame();
        shop = InstancesOf(0).at(0);
    }

    static RValue Invoke(const char* name, CInstance* self, const std::vector<Arg>& args)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue> values(args.size());
        std::vector<RValue*> pointers;
        for (size_t i = 0; i < args.size(); ++i) {
            RValue_SetUndefined(&values[i]);
            if (args[i].isText) RValue_InitString(&values[i], args[i].text.c_str());
            else RValue_SetReal(&values[i], args[i].real);
            pointers.push_back(&values[i]);
        }
        RValue result;
        RValue_SetReal(&result, 0);
        Builtin_CallById(self, self, &result, int32_t(args.size()), id, pointers.data());
        for (auto& v : values) RValue_Release(&v);
        return result;
    }
    static double Num(const char* name, CInstance* self, const std::vector<Arg>& args = {})
    {
        RValue r = Invoke(name, self, args);
        const double d = RValue_Kind(&r) == VALUE_REAL ? r.val : -12345;
        RValue_Release(&r);
        return d;
    }
    double Num(const char* name, const std::vector<Arg>& args = {}) { return Num(name, shop, args); }

    // A product list of maps; a negative entry is kept as it is.
    static int32_t ProductList(const std::vector<const char*>& ids)
    {
        const int32_t list = DsList_CreateEmpty();
        CDS_List* l = Ds_ListTable().Get(list);
        for (const char* id : ids) {
            RValue v;
            RValue_SetReal(&v, id ? DsMap_CreateFromPairs({{"id", 0, id}, {"title", 0, id}, {"price", 2, nullptr}}) : -1);
            l->Add(&v);
        }
        return list;
    }

    // Takes the console text written so far.
    std::string TakeConsole()
    {
        std::string text = console.text;
        console.text.clear();
        return text;
    }

    RecordingConsole console;
    CInstance* shop = nullptr;
    static inline std::vector<Seen> s_seen;

private:
    tagIConsole* m_old = nullptr;
};

} // namespace

TEST_F(CPurchaseGame, WithoutAStoreActivationIsAnsweredUnavailableOnceAndRequestsAreRefused)
{
    static double stateInCreate;
    Start([](CInstance* self, CInstance*) {
        EXPECT_EQ(Num("iap_store_status", self), -2);
        Num("iap_activate", self, {double(ProductList({"sword", nullptr, "shield"}))});
        stateInCreate = Num("iap_store_status", self);
    });
    EXPECT_EQ(stateInCreate, 0);
    EXPECT_EQ(Num("iap_status"), 0);  // until the next step's pump
    Frames(3);
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].type, "0");
    EXPECT_EQ(s_seen[0].status, "-1");
    EXPECT_EQ(s_seen[0].state, -1);
    EXPECT_EQ(Purchase_GetDataMapId(), -1);  // only while the event runs

    // A list entry of -1 leaves its position empty.
    const int32_t details = DsMap_CreateEmpty();
    EXPECT_EQ(Num("iap_product_details", {1, double(details)}), 0);
    EXPECT_EQ(Num("iap_product_details", {2, double(details)}), 1);
    EXPECT_EQ(Field(details, "id"), "shield");
    EXPECT_EQ(Field(details, "price"), "2.00");
    EXPECT_EQ(Field(details, "verified"), "0");
    // Listing the products: table order, empty positions skipped; a list
    // that does not exist is a script error.
    const int32_t ids = DsList_CreateEmpty();
    Num("iap_enumerate_products", {double(ids)});
    ASSERT_EQ(Ds_ListTable().Get(ids)->Size(), 2);
    EXPECT_STREQ(RValue_GetText(Ds_ListTable().Get(ids)->ValueAt(1)), "shield");
    Num("iap_enumerate_products", {double(ids + 50)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Data structure with index does not exist.");

    TakeConsole();
    EXPECT_EQ(Num("iap_acquire", {"sword", "payload"}), 0);
    EXPECT_EQ(TakeConsole(), "BILLING: Request ignored; Store is not available\n");
    EXPECT_EQ(Num("iap_is_purchased", {"sword"}), 0);
    EXPECT_EQ(Num("iap_purchase_details", {0, double(details)}), 1);
    EXPECT_EQ(Field(details, "product"), "sword");
    EXPECT_EQ(Field(details, "status"), "-2");
    EXPECT_EQ(Field(details, "order"), "");
    EXPECT_EQ(Num("iap_purchase_details", {1, double(details)}), 0);
    EXPECT_EQ(Num("iap_consume", {7}), -1);
    EXPECT_EQ(TakeConsole(), "BILLING(R): Error, product 7 does not exist\n");

    // Activating again repeats 0, then -1 with one more event.
    Num("iap_activate");  // no argument: nothing happens
    EXPECT_EQ(Num("iap_status"), -1);
    Num("iap_activate", {"{}"});
    EXPECT_EQ(Num("iap_status"), 0);
    Frames(1);
    ASSERT_EQ(s_seen.size(), 2u);
    EXPECT_EQ(Num("iap_status"), -1);
}

TEST_F(CPurchaseGame, AStoreAnswersPurchaseConsumeAndDetailsAndDeferredRequestsFollowInOrder)
{
    CTestStore store;
    Start([](CInstance* self, CInstance*) { Num("iap_activate", self, {double(ProductList({"sword", "shield"}))}); });
    Frames(1);
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].status, "0");
    EXPECT_EQ(Num("iap_status"), 1);
    TakeConsole();

    // One request goes out; the two made while it is open wait.
    EXPECT_EQ(Num("iap_acquire", {"sword", "pay-1"}), 0);
    EXPECT_EQ(Num("iap_status"), 2);
    Num("iap_consume", {"sword"});
    const int32_t details = DsMap_CreateEmpty();
    EXPECT_EQ(Num("iap_product_details", {"shield", double(details)}), 1);
    EXPECT_EQ(Field(details, "verified"), "0");
    EXPECT_EQ(TakeConsole(), "BILLING: Request deferred, store isn't available right now\n"
                             "BILLING: Request deferred, store isn't available right now\n");
    EXPECT_EQ(Num("iap_is_purchased", {"sword"}), 0);

    // The purchase answer: the purchase is made while the event runs, and
    // the oldest deferred request (the consume) goes out.
    Frames(1);
    ASSERT_EQ(s_seen.size(), 2u);
    EXPECT_EQ(s_seen[1].type, "2");
    EXPECT_EQ(s_seen[1].index, "0");
    EXPECT_EQ(s_seen[1].response, "0");
    EXPECT_EQ(s_seen[1].swordPurchased, 1);
    EXPECT_EQ(TakeConsole(), "BILLING: Executing deferred request=2\n");
    EXPECT_EQ(Num("iap_purchase_details", {"order-1", double(details)}), 1);
    EXPECT_EQ(Field(details, "product"), "sword");
    EXPECT_EQ(Field(details, "token"), "token-1");
    EXPECT_EQ(Field(details, "payload"), "pay-1");
    EXPECT_EQ(Field(details, "status"), "0");
    EXPECT_EQ(Field(details, "time"), "5");

    // The consume answer invalidates the purchase; the details request is next.
    Frames(1);
    ASSERT_EQ(s_seen.size(), 3u);
    EXPECT_EQ(s_seen[2].type, "3");
    EXPECT_EQ(s_seen[2].product, "sword");
    EXPECT_EQ(s_seen[2].consumed, "1");
    EXPECT_EQ(s_seen[2].swordPurchased, 0);
    EXPECT_EQ(TakeConsole(), "BILLING(R): Product sword has been consumed\n"
                             "BILLING(R): Invalidating purchase 0\n"
                             "BILLING: Executing deferred request=3\n");
    EXPECT_EQ(Num("iap_purchase_details", {0, double(details)}), 0);
    EXPECT_EQ(Num("iap_purchase_details", {"order-1", double(details)}), 0);

    // The product data replaces the product, verified.
    Frames(1);
    ASSERT_EQ(s_seen.size(), 4u);
    EXPECT_EQ(s_seen[3].type, "1");
    EXPECT_EQ(s_seen[3].product, "shield");
    EXPECT_EQ(s_seen[3].index, "1");
    EXPECT_EQ(s_seen[3].state, 1);
    EXPECT_EQ(Num("iap_product_details", {"shield", double(details)}), 1);
    EXPECT_EQ(Field(details, "title"), "Store shield");
    EXPECT_EQ(Field(details, "price"), "$1.99");
    EXPECT_EQ(Field(details, "verified"), "1");
    EXPECT_EQ(Field(details, "description"), "<none>");
    EXPECT_EQ(store.calls, (std::vector<std::string>{"activate", "purchase sword", "consume sword", "details shield"}));
    Frames(2);
    EXPECT_EQ(s_seen.size(), 4u);
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(CPurchaseGame, ARestoreRewritesKnownPurchasesInPlaceAndFreesTheStoreWhenFinished)
{
    CTestStore store;
    Start([](CInstance* self, CInstance*) { Num("iap_activate", self, {double(ProductList({"sword", "shield"}))}); });
    Frames(1);
    EXPECT_EQ(Num("iap_acquire", {"sword", ""}), 0);
    Frames(1);
    EXPECT_EQ(Num("iap_acquire", {1, ""}), 1);
    Frames(1);
    ASSERT_EQ(s_seen.size(), 3u);
    // An activation while the store is up is dropped.
    TakeConsole();
    Num("iap_activate");
    Num("iap_activate", {"{}"});
    EXPECT_EQ(TakeConsole(), "BILLING: Activate request ignored; Store has already loaded\n");

    Num("iap_restore_all");
    EXPECT_EQ(Num("iap_status"), 3);
    Frames(1);
    // Both purchases answered again (found by order id) and the finish.
    ASSERT_EQ(s_seen.size(), 6u);
    EXPECT_EQ(s_seen[3].index, "1");  // shield
    EXPECT_EQ(s_seen[4].index, "0");  // sword
    EXPECT_EQ(s_seen[3].state, 3);
    EXPECT_EQ(s_seen[5].type, "4");
    EXPECT_EQ(s_seen[5].state, 1);
    const int32_t details = DsMap_CreateEmpty();
    EXPECT_EQ(Num("iap_purchase_details", {2, double(details)}), 0);  // no purchase was added
    EXPECT_EQ(Num("iap_is_purchased", {"shield"}), 1);
    EXPECT_EQ(Num("iap_is_purchased", {"SHIELD"}), 0);  // ids compare byte for byte
}

}  // namespace Purchase_Flow_test

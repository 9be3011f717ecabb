// A library's own thread raises asynchronous events through the entry points
// handed to its RegisterCallbacks function while the main thread pumps the
// request list: every event arrives once, in order, on the main thread, with
// the map the thread built, and no map is left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Extension/DLL_Table.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "TestPaths.h"

namespace ExtensionEvents_test {

namespace {

constexpr int kEvents = 100000;
constexpr int kSubtype = 70;

// Filled by Record during the pump and checked by the test only afterwards.
struct Received {
    std::thread::id mainThread;
    std::vector<double> numbers;
    int offThread = 0;
    int badMaps = 0;
};
Received* s_received = nullptr;

// The result points into the map's own entry, so it must not be used once the map is gone; null
// when the key is absent. The temporary key is released before returning.
const RValue* Value(const CDS_KeyMap* map, const char* key)
{
    RValue k;
    RValue_InitString(&k, key);
    const KeyMapEntry* e = map->Find(&k);
    RValue_Release(&k);
    return e ? &e->value : nullptr;
}

// Takes the event's map by the id current during delivery and counts faults instead of stopping.
// The squares compare exactly: even 99999 squared, 9999800001, fits a double without rounding.
void Record(int32_t subtype)
{
    Received& r = *s_received;
    if (std::this_thread::get_id() != r.mainThread) ++r.offThread;
    const CDS_KeyMap* map = DsMap_Get(AsyncLoad_GetMapId());
    const RValue* n = map ? Value(map, "n") : nullptr;
    const RValue* square = map ? Value(map, "square") : nullptr;
    const RValue* kind = map ? Value(map, "kind") : nullptr;
    const RValue* from = map ? Value(map, "from") : nullptr;
    const bool whole = subtype == kSubtype && n && square && kind && from && square->val == n->val * n->val &&
                       RValue_GetText(kind) && std::string(RValue_GetText(kind)) == "tick" &&
                       RValue_GetText(from) && std::string(RValue_GetText(from)) == "worker";
    if (!whole) ++r.badMaps;
    // An event without its number still adds an entry, so the pumping loop can reach its count; -1
    // matches no index and shows up as out of order.
    r.numbers.push_back(n ? n->val : -1.0);
}

// Counts the occupied slots under the lock; an id whose entry is null holds no map.
int LiveMaps()
{
    DsScopedLock lock;
    int live = 0;
    for (int32_t id = 0; id < Ds_MapTable().count; ++id)
        if (Ds_MapTable().entries[id]) ++live;
    return live;
}

double Call(int32_t id, std::vector<RValue> arguments = {})
{
    RValue result;
    // Preset to -1, so a call that leaves the result untouched cannot pass for the 1.0 the test
    // expects.
    RValue_SetReal(&result, -1.0);
    ExternalCall_Invoke(id, int32_t(arguments.size()), arguments.data(), &result);
    return result.val;
}

int32_t Define(const char* name, int32_t argumentCount)
{
    const int32_t kinds[DLL_KindSlots] = {};
    return DLL_Define(BRANTLE_TESTLIB, name, 0, argumentCount, kinds, false);
}

struct ExtensionEvents : ::testing::Test {
    void TearDown() override
    {
        // The dispatcher goes first because Record uses s_received without a null check, and the
        // object it points to is local to the test body. Requests left by a failed run are then
        // removed.
        AsyncEvent_SetDispatcher(nullptr);
        s_received = nullptr;
        while (HTTP_REQ_CONTEXT* r = AsyncRequest_Head()) AsyncRequest_Remove(r);
    }
};

} // namespace

TEST_F(ExtensionEvents, AThreadsEventsArriveOnceInOrderOnTheMainThread)
{
    Received received;
    received.mainThread = std::this_thread::get_id();
    // Must be set before Record can be called.
    s_received = &received;
    AsyncEvent_SetDispatcher(&Record);
    const int mapsBefore = LiveMaps();

    // Defining the function hands it the entry points at once.
    ASSERT_GE(Define("tl_RegisterCallbacks", 4), 0);
    ASSERT_EQ(Call(Define("tl_has_callbacks", 0)), 1.0);
    const int32_t start = Define("tl_start_events", 1);
    const int32_t join = Define("tl_join_events", 0);
    RValue count;
    RValue_SetReal(&count, kEvents);
    ASSERT_EQ(Call(start, {count}), 1.0);

    // The main thread pumps while the worker posts.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // The time limit keeps a lost event from hanging the test; the size check below then fails.
    while (received.numbers.size() < size_t(kEvents) && std::chrono::steady_clock::now() < giveUp)
        AsyncRequests_Pump();
    EXPECT_EQ(Call(join), 1.0);
    AsyncRequests_Pump();  // nothing more may come

    ASSERT_EQ(received.numbers.size(), size_t(kEvents));
    size_t outOfOrder = 0;
    // The numbers must equal their positions from 0: a sequence 0, 1, 1 would count position 2 as
    // wrong.
    for (size_t i = 0; i < received.numbers.size(); ++i)
        if (received.numbers[i] != double(i)) ++outOfOrder;
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(received.offThread, 0);
    EXPECT_EQ(received.badMaps, 0);
    // Compared with the count from before, since maps may already have existed then.
    EXPECT_EQ(LiveMaps(), mapsBefore);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
}

}  // namespace ExtensionEvents_test

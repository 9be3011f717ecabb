/*
 * Checks how long asynchronous requests and their maps live. Requests come from AsyncEvent_Post or
 * are built directly, and either way they join one shared list that AsyncRequests_Pump works
 * through. A completed request delivers its event and is then removed together with its maps,
 * while an unfinished one stays. The tests compare the number of live maps before and after, so a
 * leaked map shows even when its id is unknown.
 */
#include "IO/AsyncRequest.h"

#include <gtest/gtest.h>

#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Error_LastMessage.h"

namespace AsyncRequest_test {

namespace {

// A destroyed map leaves a null entry in the table, so the entries are counted rather than taking
// the table's count.
int LiveMaps()
{
    int live = 0;
    for (int32_t id = 0; id < Ds_MapTable().count; ++id)
        if (Ds_MapTable().entries[id]) ++live;
    return live;
}

struct AsyncRequests : ::testing::Test {
    void SetUp() override { Error_ClearLastRuntimeMessage(); }
    // Removes from the head until the list is empty, so a request left by a failed test cannot
    // reach the next one.
    void TearDown() override
    {
        while (HTTP_REQ_CONTEXT* r = AsyncRequest_Head()) AsyncRequest_Remove(r);
    }
};

// A request whose completion builds a result map and answers the subtype
// kept in its user data.
int CompleteWithMap(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    *mapId = DsMap_CreateFromPairs({{"id", double(request->id), nullptr}});
    // The user data holds the subtype itself, cast to a pointer, and is never dereferenced.
    return int(reinterpret_cast<intptr_t>(userData));
}

TEST_F(AsyncRequests, PostedEventsAreDeliveredInOrderAndTheirMapsGoAfterwards)
{
    const int before = LiveMaps();
    const int32_t a = DsMap_CreateFromPairs({{"n", 1, nullptr}, {"text", 0, "ok"}});
    const int32_t b = DsMap_CreateFromPairs({{"n", 2, nullptr}});
    HTTP_REQ_CONTEXT* ra = AsyncEvent_Post(a, ASYNC_EVENT_SYSTEM);
    HTTP_REQ_CONTEXT* rb = AsyncEvent_Post(b, ASYNC_EVENT_SYSTEM);
    EXPECT_EQ(rb->id, ra->id + 1);
    EXPECT_EQ(ra->next, rb); // appended, in the order posted
    EXPECT_EQ(ra->state, ASYNC_STATE_COMPLETE);

    int map = -1;
    // Calling the completion by hand only reports the subtype and map id; the request stays listed
    // for the pump below.
    EXPECT_EQ(ra->completion(ra, ra->userData, &map), ASYNC_EVENT_SYSTEM);
    EXPECT_EQ(map, a);

    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    // The pump destroys the async_load map and the clean-up finds it gone:
    // neither complains, and no map is left over (response headers included).
    EXPECT_EQ(DsMap_Get(a), nullptr);
    EXPECT_EQ(DsMap_Get(b), nullptr);
    EXPECT_EQ(LiveMaps(), before);
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(AsyncRequests, AMapAlreadyDestroyedByTheScriptIsNotReported)
{
    const int32_t map = DsMap_CreateFromPairs(nullptr, 0);
    AsyncEvent_Post(map, ASYNC_EVENT_DIALOG);
    DsMap_Destroy(map);
    // Checked before the pump too, so a message from DsMap_Destroy is not mistaken for one from
    // the pump's clean-up.
    ASSERT_EQ(Error_RuntimeMessageCount(), 0);
    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(AsyncRequests, ResponseHeaderMapLivesAsLongAsTheRequest)
{
    const int before = LiveMaps();
    auto* pending = new HTTP_REQ_CONTEXT("http://x", 4, nullptr, nullptr, nullptr, false);
    // A size of 4 with no data gives a buffer filled with 0xFF; index 3 is its last byte.
    EXPECT_EQ(pending->data[3], 0xFF);
    ASSERT_GE(pending->responseHeaders, 0);
    const int32_t headers = pending->responseHeaders;
    EXPECT_NE(DsMap_Get(headers), nullptr);

    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Find(pending->id), pending); // not complete: it stays
    EXPECT_NE(DsMap_Get(headers), nullptr);
    AsyncRequest_Remove(pending);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(DsMap_Get(headers), nullptr);
    EXPECT_EQ(LiveMaps(), before);
    // Removing null must be harmless.
    AsyncRequest_Remove(nullptr);
}

TEST_F(AsyncRequests, CompletionMapsAndProgressMapsAreDestroyedAfterTheirEvent)
{
    const int before = LiveMaps();
    auto* receiving = new HTTP_REQ_CONTEXT("http://x", 0, CompleteWithMap, nullptr,
                                           reinterpret_cast<void*>(intptr_t(ASYNC_EVENT_HTTP)), false);
    receiving->state = ASYNC_STATE_RECEIVING;
    // Subtypes below 60 deliver nothing; the map goes all the same.
    auto* quiet = new HTTP_REQ_CONTEXT(nullptr, 0, CompleteWithMap, nullptr,
                                       reinterpret_cast<void*>(intptr_t(12)), true);
    quiet->state = ASYNC_STATE_COMPLETE;

    // Three pumps instead of one, so a map left behind on each frame would add up in the count
    // below.
    for (int frame = 0; frame < 3; ++frame) AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Head(), receiving); // still receiving
    EXPECT_EQ(receiving->next, nullptr);
    EXPECT_EQ(LiveMaps(), before + 1); // only its response-header map
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);

    // Only the state changes; the next pump then delivers the event and frees the request with its
    // header map.
    receiving->state = ASYNC_STATE_COMPLETE;
    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(LiveMaps(), before);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

} // namespace

}  // namespace AsyncRequest_test

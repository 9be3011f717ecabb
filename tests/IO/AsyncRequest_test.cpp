#include "IO/AsyncRequest.h"

#include <gtest/gtest.h>

#include "IO/AsyncResultMap.h"

namespace {

TEST(AsyncRequest, PostedEventsQueueInOrderAndAreDeliveredOnce)
{
    const AsyncMapPair first[] = {{"n", 1}};
    const AsyncMapPair second[] = {{"n", 2}};
    const int a = AsyncResultMap_CreateFromPairs(first, 1);
    const int b = AsyncResultMap_CreateFromPairs(second, 1);
    HTTP_REQ_CONTEXT* ra = AsyncEvent_Post(a, ASYNC_EVENT_SYSTEM);
    HTTP_REQ_CONTEXT* rb = AsyncEvent_Post(b, ASYNC_EVENT_SYSTEM);
    EXPECT_EQ(rb->id, ra->id + 1);
    EXPECT_EQ(ra->next, rb); // appended, in the order posted
    EXPECT_EQ(ra->state, ASYNC_STATE_COMPLETE);

    int map = -1;
    EXPECT_EQ(ra->completion(ra, ra->userData, &map), ASYNC_EVENT_SYSTEM);
    EXPECT_EQ(map, a);

    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_FALSE(AsyncResultMap_Exists(a)); // the maps live only for their event
    EXPECT_FALSE(AsyncResultMap_Exists(b));
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);
}

TEST(AsyncRequest, IncompleteRequestsStayAndRemoveIgnoresStrangers)
{
    auto* pending = new HTTP_REQ_CONTEXT("http://x", 4, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(pending->data[3], 0xFF);
    AsyncRequests_Pump();
    EXPECT_EQ(AsyncRequest_Find(pending->id), pending);
    AsyncRequest_Remove(pending);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    AsyncRequest_Remove(nullptr);
}

} // namespace

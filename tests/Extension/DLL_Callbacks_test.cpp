// The entry points a library's RegisterCallbacks function receives: maps
// built from triples (a triple without a key is left out), adds to a map
// that is gone or without a key refused rather than crashing, and a posted
// map queued as a complete event.
#include "Extension/DLL_Callbacks.h"

#include <gtest/gtest.h>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncRequest.h"

namespace DLL_Callbacks_test {

namespace {

using PostFn = void (*)(int, int);
using CreateMapFn = int (*)(int, ...);
using AddRealFn = int (*)(int, const char*, double);
using AddStringFn = int (*)(int, const char*, const char*);

struct EntryPoints {
    PostFn post = nullptr;
    CreateMapFn createMap = nullptr;
    AddRealFn addReal = nullptr;
    AddStringFn addString = nullptr;
};
EntryPoints s_entries;

void Receive(void* post, void* createMap, void* addReal, void* addString)
{
    s_entries = {reinterpret_cast<PostFn>(post), reinterpret_cast<CreateMapFn>(createMap),
                 reinterpret_cast<AddRealFn>(addReal), reinterpret_cast<AddStringFn>(addString)};
}

} // namespace

TEST(DllEntryPoints, BuildMapsAddKeysAndPostEventsSafely)
{
    DLL_HandOverEntryPoints(reinterpret_cast<void*>(&Receive));
    ASSERT_TRUE(s_entries.post && s_entries.createMap && s_entries.addReal && s_entries.addString);

    const int map = s_entries.createMap(3, "a", 1.0, static_cast<const char*>(nullptr),
                                        static_cast<const char*>(nullptr), 2.0, "lost", "t", 0.0, "text");
    ASSERT_NE(DsMap_Get(map), nullptr);
    EXPECT_EQ(DsMap_Get(map)->Size(), 2);
    EXPECT_EQ(s_entries.addReal(map, "b", 3.0), 1);
    EXPECT_EQ(s_entries.addString(map, "c", "x"), 1);
    EXPECT_EQ(s_entries.addReal(map, nullptr, 3.0), 0);
    EXPECT_EQ(DsMap_Get(map)->Size(), 4);

    const int gone = s_entries.createMap(0);
    DsMap_Destroy(gone);
    EXPECT_EQ(s_entries.addReal(gone, "b", 1.0), 0);
    EXPECT_EQ(s_entries.addString(gone, "b", "x"), 0);

    s_entries.post(map, 70);
    HTTP_REQ_CONTEXT* request = AsyncRequest_Head();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->state, ASYNC_STATE_COMPLETE);
    int handed = -1;
    EXPECT_EQ(request->completion(request, request->userData, &handed), 70);
    EXPECT_EQ(handed, map);
    AsyncEvent_Cleanup(request);  // the map goes with the event
    EXPECT_EQ(DsMap_Get(map), nullptr);
    AsyncRequest_Remove(request);
}

}  // namespace DLL_Callbacks_test

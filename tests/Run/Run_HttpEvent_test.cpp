// An HTTP request started by a game's code reaches its objects as the HTTP
// asynchronous event in a later step, with async_load naming the result map
// only while the event runs.
#include <chrono>
#include <thread>

#include "Code/Builtin_Table.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Groups.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"
#include "Networking/HttpTestServer.h"
#include "Platform/SharedString.h"
#include "Run/RoomGame.h"
#include "Run/Run_Command.h"

namespace Run_HttpEvent_test {

using archive::ObjectDesc;
using archive::RoomDesc;

namespace {

// Holds copies as text, because the map is destroyed once the event is over and cannot be read
// after the loop.
struct Seen {
    int32_t mapId = -1;
    std::string result, status, httpStatus;
};

// Reads one entry of a map as text. A missing map and a missing key give different markers, so a
// failed comparison shows which it was. Numbers are cut to integers, so 200.0 reads as "200".
std::string Field(int32_t map, const char* key)
{
    CDS_KeyMap* m = DsMap_Get(map);
    if (!m) return "<no map>";
    RValue k;
    RValue_SetUndefined(&k);
    RValue_InitString(&k, key);
    KeyMapEntry* e = m->Find(&k);
    // The key owns its string and is needed only for the lookup, so it is released before either
    // return.
    RValue_Release(&k);
    if (!e) return "<none>";
    if (RValue_Kind(&e->value) == VALUE_STRING) return e->value.pStr->Text();
    return std::to_string(int(e->value.val));
}

} // namespace

TEST_F(CRoomGame, HttpGetFromCreateArrivesAsTheHttpEventOfALaterStep)
{
    CHttpTestServer server([](const CHttpTestServer::Request&, int s) {
        CHttpTestServer::Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi");
    });
    GameDesc g;
    g.codes = {"create", "http"};
    g.objects = {ObjectDesc{.name = "Fetcher", .events = {{0, 0, 0}, {7, 62, 1}}}};
    RoomDesc room{.name = "r0"};
    room.instances = {{.object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    // Has to come before Run_StartGame, whose Create event looks up http_get.
    Function_File_Register();

    // Static, so the hooks can use these without capturing them. They keep their values if the
    // test is repeated, hence the clear.
    static double requestId;
    static std::vector<Seen> seen;
    seen.clear();
    static std::string url;
    url = server.Url("/data");
    Hooks()[0] = [](CInstance* self, CInstance*) {
        int32_t id = -1;
        ASSERT_TRUE(Builtin_FindByName("http_get", &id));
        RValue arg, result;
        RValue_SetUndefined(&arg);
        RValue_InitString(&arg, url.c_str());
        RValue* args[] = {&arg};
        RValue_SetUndefined(&result);
        Builtin_CallById(self, self, &result, 1, id, args);
        requestId = result.val;
        RValue_Release(&arg);
    };
    // The fields are read inside the event, the only time async_load names the map.
    Hooks()[1] = [](CInstance*, CInstance*) {
        const int32_t map = AsyncLoad_GetMapId();
        seen.push_back({map, Field(map, "result"), Field(map, "status"), Field(map, "http_status")});
    };
    Run_StartGame();
    // Progress events (status 1) may come first; the last event is the result.
    for (int i = 0; i < 2000 && (seen.empty() || seen.back().status == "1"); ++i) {
        // Frames run on the fake clock and pass at once, while the request needs real time. The
        // real sleep provides it: 2000 rounds of 2 ms allow at least 4 seconds.
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(requestId, 0.0);
    const Seen& last = seen.back();
    EXPECT_EQ(last.result, "hi");
    EXPECT_EQ(last.status, "0");
    EXPECT_EQ(last.httpStatus, "200");
    for (const Seen& e : seen) EXPECT_EQ(DsMap_Get(e.mapId), nullptr); // each map is gone after its event
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);
    // Runs while the server is still in scope.
    Http_Shutdown();
    DataStructures_FreeAll();
}

}  // namespace Run_HttpEvent_test

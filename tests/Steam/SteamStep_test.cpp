// In a running game the step's Steam pump delivers the library's answers:
// an upload made in a Create event reaches the object's Steam asynchronous
// event a frame later with its map in async_load, and a stat changed in a
// step is stored by the next frame's pump.
#include "Archive/GameHeader.h"
#include "DataStructures/DS_KeyMap.h"
#include "Debug/Console.h"
#include "Host/Host_Library.h"
#include "IO/AsyncRequest.h"
#include "Platform/SharedString.h"
#include "Run/RoomGame.h"
#include "Steam/Steam.h"
#include "Steam/SteamFixture.h"
#include "TestPaths.h"

namespace SteamStep_test {

using archive::ObjectDesc;
using archive::RoomDesc;

namespace {

class SteamInGame : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        m_saved = Console_Output();
        Console_SetOutput(&m_console);
        m_library = Host_LibraryOpen(BRANTLE_STEAM_STANDIN);
        ASSERT_NE(m_library, nullptr);
        reinterpret_cast<void (*)()>(Host_LibrarySymbol(m_library, "StandIn_Reset"))();
        m_state = reinterpret_cast<StandInState* (*)()>(Host_LibrarySymbol(m_library, "StandIn_State"))();
    }
    void TearDown() override
    {
        // Steam is reset while its library is still open; closing the library first would leave it
        // nothing to call into.
        Steam_Reset();
        GameHeader_Get().steamAppId = 0;
        Host_LibraryClose(m_library);
        Console_SetOutput(m_saved);
        CRoomGame::TearDown();
    }
    CSteamConsole m_console;
    tagIConsole* m_saved = nullptr;
    HostLibrary* m_library = nullptr;
    StandInState* m_state = nullptr;
};

struct Seen {
    std::string type, postId, score;
};

} // namespace

TEST_F(SteamInGame, AnUploadFromCreateArrivesAsTheSteamEventOfALaterStep)
{
    GameDesc g;
    g.codes = {"create", "steam", "step"};
    // The last number of an event is its index in codes, and Hooks() uses the same index: {7, 69,
    // 1} runs hook 1, "steam".
    g.objects = {ObjectDesc{.name = "Scorer", .events = {{0, 0, 0}, {7, 69, 1}, {3, 0, 2}}}};
    RoomDesc room{.name = "r0"};
    room.instances = {{.object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    GameHeader_Get().steamAppId = 480;
    Steam_RegisterBuiltins();
    m_state->boards = {{"Highscores", 9001}};
    m_state->achievements = {{"ACH_WIN", false}};
    // The stats must have arrived before the step hook sets its achievement, so the answer is
    // queued before the first frame.
    StandIn_Queue(m_state, UserStatsReceived_t{480, 1, 0});

    static std::vector<Seen> seen;
    static double uploadId, setAnswer;
    seen.clear();
    Hooks()[0] = [](CInstance* self, CInstance*) {
        int32_t id = -1;
        ASSERT_TRUE(Builtin_FindByName("steam_upload_score", &id));
        RValue name, score, result;
        RValue_SetUndefined(&name);
        RValue_InitString(&name, "Highscores");
        RValue_SetReal(&score, 1234);
        RValue* args[] = {&name, &score};
        RValue_SetUndefined(&result);
        Builtin_CallById(self, self, &result, 2, id, args);
        uploadId = result.val;
        RValue_Release(&name);
    };
    Hooks()[1] = [](CInstance*, CInstance*) {
        const int32_t map = AsyncLoad_GetMapId();
        seen.push_back({CSteamTest::Field(map, "event_type"), CSteamTest::Field(map, "post_id"),
                        CSteamTest::Field(map, "score")});
    };
    Hooks()[2] = [](CInstance* self, CInstance*) {
        // The step event runs in each frame; without this check the achievement would be set again
        // and again.
        if (RunState_Get().stepCounter != 3) return;
        int32_t id = -1;
        ASSERT_TRUE(Builtin_FindByName("steam_set_achievement", &id));
        RValue name, result;
        RValue_SetUndefined(&name);
        RValue_InitString(&name, "ACH_WIN");
        RValue* args[] = {&name};
        RValue_SetUndefined(&result);
        Builtin_CallById(self, self, &result, 1, id, args);
        setAnswer = result.val;
        RValue_Release(&name);
    };
    Run_StartGame();
    Frames(6);
    EXPECT_EQ(uploadId, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, "leaderboard_upload");
    EXPECT_EQ(seen[0].postId, "0");
    EXPECT_EQ(seen[0].score, "1234");
    EXPECT_EQ(setAnswer, 1);
    // One change gives one StoreStats, although more frames follow it.
    EXPECT_EQ(std::count(m_state->calls.begin(), m_state->calls.end(), "StoreStats"), 1);
    EXPECT_NE(m_console.text_.find("Sending queued LB post: Highscores, 1234 \n"), std::string::npos);
}

}  // namespace SteamStep_test

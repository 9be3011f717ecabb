// The debugger's commands that steer the game rather than read it: pause and
// run, restart, the debug information, detach; and the link answering from
// its own thread while a modal dialog holds the game.
#include "Debugger/DebugRoomGame.h"


namespace DebugControl_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class DebugControl : public CDebugRoomGame {
protected:
    void TearDown() override
    {
        Debugger_StopBackgroundPoll();
        CDebugRoomGame::TearDown();
    }
    // One instance whose create event is logged as "create".
    void LoadGame()
    {
        GameDesc g;
        g.codes = {"create"};
        g.objects = {ObjectDesc{.name = "o", .events = {{0, 0, 0}}}};
        RoomDesc room{.name = "r"};
        room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
        g.rooms = {room};
        g.roomOrder = {0};
        Load(g);
        Run_StartGame();
        Frames(1);
    }
    // The paused word of a status reply.
    static uint32_t Paused(CDebugTestClient& client)
    {
        CReplyReader r = client.Ask(CDebugRequest(1).U32(0).S32(0));
        const uint32_t paused = r.U32();
        EXPECT_FALSE(r.failed);
        return paused;
    }
};

} // namespace

TEST_F(DebugControl, PauseRunRestartDebugInformationAndDetach)
{
    LoadGame();
    ASSERT_EQ(Count("create"), 1);
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));

    client.Send(CDebugRequest(3));
    EXPECT_EQ(Paused(client), 1u);
    client.Send(CDebugRequest(4));
    EXPECT_EQ(Paused(client), 0u);

    // Restart: the next frame starts the game afresh, its instance created
    // again.
    client.Send(CDebugRequest(14));
    EXPECT_EQ(Paused(client), 0u);  // the request was taken
    Frames(2);
    EXPECT_EQ(Count("create"), 2);

    // The debug information: no file beside this game, so an empty block,
    // and the reply has no command word.
    CReplyReader info = client.Ask(CDebugRequest(21), false);
    EXPECT_EQ(info.U32(), 0u);
    EXPECT_EQ(info.Left(), 0u);
    EXPECT_FALSE(info.failed);

    // Detach: the link stays until the debugger goes; then the next frame
    // closes the server, and nothing listens on its port.
    client.Send(CDebugRequest(20));
    EXPECT_EQ(Paused(client), 0u);
    Frames(1);
    EXPECT_NE(Debugger_Get().server, nullptr);
    client.Close();
    for (int i = 0; i < 50 && Debugger_Get().client; ++i) Pump();
    ASSERT_EQ(Debugger_Get().client, nullptr);
    Frames(1);
    EXPECT_EQ(Debugger_Get().server, nullptr);
    CDebugTestClient late;
    EXPECT_FALSE(late.Connect(port));
}

TEST_F(DebugControl, TheLinkAnswersWhileAModalDialogHoldsTheGame)
{
    LoadGame();
    g_Profiler.Start(nullptr, 0);
    // A client that does not poll the server itself: only the link's own
    // thread can answer it.
    CDebugTestClient client;
    Debugger_StartBackgroundPoll();
    ASSERT_TRUE(client.Connect(port));
    CReplyReader r = client.Ask(CDebugRequest(1).U32(31).S32(1));
    r.U32();
    EXPECT_EQ(r.U32(), 31u);
    EXPECT_FALSE(r.failed);
    // Profiling asked for while the dialog stands waits for it to close.
    g_Profiler.FrameStart();
    EXPECT_FALSE(g_Profiler.profilingFrame);
    g_Profiler.FrameEnd();
    Debugger_StopBackgroundPoll();
    g_Profiler.FrameStart();
    EXPECT_TRUE(g_Profiler.profilingFrame);
    g_Profiler.FrameEnd();
}

} // namespace DebugControl_test

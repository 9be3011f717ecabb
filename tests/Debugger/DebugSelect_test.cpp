// Choosing an instance with the mouse while the game stands: the stopped
// game's wait follows the left button, and the debugger reads the choice
// (command 15).
#include "Debugger/DebugRoomGame.h"

namespace DebugSelect_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class DebugSelect : public CDebugRoomGame {
protected:
    // The game stands while the debugger asks for the selected instance and
    // then lets it run: the answer.
    int32_t StandAndAsk(CDebugTestClient& client)
    {
        client.Send(CDebugRequest(15));
        client.Send(CDebugRequest(4));
        EXPECT_FALSE(Debugger_WaitWhilePaused());
        CReplyReader r(client.Receive());
        r.Skip(12);
        const int32_t id = r.S32();
        EXPECT_FALSE(r.failed);
        return id;
    }
};

} // namespace

TEST_F(DebugSelect, APressSelectsTheFirstLiveInstanceWhoseShapeHoldsThePointer)
{
    GameDesc g;
    g.objects = {ObjectDesc{.name = "far", .depth = 10}, ObjectDesc{.name = "near", .depth = 0}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 10, .object = 0, .id = 100001},
                                                   {.x = 10, .y = 10, .object = 1, .id = 100002},
                                                   {.x = 100, .y = 10, .object = 0, .id = 100003}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(1);
    const int32_t sprite = MakeSprite();
    for (int32_t id : {100001, 100002, 100003}) Instance_Find(id)->SetSprite(sprite);

    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    EXPECT_EQ(StandAndAsk(client), -1);  // nothing chosen yet

    enum Button { Press, Hold, Release };
    struct Step {
        const char* what;
        Button button;
        int x, y;
        int32_t expected;
    };
    const Step steps[] = {
        {"over two: the first of the room's list (the nearer)", Press, 12, 12, 100002},
        {"held and moved: no new press", Hold, 105, 15, 100002},
        {"released", Release, 105, 15, 100002},
        {"inside the third's box, on its clear pixel", Press, 115, 25, -1},
        {"released", Release, 115, 25, -1},
        {"on the third", Press, 105, 15, 100003},
        {"released", Release, 105, 15, 100003},
        {"on nothing: the choice is cleared", Press, 300, 200, -1},
        {"released", Release, 300, 200, -1},
    };
    for (const Step& s : steps) {
        IO_OnMouseMove(s.x, s.y);
        if (s.button == Press) IO_OnMouseDown(1, s.x, s.y);
        if (s.button == Release) IO_OnMouseUp(1, s.x, s.y);
        EXPECT_EQ(StandAndAsk(client), s.expected) << s.what;
    }

    // The nearer one deactivated: the one beneath it is chosen.
    Call("instance_deactivate_object", Instance_Find(100001), {1});
    IO_OnMouseMove(12, 12);
    IO_OnMouseDown(1, 12, 12);
    EXPECT_EQ(StandAndAsk(client), 100001);
    IO_OnMouseUp(1, 12, 12);
    // A press while the game runs is not a choice.
    IO_OnMouseDown(1, 105, 15);
    Frames(1);
    CReplyReader r = client.Ask(CDebugRequest(15));
    EXPECT_EQ(r.S32(), 100001);
}

} // namespace DebugSelect_test

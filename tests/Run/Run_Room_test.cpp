// Room start, switch and end on loaded games: creation order, Game Start,
// room creation codes, persistent instances and rooms, restarts.
#include "Run/RoomGame.h"

namespace Run_Room_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// The parameter is the archive's major version, which CreationGame turns into a game of that
// version. Each test of this suite must hold for both values.
class RoomStartFormats : public CRoomGame, public ::testing::WithParamInterface<uint32_t> {};

// The values are indexes into the codes list of CreationGame and go straight into event entries
// and creation code fields. The two lists must keep the same order, or the log would name the
// wrong code.
enum Code { PRE_A, CREATE_A, GAMESTART_A, ROOMSTART_A, ICC1, IPC1, ICC2, ROOM_CC, STEP_A, CODE_COUNT };

// Builds a game of one room with two instances of one object. The first has both a pre-creation
// and a creation code, the second only a creation code, so the log also shows that an absent code
// is passed over.
GameDesc CreationGame(uint32_t major)
{
    GameDesc g;
    g.majorVersion = major;
    g.codes = {"pre_a", "create_a", "gamestart_a", "roomstart_a", "icc1", "ipc1", "icc2", "room_cc", "step_a"};
    // An event entry is type, number and index of the code to run. Type 14 is the highest used, so
    // the object is given 15 types, 0 to 14.
    g.objects = {ObjectDesc{.name = "A",
                            .events = {{14, 0, PRE_A}, {0, 0, CREATE_A}, {7, 2, GAMESTART_A}, {7, 4, ROOMSTART_A}},
                            .eventTypes = 15}};
    // The room format follows the version: major 1 gives format 1, major 2 or more gives format 2.
    RoomDesc r{.name = "first", .creationCode = ROOM_CC, .format = int16_t(major >= 2 ? 2 : 1)};
    r.instances = std::vector<RoomInstanceDesc>{
        {.x = 10, .y = 20, .object = 0, .id = 100001, .creationCode = ICC1, .preCreationCode = IPC1},
        {.x = 30, .y = 40, .object = 0, .id = 100002, .creationCode = ICC2},
    };
    g.rooms = {r};
    g.roomOrder = {0};
    return g;
}

} // namespace

TEST_P(RoomStartFormats, CreationCodesFollowTheirCreateAndGameStartPrecedesTheRoomCode)
{
    Load(CreationGame(GetParam()));
    Run_StartGame();
    // Each instance is finished before the next begins: pre-create, its pre-creation code, Create,
    // its creation code. Game Start then runs for both instances, the room code runs once, and
    // Room Start runs for both.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"pre_a", "ipc1", "create_a", "icc1", "pre_a", "create_a", "icc2",
                                                 "gamestart_a", "gamestart_a", "room_cc", "roomstart_a",
                                                 "roomstart_a"}));
    // The room code runs on a stand-in, not on a room instance.
    EXPECT_EQ(Log()[9].self, 0);
    // Entries 0 to 3 belong to the first instance. Entry 4 is the second pre_a, where the second
    // instance begins.
    EXPECT_EQ(Log()[0].self, 100001);
    EXPECT_EQ(Log()[4].self, 100002);
    ASSERT_NE(Room_Current(), nullptr);
    EXPECT_EQ(Run_CurrentRoomIndex(), 0);
    EXPECT_EQ(Room_Current()->activeInstances.count, 2);
    // The ids to create are used up by the room start; none may remain once the instances exist.
    EXPECT_TRUE(Room_Current()->creationIds.empty());
    CInstance* first = Instance_Find(100001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_x, 10.0f);
    EXPECT_EQ(first->m_y, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(OlderAndNewer, RoomStartFormats, ::testing::Values(1u, 2u));

TEST_F(CRoomGame, PersistentInstanceIsCarriedOnceWithoutASecondCreate)
{
    GameDesc g;
    g.codes = {"create_p", "roomstart_p", "step_p"};
    g.objects = {ObjectDesc{.name = "P", .persistent = true, .events = {{0, 0, 0}, {7, 4, 1}, {3, 0, 2}}}};
    RoomDesc r0{.name = "r0"};
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100005}};
    g.rooms = {r0, RoomDesc{.name = "r1"}};
    g.roomOrder = {0, 1};
    Load(g);
    // The alarm value serves as a mark on this very instance. The object has no alarm event, so
    // nothing counts it down and 42 must arrive unchanged in the next room.
    Hooks()[0] = [](CInstance* self, CInstance*) { self->m_alarm[5] = 42; };
    // The room check matters because the carried instance goes on stepping in r1, the last room,
    // where another room_goto_next would end the game.
    Hooks()[2] = [](CInstance* self, CInstance*) {
        if (Run_CurrentRoomIndex() == 0) Call("room_goto_next", self);
    };
    Run_StartGame();
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    const auto carried = InstancesOf(0);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0]->m_id, 100005);
    EXPECT_EQ(carried[0]->m_alarm[5], 42);
    EXPECT_EQ(Instance_Find(100005), carried[0]);
    // The object's own instance list must hold the carried instance once, not a second time from
    // being registered again in the new room.
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 1);
    EXPECT_EQ(Count("create_p"), 1);
    // Room Start runs once in each of the two rooms, while Create ran only in the first.
    EXPECT_EQ(Count("roomstart_p"), 2);
    // Instances wait on the carried list only during a switch; afterwards it must be empty.
    EXPECT_EQ(Run_CarriedCount(), 0);
}

TEST_F(CRoomGame, CarriedInstanceTakesOverThePlacedInstanceWithItsId)
{
    GameDesc g;
    g.codes = {"create_p"};
    g.objects = {ObjectDesc{.name = "P", .persistent = true, .events = {{0, 0, 0}}}};
    RoomDesc r0{.name = "r0"}, r1{.name = "r1"};
    r0.instances = std::vector<RoomInstanceDesc>{{.x = 5, .object = 0, .id = 100009}};
    // Both rooms place an instance with id 100009. The different x values, 5 and 99, tell which of
    // the two is there after the switch.
    r1.instances = std::vector<RoomInstanceDesc>{{.x = 99, .object = 0, .id = 100009}};
    g.rooms = {r0, r1};
    g.roomOrder = {0, 1};
    Load(g);
    Run_StartGame();
    // A second mark besides x: only the instance from r0 has 7 here, as an instance newly made by
    // r1 would not.
    Instance_Find(100009)->m_alarm[5] = 7;
    Call("room_goto", nullptr, {1});
    Frames(1);
    const auto now = InstancesOf(0);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->m_alarm[5], 7);
    EXPECT_EQ(now[0]->m_x, 5.0f);
    // The placed instance of r1 gives way without ever being created, so Create stays at the
    // single run from r0.
    EXPECT_EQ(Count("create_p"), 1);
    EXPECT_EQ(Room_Current()->activeInstances.count, 1);
}

TEST_F(CRoomGame, PersistentRoomKeepsItsInstancesAcrossAVisit)
{
    GameDesc g;
    g.codes = {"create_a", "roomstart_a"};
    g.objects = {ObjectDesc{.name = "A", .events = {{0, 0, 0}, {7, 4, 1}}}};
    RoomDesc r0{.name = "r0", .persistent = true};
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100003}};
    g.rooms = {r0, RoomDesc{.name = "r1"}};
    g.roomOrder = {0, 1};
    Load(g);
    Run_StartGame();
    // A position that the room description does not contain. Finding 77 again later proves that
    // the instance was kept and not built anew from the archive.
    Instance_Find(100003)->m_x = 77;
    Call("room_goto", nullptr, {1});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    // Away, the kept instance is in no global table.
    EXPECT_EQ(Instance_Find(100003), nullptr);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 0);
    // The run-time room of r0 stays in the room array while another room is current, and it holds
    // the kept instances.
    ASSERT_NE(RoomArray_Get(0), nullptr);
    EXPECT_EQ(RoomArray_Get(1), Room_Current());

    Call("room_goto", nullptr, {0});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 0);
    CInstance* back = Instance_Find(100003);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_x, 77.0f);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 1);
    // Entering the kept room again runs Room Start a second time but no Create, since its
    // instances already exist.
    EXPECT_EQ(Count("create_a"), 1);
    EXPECT_EQ(Count("roomstart_a"), 2);
    // Room 1 was not persistent: its run-time room is gone.
    EXPECT_EQ(RoomArray_Get(1), nullptr);
}

TEST_F(CRoomGame, RoomGotoDuringTheFirstRoomStartIsTakenAtOnce)
{
    GameDesc g;
    g.codes = {"roomstart"};
    g.objects = {ObjectDesc{.name = "A", .events = {{7, 4, 0}}}};
    RoomDesc r0{.name = "r0"};
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    g.rooms = {r0, RoomDesc{.name = "r1"}};
    g.roomOrder = {0, 1};
    Load(g);
    // The room asked for has no instances, so this hook cannot fire again and the switch ends
    // there.
    Hooks()[0] = [](CInstance* self, CInstance*) { Call("room_goto", self, {1}); };
    Run_StartGame();
    // No frame has been run: Run_StartGame itself carries out the request before it returns and
    // leaves none pending.
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
    EXPECT_EQ(Room_Pending(), RoomRequest::None);
}

TEST_F(CRoomGame, RestartEndsAndStartsTheGameAgain)
{
    GameDesc g;
    g.codes = {"gamestart", "gameend", "roomend"};
    g.objects = {ObjectDesc{.name = "A", .events = {{7, 2, 0}, {7, 3, 1}, {7, 5, 2}}}};
    RoomDesc r0{.name = "r0"};
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    g.rooms = {r0};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(3);
    EXPECT_EQ(RunState_Get().stepCounter, 3);
    Call("game_restart", nullptr);
    Frames(1);
    // Room End comes before Game End, and the new start then runs Game Start again. The second
    // gamestart is what shows a restart and not just an end.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"gamestart", "roomend", "gameend", "gamestart"}));
    EXPECT_EQ(RunState_Get().running, 1);
    // The counter stood at 3 before the restart. It begins again at 0, and the frame that did the
    // restart is not counted.
    EXPECT_EQ(RunState_Get().stepCounter, 0);
    EXPECT_EQ(Run_CurrentRoomIndex(), 0);
    EXPECT_EQ(InstancesOf(0).size(), 1u);
}

TEST_F(CRoomGame, RequestsInsideRoomEndAreDropped)
{
    GameDesc g;
    g.codes = {"roomend"};
    g.objects = {ObjectDesc{.name = "A", .events = {{7, 5, 0}}}};
    RoomDesc r0{.name = "r0"};
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    g.rooms = {r0, RoomDesc{.name = "r1"}, RoomDesc{.name = "r2"}};
    g.roomOrder = {0, 1, 2};
    Load(g);
    // Runs while the switch to room 1 is already under way and asks for room 2 instead.
    Hooks()[0] = [](CInstance* self, CInstance*) { Call("room_goto", self, {2}); };
    Run_StartGame();
    Call("room_goto", nullptr, {1});
    Frames(1);
    // Had the request from Room End replaced the first one or been kept for later, the game could
    // have ended up in room 2.
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
}

TEST_F(CRoomGame, FatalRoomRequestsEndTheGame)
{
    struct Case {
        const char* builtin;
        std::vector<double> args;
        int32_t startRoom;
        const char* message;
    };
    // Each case is a builtin, its arguments, the room to call it from and the expected message.
    // The last one must start in room 1, because there is a next room after room 0.
    const Case cases[] = {
        {"room_goto", {99}, 0, "Unexisting room number: 99"},
        {"room_goto_previous", {}, 0, "Moving to previous room before the first room."},
        {"room_goto_next", {}, 1, "Moving to next room after the last room."},
    };
    GameDesc g;
    g.rooms = {RoomDesc{.name = "r0"}, RoomDesc{.name = "r1"}};
    g.roomOrder = {0, 1};
    Load(g);
    for (const Case& c : cases) {
        Run_StartGame();
        if (c.startRoom != 0) Run_SwitchRoom(c.startRoom);
        // Set by hand so that the 0 expected after the frame can only come from the abort.
        RunState_Get().running = 1;
        // Without this, a message left by the case before could satisfy the search below.
        Error_ClearLastRuntimeMessage();
        Call(c.builtin, nullptr, c.args);
        EXPECT_NE(std::string(Error_LastRuntimeMessage()).find(c.message), std::string::npos)
            << c.builtin << ": " << Error_LastRuntimeMessage();
        // The call only records the abort. The running flag is cleared by the frame that follows.
        EXPECT_EQ(Room_Pending(), RoomRequest::Abort) << c.builtin;
        Frames(1);
        EXPECT_EQ(RunState_Get().running, 0) << c.builtin;
        // Puts the state back for the next case: the game is finished, the pending abort withdrawn
        // and the error state reset, as the loop starts the same loaded game again.
        Run_FinishGame();
        Room_SetPending(RoomRequest::None);
        Error_ResetState();
    }
}

// Object and depth changes made by Room End in a persistent room settle in
// that room before the switch: the next room never runs or lists them, and
// the kept room has them changed when it is entered again.
TEST_F(CRoomGame, RoomEndChangesInAPersistentRoomStayWithThatRoom)
{
    GameDesc g;
    g.codes = {"roomend_a", "step_b", "step_c"};
    g.objects = {ObjectDesc{.name = "A", .events = {{7, 5, 0}}}, ObjectDesc{.name = "B", .events = {{3, 0, 1}}},
                 ObjectDesc{.name = "C", .events = {{3, 0, 2}}}};
    RoomDesc r0{.name = "r0", .persistent = true};
    // The second instance is of object C, as is the one in r1, so the kept room holds one instance
    // that changes and one that does not.
    r0.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}, {.object = 2, .id = 100002}};
    RoomDesc r1{.name = "r1"};
    r1.instances = std::vector<RoomInstanceDesc>{{.object = 2, .id = 100005}};
    g.rooms = {r0, r1};
    g.roomOrder = {0, 1};
    Load(g);
    // Runs at Room End of r0. The second argument 0 of instance_change asks for no Destroy or
    // Create events. The depth is written straight to the field, so the instance is put on the
    // depth queue by hand to be sorted anew.
    Hooks()[0] = [](CInstance* self, CInstance*) {
        Call("instance_change", self, {1, 0});
        self->m_depth = -50;
        Queue_Depth().AddUnique(self);
    };
    Run_StartGame();
    // The pointer can be used after the switch because a persistent room keeps its run-time room.
    CGameRoom* kept = Room_Current();
    ASSERT_EQ(kept->activeInstances.head->m_id, 100001);
    Call("room_goto", nullptr, {1});
    Frames(2);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    std::vector<int32_t> ids;
    // Walks the room's own list, so an instance of r0 that had been sorted into r1 by a late depth
    // change would show up here.
    for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext) ids.push_back(i->m_id);
    EXPECT_EQ(ids, std::vector<int32_t>{100005});
    EXPECT_EQ(Count("step_b"), 0);
    // The changed instance is already of object 1, but while its room is away it must not be in
    // that object's list.
    EXPECT_EQ(ObjectType_Find(1)->m_instances.count, 0);
    EXPECT_EQ(kept->activeInstances.count, 2);

    Call("room_goto", nullptr, {0});
    Frames(1);
    ASSERT_EQ(Room_Current(), kept);
    CInstance* changed = Instance_Find(100001);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->m_objectIndex, 1);
    // On return the instance is listed under its new object and no longer under the old one.
    EXPECT_TRUE(ObjectType_Find(1)->m_instances.Contains(changed));
    EXPECT_FALSE(ObjectType_Find(0)->m_instances.Contains(changed));
    EXPECT_EQ(kept->activeInstances.head, changed);  // sorted by its new depth
    EXPECT_EQ(kept->activeInstances.count, 2);
    // The frame above ended with the switch back; this is the first whole step in the kept room,
    // so Step of B runs once.
    Frames(1);
    EXPECT_EQ(Count("step_b"), 1);
}

}  // namespace Run_Room_test

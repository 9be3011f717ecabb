// The room table, the room order and the order builtins.
#include "Run/RoomGame.h"

namespace Room_Table_test {

using archive::RoomDesc;

namespace {

class RoomTable : public CRoomGame {
protected:
    // Names the rooms room0, room1 and so on, and passes the order on as given, so a test can load
    // rooms that the order leaves out.
    void LoadRooms(int count, std::vector<uint32_t> order)
    {
        GameDesc g;
        for (int i = 0; i < count; ++i) g.rooms.push_back(RoomDesc{.name = "room" + std::to_string(i)});
        g.roomOrder = std::move(order);
        Load(g);
    }
};

} // namespace

TEST_F(RoomTable, NextAndPreviousFollowTheOrder)
{
    LoadRooms(4, {3, 1, 2});
    EXPECT_EQ(Room_First(), 3);
    EXPECT_EQ(Room_Last(), 2);
    EXPECT_EQ(Call("room_next", nullptr, {1}), 2);
    EXPECT_EQ(Call("room_previous", nullptr, {1}), 3);
    EXPECT_EQ(Call("room_previous", nullptr, {3}), -1);  // the first
    EXPECT_EQ(Call("room_next", nullptr, {2}), -1);      // the last
    EXPECT_EQ(Call("room_next", nullptr, {0}), -1);      // not in the order
    EXPECT_EQ(Call("room_next", nullptr, {9}), -1);      // no such room
    // A room added at run time gets an index but no place in the order, so it has no neighbours,
    // just like room 0 here.
    const int32_t added = Room_Add();
    EXPECT_EQ(Call("room_next", nullptr, {double(added)}), -1);
    EXPECT_EQ(Call("room_previous", nullptr, {double(added)}), -1);
}

TEST_F(RoomTable, AddedAndDuplicatedRoomsAreNamedByTheirIndex)
{
    LoadRooms(8, {0});
    EXPECT_EQ(Room_Add(), 8);
    EXPECT_EQ(Room_Add(), 9);
    EXPECT_STREQ(Room_GetName(8), "__newroom8");
    EXPECT_STREQ(Room_GetName(9), "__newroom9");
    EXPECT_EQ(Room_Get(9)->speed, 30);
    // Rooms 0 to 7 were loaded and 8 and 9 added, so the copy of room 3 gets index 10 and is named
    // by it, not "room3".
    EXPECT_EQ(Room_Duplicate(3), 10);
    EXPECT_STREQ(Room_GetName(10), "__newroom10");
    EXPECT_TRUE(Room_Get(10)->ownsRecord);
    EXPECT_EQ(Room_Duplicate(42), -1);
    EXPECT_STREQ(Room_GetName(-1), "<undefined>");
    EXPECT_EQ(Room_FindByName("room5"), 5);
    EXPECT_EQ(Room_FindByName("ROOM5"), -1);
}

TEST_F(RoomTable, AssignReplacesTheTemplateByACopy)
{
    LoadRooms(2, {0, 1});
    // The live room is changed, not the loaded record, so finding 1234 in room 0 shows that its
    // present state is copied.
    Room_Get(1)->width = 1234;
    EXPECT_FALSE(Room_Assign(0, 5));
    EXPECT_FALSE(Room_Assign(-1, 1));
    EXPECT_TRUE(Room_Assign(0, 1));
    EXPECT_EQ(Room_Get(0)->width, 1234);
    // Assigning a room to itself still replaces the object, so a pointer taken earlier no longer
    // matches the table, yet the width must survive.
    CGameRoom* before = Room_Get(1);
    EXPECT_TRUE(Room_Assign(1, 1));
    EXPECT_NE(Room_Get(1), before);
    EXPECT_EQ(Room_Get(1)->width, 1234);
}

TEST_F(RoomTable, FirstRoomOfTheOrderStartsTheGame)
{
    LoadRooms(3, {2, 0});
    Run_StartGame();
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
    ASSERT_NE(Room_Current(), nullptr);
    EXPECT_EQ(RoomArray_GetLength(), 3);
    // A frame runs after each builtin before the check. Next and previous follow the order {2, 0},
    // not the indices.
    Call("room_goto_next", nullptr);
    Frames(1);
    EXPECT_EQ(Run_CurrentRoomIndex(), 0);
    Call("room_goto_previous", nullptr);
    Frames(1);
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
    Call("room_restart", nullptr);
    Frames(1);
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
}

TEST_F(RoomTable, EmptyOrderStartsNoRoom)
{
    LoadRooms(1, {});
    // With no first room to enter, the current room stays null, and the frames must still leave
    // the game running.
    Run_StartGame();
    EXPECT_EQ(Room_Current(), nullptr);
    Frames(2);
    EXPECT_EQ(RunState_Get().running, 1);
}

}  // namespace Room_Table_test

// Collisions across kept (persistent) rooms, with the collision tree on and
// off: the instances of a room that is not current take part in nothing,
// also after a saved game is loaded, and resting overlapping pairs go on
// meeting after their kept room is entered again.
#include "Buffer/Buffer_Table.h"
#include "Object/Collision_Tree.h"
#include "Option/GameOptions.h"
#include "Run/GameSave.h"
#include "Run/RoomGame.h"
#include "Sprite/SpriteTestUtil.h"

namespace Run_RoomCollision_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class KeptRoomCollisions : public CRoomGame, public ::testing::WithParamInterface<bool> {
protected:
    void StartWithSprites(const GameDesc& g)
    {
        Load(g);
        // Loading the archive read its options chunk.
        Options_SetDefaults();
        Options_Get().flag[26] = GetParam();  // collision tree
        archive::SpriteDesc square;
        square.name = "square";
        square.width = square.height = 16;
        square.bboxRight = square.bboxBottom = 15;
        square.frames.resize(1);
        sprites = std::make_unique<CSpriteTableFixture>(std::vector<std::optional<archive::SpriteDesc>>{square});
        ASSERT_TRUE(sprites->result);
        Run_StartGame();
    }
    void TearDown() override
    {
        GameSave_ClearQueue();
        for (int id : buffers) Buffer_Delete(id);
        CRoomGame::TearDown();
        RTree_Free();
        sprites.reset();
        Options_SetDefaults();
    }
    std::unique_ptr<CSpriteTableFixture> sprites;
    std::vector<int> buffers;
};

} // namespace

TEST_P(KeptRoomCollisions, InstancesOfAKeptRoomAreNotMetAfterALoad)
{
    GameDesc g;
    g.codes = {"hit"};
    // 0: a solid wall; 1: a mover that has a collision event with walls.
    g.objects = {ObjectDesc{.name = "wall", .sprite = 0, .solid = true},
                 ObjectDesc{.name = "mover", .sprite = 0, .events = {{4, 0, 0}}}};
    RoomDesc r0{.name = "r0", .persistent = true};
    r0.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 0, .id = 100001}};
    RoomDesc r1{.name = "r1"};
    r1.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 1, .id = 100002}};
    g.rooms = {r0, r1};
    g.roomOrder = {0, 1};
    StartWithSprites(g);
    Call("room_goto", nullptr, {1});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    CInstance* mover = Instance_Find(100002);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(Call("place_free", mover, {100, 100}), 1.0);

    const int id = Buffer_Create(256, BUFFER_GROW, 1);
    buffers.push_back(id);
    Call("game_save_buffer", nullptr, {double(id)});
    Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);
    Call("game_load_buffer", nullptr, {double(id)});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    ASSERT_NE(RoomArray_Get(0), nullptr);
    ASSERT_EQ(RoomArray_Get(0)->activeInstances.count, 1);
    mover = Instance_Find(100002);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(Call("place_free", mover, {100, 100}), 1.0);
    EXPECT_EQ(Call("place_meeting", mover, {100, 100, 0}), 0.0);
    // Moved onto the kept room's wall: no collision event.
    mover->SetPosition(100, 100);
    Frames(2);
    EXPECT_EQ(Count("hit"), 0);
    EXPECT_EQ(Instance_Find(100002)->m_x, 100.0f);
}

TEST_P(KeptRoomCollisions, RestingPairsMeetAgainAfterTheirRoomIsReentered)
{
    GameDesc g;
    g.codes = {"hit"};
    g.objects = {ObjectDesc{.name = "a", .sprite = 0, .events = {{4, 1, 0}}}, ObjectDesc{.name = "b", .sprite = 0}};
    RoomDesc r0{.name = "r0", .persistent = true};
    r0.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 10, .object = 0, .id = 100001},
                                                 {.x = 14, .y = 14, .object = 1, .id = 100002}};
    g.rooms = {r0, RoomDesc{.name = "r1"}};
    g.roomOrder = {0, 1};
    StartWithSprites(g);
    Frames(1);
    int before = Count("hit");
    Frames(3);
    const int firstVisit = Count("hit") - before;
    EXPECT_EQ(firstVisit, 3);

    Call("room_goto", nullptr, {1});
    Frames(2);
    Call("room_goto", nullptr, {0});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 0);
    Frames(1);
    before = Count("hit");
    Frames(3);
    EXPECT_EQ(Count("hit") - before, firstVisit);
}

INSTANTIATE_TEST_SUITE_P(TreeOffAndOn, KeptRoomCollisions, ::testing::Bool());

}  // namespace Run_RoomCollision_test

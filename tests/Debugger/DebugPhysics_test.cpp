// The instance record's physics block as a debugger reads it (command 7):
// the figures of an instance's body, zeros for an instance without one.
#include "Debugger/DebugRoomGame.h"

#include "Function/Function_Groups.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Physics/PhysicsBody.h"

namespace DebugPhysics_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class DebugPhysics : public CDebugRoomGame {
protected:
    void SetUp() override
    {
        CDebugRoomGame::SetUp();
        Function_Physics_Register();
    }
};

// The 18 words of the block, as read from an instance record: words 56 to 73.
struct PhysicsBlock {
    uint32_t active, fixedRotation;
    float rotation, velocityX, velocityY, speedX, speedY, x, y, angularVelocity;
    uint32_t bullet;
    float comX, comY;
    uint32_t dynamic, kinematic;
    float inertia, mass;
    uint32_t sleeping;
};

bool ReadBlock(CDebugTestClient& client, int32_t id, PhysicsBlock* b)
{
    CReplyReader r = client.Ask(CDebugRequest(7).U32(1).U32(uint32_t(id)));
    if (r.U32() != 1 || r.U32() != uint32_t(id) || r.U32() != 1) return false;
    r.Skip(56 * 4);
    b->active = r.U32(), b->fixedRotation = r.U32();
    for (float* f : {&b->rotation, &b->velocityX, &b->velocityY, &b->speedX, &b->speedY, &b->x, &b->y,
                     &b->angularVelocity})
        *f = r.F32();
    b->bullet = r.U32();
    b->comX = r.F32(), b->comY = r.F32();
    b->dynamic = r.U32(), b->kinematic = r.U32();
    b->inertia = r.F32(), b->mass = r.F32();
    b->sleeping = r.U32();
    return !r.failed;
}

} // namespace

TEST_F(DebugPhysics, TheBlockShowsTheBodyAndStaysZeroWithoutOne)
{
    GameDesc g;
    g.objects = {ObjectDesc{.name = "ball"}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 50, .y = 40, .object = 0, .id = 100001},
                                                   {.x = 10, .y = 10, .object = 0, .id = 100002}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(1);

    // A world of 10 pixels a metre; a circle of 8 pixels, density 1, bound
    // to the first instance.
    CInstance* ball = Instance_Find(100001);
    ASSERT_NE(ball, nullptr);
    Call("physics_world_create", ball, {0.1});
    const double fixture = Call("physics_fixture_create", ball);
    Call("physics_fixture_set_circle_shape", ball, {fixture, 8});
    Call("physics_fixture_set_density", ball, {fixture, 1});
    Call("physics_fixture_bind", ball, {fixture, 100001});
    CPhysicsBody* body = ball->m_physicsBody;
    ASSERT_NE(body, nullptr);
    body->SetLinearVelocity(3.0f, -2.0f);  // metres a second
    body->SetAngularVelocity(90.0f);       // degrees a second
    body->SetAngle(45.0f);
    body->SetBullet(true);

    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    PhysicsBlock b{};
    ASSERT_TRUE(ReadBlock(client, 100001, &b));
    EXPECT_EQ(b.active, 1u);
    EXPECT_EQ(b.fixedRotation, 0u);
    EXPECT_NEAR(b.rotation, 45.0f, 1e-3);
    EXPECT_NEAR(b.velocityX, 30.0f, 1e-3);  // pixels a second
    EXPECT_NEAR(b.velocityY, -20.0f, 1e-3);
    // Per step: the same direction, a step's share of it.
    EXPECT_GT(b.speedX, 0.0f);
    EXPECT_LT(b.speedX, 30.0f);
    EXPECT_NEAR(b.speedX / b.speedY, -1.5f, 1e-4);
    EXPECT_NEAR(b.x, 50.0f, 1e-3);
    EXPECT_NEAR(b.y, 40.0f, 1e-3);
    EXPECT_NEAR(b.angularVelocity, 90.0f, 1e-3);
    EXPECT_EQ(b.bullet, 1u);
    EXPECT_NEAR(b.comX, 50.0f, 1e-3);  // the circle is centred on the origin
    EXPECT_NEAR(b.comY, 40.0f, 1e-3);
    EXPECT_EQ(b.dynamic, 1u);
    EXPECT_EQ(b.kinematic, 0u);
    const float mass = 3.1415927f * 0.8f * 0.8f;  // density 1 over a circle of 0.8 m
    EXPECT_NEAR(b.mass, mass, 1e-3);
    EXPECT_NEAR(b.inertia, 0.5f * mass * 0.8f * 0.8f, 1e-3);
    EXPECT_EQ(b.sleeping, 0u);

    // No body: eighteen zero words.
    PhysicsBlock none{};
    ASSERT_TRUE(ReadBlock(client, 100002, &none));
    uint32_t words[18];
    static_assert(sizeof(PhysicsBlock) == sizeof words);
    std::memcpy(words, &none, sizeof words);
    for (int k = 0; k < 18; ++k) EXPECT_EQ(words[k], 0u) << k;
}

} // namespace DebugPhysics_test

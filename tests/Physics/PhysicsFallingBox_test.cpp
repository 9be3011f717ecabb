// A box falls onto a static floor in a physics room read from the archive.
// The instance follows its body in the room's units, and the collision
// events fire once per touching pair per frame, fixture A's instance first.
// An independent world built here from the same inputs is the reference.
#include <cmath>
#include <map>

#include "Physics/PhysicsRoomGame.h"

namespace PhysicsFallingBox_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

constexpr float kRatio = 0.1f;

// The reference: the same bodies stepped as the room steps them, with the
// frames on which the pair was solved and which body was fixture A.
struct Reference {
    b2World world{b2Vec2(0, 10)};
    b2Body* floor = nullptr;
    b2Body* box = nullptr;
    struct Listener : b2ContactListener {
        int points = 0;
        bool solved = false;
        bool boxIsA = false;
        b2Body* box = nullptr;
        void PostSolve(b2Contact* c, const b2ContactImpulse*) override
        {
            solved = true;
            points += c->GetManifold()->pointCount;
            boxIsA = c->GetFixtureA()->GetBody() == box;
        }
    } listener;

    b2Body* Make(float x, float y, float w, float h, float density)
    {
        b2BodyDef bd;
        bd.type = density > 0 ? b2_dynamicBody : b2_staticBody;
        bd.position.Set(x * kRatio, y * kRatio);
        bd.linearDamping = 0.1f;
        bd.angularDamping = 0.1f;
        b2Body* b = world.CreateBody(&bd);
        const b2Vec2 v[4] = {{0, 0}, {w * kRatio, 0}, {w * kRatio, h * kRatio}, {0, h * kRatio}};
        b2PolygonShape shape;
        shape.Set(v, 4);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = density;
        fd.friction = 0.2f;
        fd.restitution = 0.1f;
        b->CreateFixture(&fd);
        return b;
    }
    Reference()
    {
        floor = Make(0, 300, 640, 16, 0);
        box = Make(100, 100, 16, 16, 1);
        listener.box = box;
        world.SetContactListener(&listener);
    }
    // One frame of the room: its sub-steps, then the forces cleared.
    void Frame(int subSteps)
    {
        listener.solved = false;
        listener.points = 0;
        for (int i = 0; i < subSteps; ++i) world.Step(float(1.0 / (30.0 * subSteps)), 10, 10);
        world.ClearForces();
    }
};

// The room steps at 30 frames a second; the world at 30 or 60 steps a
// second (one or two sub-steps a frame, whose manifolds add up).
class PhysicsFallingBox : public CPhysicsRoomGame, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(PhysicsFallingBox, InstanceFollowsItsBodyAndCollisionEventsFireOncePerFramePerPair)
{
    GameDesc g;
    g.codes = {"box_hit", "floor_hit"};
    ObjectDesc floor = Box("floor", 0, {{4, 1, 1}});
    floor.points = {{0, 0}, {640, 0}, {640, 16}, {0, 16}};
    g.objects = {floor, Box("box", 1, {{4, 0, 0}})};
    RoomDesc room{.name = "fall", .speed = 30};
    room.physics = true;
    room.gravityX = 0;
    room.gravityY = 10;
    room.pixelsToMetres = kRatio;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 300, .object = 0, .id = 100001},
                                                   {.x = 100, .y = 100, .object = 1, .id = 100002}};
    g.rooms = {room};
    g.roomOrder = {0};
    std::vector<int> pointsSeen;
    Hooks()[0] = [&](CInstance* self, CInstance*) { pointsSeen.push_back(int(Get(self, "phy_collision_points"))); };
    Start(g);
    ASSERT_NE(Scene(), nullptr);
    CInstance* box = Instance_Find(100002);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_physicsBody, nullptr);
    ASSERT_NE(Instance_Find(100001)->m_physicsBody, nullptr);

    const int subSteps = GetParam();
    Call("physics_world_update_speed", nullptr, {30.0 * subSteps});
    Reference ref;
    int framesWithContact = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        Log().clear();
        pointsSeen.clear();
        const float before = ref.box->GetPosition().y;
        Frames(1);
        ref.Frame(subSteps);
        const b2Vec2 p = ref.box->GetPosition();
        SCOPED_TRACE(frame);
        ASSERT_FLOAT_EQ(box->m_x, p.x * 10.0f);
        ASSERT_FLOAT_EQ(box->m_y, p.y * 10.0f);
        ASSERT_FLOAT_EQ(box->m_imageAngle, float(-double(ref.box->GetAngle()) * 180.0 / 3.14159265358979323846));
        ASSERT_FLOAT_EQ(float(Get(box, "phy_position_y")), p.y / kRatio);
        ASSERT_FLOAT_EQ(float(Get(box, "phy_linear_velocity_y")), ref.box->GetLinearVelocity().y / kRatio);
        ASSERT_NEAR(Get(box, "phy_speed_y"), ref.box->GetLinearVelocity().y / kRatio / 30.0, 1e-4);
        ASSERT_FLOAT_EQ(float(Get(box, "phy_position_yprevious")), before / kRatio);
        ASSERT_EQ(Get(box, "phy_sleeping"), ref.box->IsAwake() ? 0 : 1);
        if (ref.listener.solved) {
            ++framesWithContact;
            // One event each, fixture A's instance first.
            ASSERT_EQ(Codes().size(), 2u);
            EXPECT_EQ(Codes()[0], ref.listener.boxIsA ? "box_hit" : "floor_hit");
            EXPECT_EQ(Codes()[1], ref.listener.boxIsA ? "floor_hit" : "box_hit");
            ASSERT_EQ(pointsSeen.size(), 1u);
            EXPECT_EQ(pointsSeen[0], ref.listener.points);
        } else {
            ASSERT_TRUE(Codes().empty()) << Codes()[0];
        }
    }
    // It fell, landed and came to rest on the floor (its bottom at 300).
    EXPECT_GT(framesWithContact, 5);
    EXPECT_NEAR(box->m_y + 16, 300, 0.5);
    EXPECT_EQ(Get(box, "phy_mass"), ref.box->GetMass());
    EXPECT_EQ(Get(box, "phy_dynamic"), 1);
    EXPECT_EQ(Get(Instance_Find(100001), "phy_dynamic"), 0);
    // Outside a collision event there is no contact to read.
    EXPECT_EQ(Get(box, "phy_collision_points"), 0);
    EXPECT_TRUE(std::isnan(Get(box, "phy_collision_x", 0)));
}

INSTANTIATE_TEST_SUITE_P(SubSteps, PhysicsFallingBox, ::testing::Values(1, 2));

class PhysicsPause : public CPhysicsRoomGame {};

TEST_F(PhysicsPause, APausedSceneNeitherStepsNorReportsCollisions)
{
    GameDesc g;
    g.codes = {"hit"};
    g.objects = {Box("a", 1, {{4, 0, 0}})};
    RoomDesc room{.name = "r", .speed = 30};
    room.physics = true;
    room.pixelsToMetres = kRatio;
    // Two boxes overlapping: they touch from the first step on.
    room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 0, .id = 100001},
                                                   {.x = 108, .y = 100, .object = 0, .id = 100002}};
    g.rooms = {room};
    g.roomOrder = {0};
    Start(g);
    Call("physics_pause_enable", nullptr, {1});
    Frames(10);
    EXPECT_EQ(Count("hit"), 0);
    EXPECT_FLOAT_EQ(Instance_Find(100001)->m_y, 100);
    Call("physics_pause_enable", nullptr, {0});
    Frames(1);
    // Both instances of the pair get the event, once.
    EXPECT_EQ(Count("hit"), 2);
    EXPECT_GT(Instance_Find(100001)->m_y, 100);
}

}  // namespace PhysicsFallingBox_test

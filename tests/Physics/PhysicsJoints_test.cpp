// Joints between instances' bodies: every kind made, read, written and
// deleted by id; ids never reused; destroying an instance takes its joints.
#include <string>

#include "Debug/ErrorState.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsRoomGame.h"

namespace PhysicsJoints_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// Each test starts from a fresh room with three bodies and no joints, then works through the
// game's builtins and passes instance ids, not pointers. Joint ids come back as numbers;
// PhysicsJoint_Get is used only to see whether a joint still exists.
class PhysicsJoints : public CPhysicsRoomGame {
protected:
    // Two dynamic boxes a (100, 100) and b (200, 100) at ratio 0.1, and a
    // static one s (150, 300).
    void SetUp() override
    {
        CPhysicsRoomGame::SetUp();
        GameDesc g;
        // The object has no physics settings of its own here; the bodies come from the fixture
        // binds after Start.
        g.objects = {ObjectDesc{.name = "thing", .sprite = 0}};
        RoomDesc room{.name = "r", .speed = 30};
        room.physics = true;
        // Without gravity the boxes stay put unless a joint moves them, so measured distances are
        // the joints' doing.
        room.gravityY = 0;
        room.pixelsToMetres = 0.1f;
        room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 0, .id = 100001},
                                                       {.x = 200, .y = 100, .object = 0, .id = 100002},
                                                       {.x = 150, .y = 300, .object = 0, .id = 100003}};
        g.rooms = {room};
        g.roomOrder = {0};
        Start(g);
        // One fixture serves all three instances. A bind uses the density set at that moment, so
        // the order matters: 1 for the two boxes that move, then 0 for the one that must stay
        // static.
        const int f = int(Call("physics_fixture_create", nullptr));
        Call("physics_fixture_set_box_shape", nullptr, {double(f), 8, 8});
        Call("physics_fixture_set_density", nullptr, {double(f), 1});
        Call("physics_fixture_bind", nullptr, {double(f), 100001});
        Call("physics_fixture_bind", nullptr, {double(f), 100002});
        Call("physics_fixture_set_density", nullptr, {double(f), 0});
        Call("physics_fixture_bind", nullptr, {double(f), 100003});
    }
    // A std::string must not be built from a null pointer, so having no error text yet reads as an
    // empty string.
    static std::string LastError() { return Error_GetLastText() ? Error_GetLastText() : ""; }
    static double Value(int joint, int selector)
    {
        return Call("physics_joint_get_value", nullptr, {double(joint), double(selector)});
    }
};

} // namespace

// Eight kinds are made directly between two instances. The gear is not in the table because it
// needs two existing joints; it has its own test below.
TEST_F(PhysicsJoints, EveryKindIsMadeReadAndDeleted)
{
    struct Case {
        const char* builtin;
        std::vector<double> args;  // after the two instances
        int lengthSelector;        // a selector whose value the kind answers, or -1
    };
    const std::vector<Case> cases = {
        {"physics_joint_distance_create", {100, 100, 200, 100, 0}, 15},
        {"physics_joint_rope_create", {100, 100, 200, 100, 150, 0}, 22},
        {"physics_joint_revolute_create", {150, 100, -30, 30, 1, 10, 2, 1, 0}, 20},
        {"physics_joint_prismatic_create", {150, 100, 1, 0, -10, 10, 1, 5, 1, 1, 0}, 14},
        {"physics_joint_pulley_create", {100, 50, 200, 50, 0, 0, 0, 0, 1, 0}, 16},
        {"physics_joint_wheel_create", {150, 100, 0, 1, 1, 7, 2, 4, 0.5, 0}, 10},
        {"physics_joint_weld_create", {150, 100, 0, 3, 0.25, 0}, 18},
        {"physics_joint_friction_create", {150, 100, 6, 9, 0}, 24},
    };
    // One figure per row of cases, in the same order, so a new row needs an entry here too. Most
    // repeat an argument, such as the rope's 150. The distance joint's 100 is the gap between its
    // anchors, and the pulley's 50 is the drop from (100, 50) to the box at (100, 100).
    const std::vector<double> expected = {100, 150, 30, 5, 50, 7, 3, 6};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].builtin);
        std::vector<double> args = {100001, 100002};
        args.insert(args.end(), cases[i].args.begin(), cases[i].args.end());
        const int id = int(Call(cases[i].builtin, nullptr, args));
        ASSERT_GT(id, 0) << LastError();
        // Anchor A's x in pixels for every kind.
        EXPECT_GT(Value(id, 0), 0);
        EXPECT_NEAR(Value(id, cases[i].lengthSelector), expected[i], 1e-3);
        // The world steps once with the joint in place, so a joint that can be made but not solved
        // would show up here.
        Frames(1);
        // Cleared just before the delete, so that the count below covers the delete alone.
        Error_ClearLastRuntimeMessage();
        Call("physics_joint_delete", nullptr, {double(id)});
        EXPECT_EQ(Error_RuntimeMessageCount(), 0);
        // The value is thrown away; the read is made only for the error it leaves behind.
        Value(id, 0);
        EXPECT_NE(LastError().find("A joint does not exist"), std::string::npos);
    }
}

TEST_F(PhysicsJoints, IdsCountUpAndAreNotReused)
{
    const int a = int(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}));
    const int b = int(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}));
    EXPECT_EQ(b, a + 1);
    // The older joint goes, leaving a gap below b. The next id must be b + 1 and not a.
    Call("physics_joint_delete", nullptr, {double(a)});
    EXPECT_EQ(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}), b + 1);
}

TEST_F(PhysicsJoints, ValuesConvertBetweenPixelsDegreesAndTheWorld)
{
    const int rev = int(Call("physics_joint_revolute_create", nullptr, {100001, 100002, 150, 100, -45, 45, 1, 0, 0, 0, 0}));
    EXPECT_NEAR(Value(rev, 19), -45, 1e-4);
    EXPECT_NEAR(Value(rev, 20), 45, 1e-4);
    EXPECT_EQ(Value(rev, 18), 0);
    EXPECT_EQ(Value(rev, 21), 1);
    // A switch reads back as 0 or 1, and 0.4 counts as off, so not every nonzero number turns it
    // on.
    Call("physics_joint_set_value", nullptr, {double(rev), 21, 0.4});
    EXPECT_EQ(Value(rev, 21), 0);
    Call("physics_joint_set_value", nullptr, {double(rev), 20, 60});
    EXPECT_NEAR(Value(rev, 20), 60, 1e-4);

    const int dist = int(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}));
    EXPECT_NEAR(Value(dist, 15), 100, 1e-3);
    // The length is written in metres but read in pixels: 5 / 0.1 = 50. The angle above is in
    // degrees both ways.
    Call("physics_joint_set_value", nullptr, {double(dist), 15, 5});
    EXPECT_NEAR(Value(dist, 15), 50, 1e-3);
    // The rigid length holds the bodies 5 m apart once the world steps.
    Frames(20);
    const double dx = Get(Instance_Find(100002), "phy_position_x") - Get(Instance_Find(100001), "phy_position_x");
    const double dy = Get(Instance_Find(100002), "phy_position_y") - Get(Instance_Find(100001), "phy_position_y");
    // Measured over both axes, because the bodies may leave their common row as they close in. One
    // pixel of slack allows for the solver.
    EXPECT_NEAR(std::hypot(dx, dy), 50, 1.0);
    // A motor on a distance joint changes nothing and reports nothing.
    Error_ClearLastRuntimeMessage();
    Call("physics_joint_enable_motor", nullptr, {double(dist), 1});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(PhysicsJoints, GearsJoinRevoluteAndPrismaticJointsOnly)
{
    // Both joints take the static body first and the moving box second, as Box2D's gear expects.
    // The gear itself then names the two moving boxes.
    const int rev = int(Call("physics_joint_revolute_create", nullptr, {100003, 100001, 100, 100, 0, 0, 0, 0, 0, 0, 0}));
    const int pri = int(Call("physics_joint_prismatic_create", nullptr, {100003, 100002, 200, 100, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    const int dist = int(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}));
    const int gear = int(Call("physics_joint_gear_create", nullptr, {100001, 100002, double(rev), double(pri), 2}));
    EXPECT_GT(gear, pri);
    // Refused for its kind: the distance joint exists but has no single turn or slide to gear. The
    // next call fails because its id is unknown.
    EXPECT_EQ(Call("physics_joint_gear_create", nullptr, {100001, 100002, double(rev), double(dist), 1}), -1);
    EXPECT_EQ(Call("physics_joint_gear_create", nullptr, {100001, 100002, double(rev), 99999, 1}), -1);
    EXPECT_NE(LastError().find("A joint does not exist"), std::string::npos);
    // Deleting a joint the gear holds takes the gear with it first.
    Call("physics_joint_delete", nullptr, {double(rev)});
    EXPECT_EQ(PhysicsJoint_Get(gear), nullptr);
    // A gear left behind would reach into the destroyed joint during these steps.
    Frames(2);
}

TEST_F(PhysicsJoints, DestroyingAnInstanceTakesItsBodyAndJoints)
{
    const int dist = int(Call("physics_joint_distance_create", nullptr, {100001, 100002, 100, 100, 200, 100, 0}));
    const int rev = int(Call("physics_joint_revolute_create", nullptr, {100003, 100001, 100, 100, 0, 0, 0, 0, 0, 0, 0}));
    // This joint does not touch the destroyed instance, so it must survive.
    const int other = int(Call("physics_joint_weld_create", nullptr, {100002, 100003, 150, 200, 0, 0, 0, 0}));
    Call("instance_destroy", Instance_Find(100001));
    Frames(2);
    EXPECT_EQ(Instance_Find(100001), nullptr);
    // Box2D destroys a body's joints along with the body, so the id lookup must forget them too or
    // it would hand out dangling pointers.
    EXPECT_EQ(PhysicsJoint_Get(dist), nullptr);
    EXPECT_EQ(PhysicsJoint_Get(rev), nullptr);
    ASSERT_NE(PhysicsJoint_Get(other), nullptr);
    Value(dist, 0);
    EXPECT_NE(LastError().find("A joint does not exist"), std::string::npos);
    // The world goes on stepping without the body.
    Frames(5);
    EXPECT_NE(Instance_Find(100002)->m_physicsBody, nullptr);
}

// Two different failures, both answered with -1: an id with no instance, and an instance that is
// there but has lost its body.
TEST_F(PhysicsJoints, MissingInstancesAndBodiesAreReported)
{
    EXPECT_EQ(Call("physics_joint_distance_create", nullptr, {100001, 123456, 0, 0, 0, 0, 0}), -1);
    EXPECT_NE(LastError().find("Unable to find instance: 123456"), std::string::npos) << LastError();
    Instance_Find(100002)->DropPhysicsBody();
    EXPECT_EQ(Call("physics_joint_revolute_create", nullptr, {100001, 100002, 0, 0, 0, 0, 0, 0, 0, 0, 0}), -1);
    EXPECT_NE(LastError().find("physics_joint_revolute_create: An instance does not have an associated physics "
                               "representation"),
              std::string::npos)
        << LastError();
}

}  // namespace PhysicsJoints_test

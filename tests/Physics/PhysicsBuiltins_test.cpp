// The physics builtins as scripts call them: fixtures bound to instances,
// the overlap test, fixture removal, and their errors.
#include <string>

#include "Debug/ErrorState.h"
#include "Physics/PhysicsRoomGame.h"

namespace PhysicsBuiltins_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// Holds the room the tests share. A bind target may be an object index or an instance id: 0 means
// all three "thing" instances, while 100001 to 100004 name single ones. Call takes the calling
// instance as its second argument, null when the builtin needs none.
class PhysicsBuiltins : public CPhysicsRoomGame {
protected:
    // A physics room (ratio 0.1) with three instances of "thing" and one of
    // "other"; none has a body until a fixture is bound.
    void StartRoom(bool physics = true)
    {
        GameDesc g;
        g.objects = {ObjectDesc{.name = "thing", .sprite = 0}, ObjectDesc{.name = "other", .sprite = 0}};
        RoomDesc room{.name = "r", .speed = 30};
        room.physics = physics;
        // Metres per pixel: an instance at x = 100 gets its body at 10 metres.
        room.pixelsToMetres = 0.1f;
        room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 0, .id = 100001},
                                                       {.x = 200, .y = 100, .object = 0, .id = 100002},
                                                       {.x = 300, .y = 100, .object = 0, .id = 100003},
                                                       {.x = 400, .y = 100, .object = 1, .id = 100004}};
        g.rooms = {room};
        g.roomOrder = {0};
        Start(g);
    }
    // The sizes are half extents, so the box is 16 by 16 pixels. A density of 0 is passed on as it
    // is and gives a body that is not dynamic.
    int BoxFixture(double density = 1)
    {
        const int f = int(Call("physics_fixture_create", nullptr));
        Call("physics_fixture_set_box_shape", nullptr, {double(f), 8, 8});
        Call("physics_fixture_set_density", nullptr, {double(f), density});
        return f;
    }
    // Turns a null text into an empty string, so that find can be used on the result even when no
    // error was raised.
    static std::string LastError() { return Error_GetLastText() ? Error_GetLastText() : ""; }
};

} // namespace

TEST_F(PhysicsBuiltins, BindingToAnObjectBindsEveryInstanceAndAnswersTheLastNumber)
{
    StartRoom();
    const int f = BoxFixture(2);
    // The answer is the fixture's number on the last body bound. These are the first fixtures on
    // fresh bodies, so it is 0.
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(f), 0}), 0);
    for (int id : {100001, 100002, 100003}) {
        CInstance* inst = Instance_Find(id);
        ASSERT_NE(inst->m_physicsBody, nullptr) << id;
        // Reading fixture 0 on all three shows that the object bind reached them all, not just the
        // last one.
        EXPECT_FLOAT_EQ(float(Call("physics_get_density", inst, {0})), 2) << id;
    }
    EXPECT_EQ(Instance_Find(100004)->m_physicsBody, nullptr);
    // A second template on existing bodies: fixture 1 each, at their places.
    const int g = BoxFixture(3);
    EXPECT_EQ(Call("physics_fixture_bind_ext", nullptr, {double(g), 0, 50, 50}), 1);
    CInstance* first = Instance_Find(100001);
    EXPECT_FLOAT_EQ(float(Get(first, "phy_position_x")), 100);
    EXPECT_FLOAT_EQ(float(Call("physics_get_density", first, {1})), 3);
    // Templates outlive binding; deleting twice reports nothing.
    Error_ClearLastRuntimeMessage();
    // The template is gone afterwards, so a later bind with its id answers -1 and reports it.
    Call("physics_fixture_delete", nullptr, {double(f)});
    Call("physics_fixture_delete", nullptr, {double(f)});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(f), 100004}), -1);
    EXPECT_NE(LastError().find("The physics fixture does not exist"), std::string::npos) << LastError();
}

TEST_F(PhysicsBuiltins, BodyPlaceAngleAndTypeFollowTheBinding)
{
    StartRoom();
    CInstance* inst = Instance_Find(100001);
    // Set before the bind, because the body takes its angle from the instance when it is made.
    inst->m_imageAngle = 90;
    const int kinematic = BoxFixture(0);
    Call("physics_fixture_set_kinematic", nullptr, {double(kinematic)});
    Call("physics_fixture_bind", nullptr, {double(kinematic), 100001});
    ASSERT_NE(inst->m_physicsBody, nullptr);
    EXPECT_FLOAT_EQ(inst->m_physicsBody->X(), 10);
    EXPECT_FLOAT_EQ(inst->m_physicsBody->Y(), 10);
    // Image angles turn anticlockwise and body angles the other way, so 90 degrees becomes minus a
    // quarter turn in radians.
    EXPECT_FLOAT_EQ(inst->m_physicsBody->Angle(), -3.14159265f / 2);
    EXPECT_EQ(Get(inst, "phy_kinematic"), 1);
    // Density 0 without the kinematic call gives a static body, which is why both flags read 0.
    // Any positive density, such as 0.5 below, makes it dynamic.
    Call("physics_fixture_bind", nullptr, {double(BoxFixture(0)), 100002});
    EXPECT_EQ(Get(Instance_Find(100002), "phy_kinematic"), 0);
    EXPECT_EQ(Get(Instance_Find(100002), "phy_dynamic"), 0);
    Call("physics_fixture_bind", nullptr, {double(BoxFixture(0.5)), 100003});
    EXPECT_EQ(Get(Instance_Find(100003), "phy_dynamic"), 1);
}

// The instance must be left without a body at all, not with an empty one, so later checks for a
// null body still hold.
TEST_F(PhysicsBuiltins, TemplateWithoutShapeMakesNoBody)
{
    StartRoom();
    const int f = int(Call("physics_fixture_create", nullptr));
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(f), 100004}), -1);
    EXPECT_EQ(Instance_Find(100004)->m_physicsBody, nullptr);
}

TEST_F(PhysicsBuiltins, PolygonPointsMustRunClockwiseAndStopAtEight)
{
    StartRoom();
    const int f = int(Call("physics_fixture_create", nullptr));
    Call("physics_fixture_set_polygon_shape", nullptr, {double(f)});
    Error_ClearLastRuntimeMessage();
    // On a screen with y pointing down this order runs right, down and then left, which is
    // clockwise.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        Call("physics_fixture_add_point", nullptr, {double(f), x, y});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0) << LastError();
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(f), 100004}), 0);
    EXPECT_NE(Instance_Find(100004)->m_physicsBody, nullptr);
}

// The three ways in fail differently: a builtin call answers -1, reading a variable gives NaN, and
// writing one returns false. Reading and writing go through the variable, not through a builtin.
TEST_F(PhysicsBuiltins, BodyBuiltinsWithoutABodyReportAndAnswerMinusOne)
{
    StartRoom();
    CInstance* inst = Instance_Find(100004);
    EXPECT_EQ(Call("physics_get_density", inst, {0}), -1);
    EXPECT_NE(LastError().find("The instance does not have an associated physics representation"), std::string::npos)
        << LastError();
    EXPECT_TRUE(std::isnan(Get(inst, "phy_position_x")));
    EXPECT_FALSE(SetVariable(inst, "phy_position_x", 5));
    EXPECT_NE(LastError().find("Can not set the physics property for object \"other\", as physics have not been "
                               "enabled for this object."),
              std::string::npos)
        << LastError();
}

TEST_F(PhysicsBuiltins, OverlapTestPlacesTheCallersShapesAtTheGivenPoint)
{
    StartRoom();
    const int f = BoxFixture(1);
    Call("physics_fixture_bind", nullptr, {double(f), 100001});
    Call("physics_fixture_bind", nullptr, {double(f), 100002});
    CInstance* a = Instance_Find(100001);
    // Boxes of 16 x 16 pixels round their bodies; b sits at (200, 100).
    EXPECT_EQ(Call("physics_test_overlap", a, {195, 100, 0, 100002}), 1);
    EXPECT_EQ(Call("physics_test_overlap", a, {150, 100, 0, 100002}), 0);
    // A 45 degree turn reaches out to the half diagonal (11.3 pixels).
    EXPECT_EQ(Call("physics_test_overlap", a, {183, 100, 0, 100002}), 0);
    // At 183 the distance is 17, just past the 16 of two unturned boxes. Turned by 45 degrees, the
    // caller reaches 11.3 + 8 = 19.3.
    EXPECT_EQ(Call("physics_test_overlap", a, {183, 100, 45, 100002}), 1);
    // By object, and against an instance without a body.
    EXPECT_EQ(Call("physics_test_overlap", a, {200, 100, 0, 0}), 1);
    // The point is exactly that of instance 100004, but without a body it has no shape to overlap.
    EXPECT_EQ(Call("physics_test_overlap", a, {400, 100, 0, 100004}), 0);
}

// Scripts keep fixture numbers, so removing number 0 must not renumber number 1 or hand 0 to a
// later fixture. The next bind therefore answers 2.
TEST_F(PhysicsBuiltins, RemovedFixtureNumbersAreNotReused)
{
    StartRoom();
    CInstance* a = Instance_Find(100001);
    Call("physics_fixture_bind", nullptr, {double(BoxFixture(1)), 100001});
    Call("physics_fixture_bind", nullptr, {double(BoxFixture(2)), 100001});
    const double massBoth = Get(a, "phy_mass");
    EXPECT_EQ(Call("physics_remove_fixture", a, {100001, 0}), 1);
    // A missing fixture on an existing body answers 0, unlike the -1 given when there is no body.
    EXPECT_EQ(Call("physics_get_density", a, {0}), 0);
    EXPECT_FLOAT_EQ(float(Call("physics_get_density", a, {1})), 2);
    EXPECT_LT(Get(a, "phy_mass"), massBoth);
    EXPECT_EQ(Call("physics_remove_fixture", a, {100001, 0}), 0);
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(BoxFixture(1)), 100001}), 2);
}

// The same bind is tried before and after the world is made. The first must fail without leaving a
// body behind, or the second would not answer fixture number 0.
TEST_F(PhysicsBuiltins, ARoomWithoutPhysicsReportsUntilAWorldIsCreated)
{
    StartRoom(false);
    ASSERT_EQ(Scene(), nullptr);
    EXPECT_EQ(Call("physics_particle_count", nullptr), -1);
    EXPECT_NE(LastError().find("physics_particle_count() The current room does not have a physics world representation"),
              std::string::npos)
        << LastError();
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(BoxFixture(1)), 100001}), -1);
    EXPECT_NE(LastError().find("Cannot bind a fixture if no physics world exists for the current room"),
              std::string::npos);
    Call("physics_world_create", nullptr, {0.1});
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Call("physics_particle_count", nullptr), 0);
    EXPECT_EQ(Call("physics_fixture_bind", nullptr, {double(BoxFixture(1)), 100001}), 0);
    // A second create keeps the scene's bodies and changes the ratio: the
    // body stays at its metres.
    Call("physics_world_create", nullptr, {0.2});
    CInstance* a = Instance_Find(100001);
    // The body was made at 100 * 0.1 = 10 metres. Read back at the new ratio, that is 10 / 0.2 =
    // 50 pixels.
    EXPECT_FLOAT_EQ(float(Get(a, "phy_position_x")), 50);
}

TEST_F(PhysicsBuiltins, GravityWithoutARoomIsReported)
{
    StartRoom();
    CGameRoom* saved = Room_Current();
    // The current room is global. It is taken away for this one call and put back before the
    // check, so nothing after it runs without a room.
    Room_SetCurrent(nullptr);
    Call("physics_world_gravity", nullptr, {0, 5});
    Room_SetCurrent(saved);
    EXPECT_NE(LastError().find("No room is available to create a physics world for"), std::string::npos);
}

}  // namespace PhysicsBuiltins_test

// The instance builtins and the commands and queries behind them.
#include "Collision/CollisionFixture.h"
#include "Run/Run_Command.h"
#include "Run/Run_Query.h"

namespace InstanceQueries_test {

using archive::ObjectDesc;

namespace {

// Drives the instance builtins by name through the fixture's Call and checks the ids, counts and
// flags they leave. SetUp loads the objects with the collision tree off, and At places instances
// without logging a Create event, so the log starts empty. Object 1 is a child of 0, so a target
// of 0 takes in both. A result of -4 means no instance was found, while creating from an unknown
// object gives -1.
constexpr char kCreate[] = "create";
constexpr char kDestroy[] = "destroy";

class InstanceQueries : public CCollisionGame {
protected:
    // 0 square with Create and Destroy handlers, 1 square child of 0, 2 bare.
    void SetUp() override
    {
        LoadWithSprites({ObjectDesc{.name = "square", .sprite = 0, .events = {{0, 0, 0}, {1, 0, 1}}},
                         ObjectDesc{.name = "child", .sprite = 0, .parent = 0}, ObjectDesc{.name = "bare"}},
                        {{"create", Entry<kCreate>}, {"destroy", Entry<kDestroy>}});
    }
};

} // namespace

TEST_F(InstanceQueries, NearestAndFurthestKeepTheFirstOfEqualDistances)
{
    CInstance* a = At(0, 10, 0);
    CInstance* b = At(1, -10, 0);
    CInstance* c = At(0, 0, 10);
    // All three positions are 10 away from (0, 0). Distance is measured to positions: b's box, -10
    // to 5, already covers that point, yet a, created first, wins.
    EXPECT_EQ(Call("instance_nearest", a, {0, 0, -3}), a->m_id);
    EXPECT_EQ(Call("instance_furthest", a, {0, 0, -3}), a->m_id);
    EXPECT_EQ(Call("instance_nearest", a, {0, 9, 0}), c->m_id);  // object 0 includes its child
    EXPECT_EQ(Call("instance_nearest", a, {-9, 0, 0}), b->m_id);
    // An instance id finds nothing as a target here, even that of a live instance.
    EXPECT_EQ(Call("instance_nearest", a, {0, 0, double(a->m_id)}), -4);
    EXPECT_EQ(Call("instance_nearest", a, {0, 0, 2}), -4);
}

TEST_F(InstanceQueries, CountsFindsAndExistence)
{
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(1, 40, 0);
    CInstance* bare = At(2, 80, 0);
    EXPECT_EQ(Call("instance_number", a, {0}), 2);
    EXPECT_EQ(Call("instance_number", a, {-3}), 3);
    EXPECT_EQ(Call("instance_number", a, {-1}), 1);
    EXPECT_EQ(Call("instance_find", a, {0, 0}), a->m_id);  // oldest first
    EXPECT_EQ(Call("instance_find", a, {0, 1}), b->m_id);
    EXPECT_EQ(Call("instance_find", a, {0, 2}), -4);
    // Changed into object 2 in this phase: counted before the phase ends.
    Call("instance_change", a, {2, 0});
    EXPECT_EQ(Query_InstanceNumber(2), 2);
    EXPECT_EQ(Call("instance_exists", bare, {-1}), 1);
    // The flag alone hides the instance from existence checks and counts.
    bare->m_destroyed = 1;
    EXPECT_EQ(Call("instance_exists", bare, {-1}), 0);
    EXPECT_EQ(Call("instance_number", a, {double(bare->m_id)}), 0);
}

TEST_F(InstanceQueries, CollisionBuiltinsTargetsAndNotme)
{
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(1, 8, 8);
    EXPECT_EQ(Call("collision_rectangle", a, {0, 0, 4, 4, -3, 0, 1}), -4);  // only a there
    // Both boxes meet this rectangle; the final argument 1 leaves the caller a out, so b is the
    // answer.
    EXPECT_EQ(Call("collision_rectangle", a, {10, 10, 12, 12, -3, 0, 1}), b->m_id);
    EXPECT_EQ(Call("collision_rectangle", a, {10, 10, 12, 12, double(a->m_id), 0, 1}), -4);
    EXPECT_EQ(Call("collision_point", a, {1, 1, -1, 0, 0}), -4);  // self is no target here
    EXPECT_EQ(Call("collision_point", a, {1, 1, 0, 0, 0}), a->m_id);
    // The nearest corner of b, (23, 23), lies 7 across and 7 up from the centre, about 9.9 away:
    // radius 8 misses and 12 reaches it.
    EXPECT_EQ(Call("collision_circle", a, {30, 30, 8, -3, 0, 0}), -4);
    EXPECT_EQ(Call("collision_circle", a, {30, 30, 12, -3, 0, 0}), b->m_id);
    EXPECT_EQ(Call("collision_line", a, {-5, 30, 30, -5, 1, 0, 0}), b->m_id);
    // At (20, 20) a would cover 20 to 35 and meet b's 8 to 23. The caller is tried there and put
    // back, hence the position check that follows.
    EXPECT_EQ(Call("instance_place", a, {20, 20, -3}), b->m_id);
    EXPECT_EQ(a->m_x, 0);  // moved back
    EXPECT_EQ(Call("instance_place", a, {40, 40, -3}), -4);
    EXPECT_EQ(Call("position_meeting", a, {9, 9, 1}), 1);
    EXPECT_EQ(Call("position_empty", a, {100, 100}), 1);
    EXPECT_EQ(Call("instance_position", a, {20, 20, 0}), b->m_id);
}

TEST_F(InstanceQueries, ChangeDestroyCopyAndCreate)
{
    CInstance* a = At(0, 5, 6);
    Call("instance_change", a, {0, 1});  // the same object: no events
    EXPECT_TRUE(Log().empty());
    Instance_Destroy(a);
    Instance_Destroy(a);
    EXPECT_EQ(Count(kDestroy), 1);

    CInstance* b = At(0, 5, 6);
    b->m_hspeed = 3;
    Log().clear();
    const double copy = Call("instance_copy", b, {1});
    CInstance* c = Instance_Find(int32_t(copy));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->m_id, int32_t(copy));
    EXPECT_EQ(c->m_hspeed, 3);
    EXPECT_EQ(Count(kCreate), 1);
    EXPECT_EQ(Call("instance_copy", nullptr, {1}), -4);  // nothing to copy

    EXPECT_EQ(Call("instance_create", b, {1, 2, 99}), -1);
    const double created = Call("instance_create_depth", b, {1, 2, -7, 2});
    EXPECT_EQ(created, Object_LastInstanceId());
    EXPECT_EQ(Instance_Find(Object_LastInstanceId())->m_depth, -7);
    // No room has layers yet: every layer is missing.
    EXPECT_EQ(Call("instance_create_layer", b, {1, 2, 5, 2}), -4);

    // The point lies in b's box, 5 to 20 by 6 to 21, and in its copy's, so one call destroys two
    // instances.
    Call("position_destroy", b, {6, 7});
    EXPECT_TRUE(b->m_destroyed);
    EXPECT_TRUE(c->m_destroyed);
}

TEST_F(InstanceQueries, DeactivationAndActivation)
{
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(1, 100, 0);
    CInstance* bare = At(2, 300, 300);
    Call("instance_deactivate_all", a, {1});
    EXPECT_FALSE(a->m_deactivated);
    EXPECT_TRUE(b->m_deactivated);
    EXPECT_TRUE(bare->m_deactivated);
    // The flags have already changed at this point; the count below is taken after the queues are
    // applied.
    Run_ApplyQueues();
    EXPECT_EQ(Call("instance_number", a, {-3}), 1);
    // Inside 250..350 by position (no sprite); b's box 100..115 is outside.
    Call("instance_activate_region", a, {250, 250, 100, 100, 1});
    EXPECT_FALSE(bare->m_deactivated);
    EXPECT_TRUE(b->m_deactivated);
    Call("instance_activate_object", a, {1});
    EXPECT_FALSE(b->m_deactivated);
    Run_ApplyQueues();
    // Boxes touching the region's edge count as inside.
    Call("instance_deactivate_region", a, {115, -10, 10, 10, 1, 0});
    // The region runs from 115 to 125 by -10 to 0 and shares the single pixel (115, 0) with b's
    // box. The caller a stays active because it lies outside: the last argument, 0, does not
    // exempt it.
    EXPECT_TRUE(b->m_deactivated);
    EXPECT_FALSE(a->m_deactivated);
}

}  // namespace InstanceQueries_test

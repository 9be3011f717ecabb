// The motion and placement builtins against solid and non-solid blocks, with
// and without the collision tree.
#include <cmath>
#include <string>
#include <vector>

#include "Collision/CollisionFixture.h"
#include "Room/GameRoom.h"
#include "Run/Run_Placement.h"

namespace MotionBuiltins_test {

using archive::ObjectDesc;

namespace {

// Positions in the object list that SetUp loads; the two must stay in the same order.
enum : int32_t { kMover = 0, kSolid = 1, kLoose = 2, kBare = 3 };

// Every object but the bare one is a 16 x 16 square with its box 0..15.
class MotionBuiltins : public CCollisionGame, public ::testing::WithParamInterface<bool> {
protected:
    // The test parameter decides whether the collision tree is used, so every test here has to
    // give the same results both ways.
    void SetUp() override
    {
        LoadWithSprites({ObjectDesc{.name = "mover", .sprite = 0}, ObjectDesc{.name = "solid", .sprite = 0, .solid = true},
                         ObjectDesc{.name = "loose", .sprite = 0}, ObjectDesc{.name = "bare"}},
                        {}, GetParam());
    }
};

} // namespace

TEST_P(MotionBuiltins, ContactWalksUpToTheFirstBlockOrTheLimit)
{
    CInstance* m = At(kMover, 0, 0);
    Call("move_contact_solid", m, {0, 0});
    EXPECT_EQ(m->m_x, 1000.0f);  // no limit given: 1000 steps
    m->SetPosition(0, 0);
    Call("move_contact_solid", m, {0, 5});
    EXPECT_EQ(m->m_x, 5.0f);

    m->SetPosition(0, 0);
    At(kLoose, 40, 0);
    CInstance* wall = At(kSolid, 80, 0);
    Call("move_contact_all", m, {0, 0});
    // The walk stops at the last free position: a box 16 wide that touches a block at 40 starts at
    // 24. For the wall at 80 that position is 64.
    EXPECT_EQ(m->m_x, 24.0f);  // the loose block stops a walk against all
    m->SetPosition(0, 0);
    Call("move_contact_solid", m, {0, 0});
    EXPECT_EQ(m->m_x, 64.0f);  // ... but not one against solids

    m->SetPosition(70, 0);  // inside the wall: stays
    Call("move_contact_solid", m, {0, 0});
    EXPECT_EQ(m->m_x, 70.0f);
    // Called from inside the wall, move_contact walks until it is free. Going left from 70 it
    // stops at 64, the first position clear of the wall's left edge.
    Call("move_contact", m, {180});  // not free: walks out instead
    EXPECT_EQ(m->m_x, 64.0f);
    // Position 64 is free but 65 would overlap, so the walk ends without a step.
    Call("move_contact", m, {0});  // free: touches
    EXPECT_EQ(m->m_x, 64.0f);
    EXPECT_EQ(wall->m_x, 80.0f);
}

TEST_P(MotionBuiltins, OutsideWalksOnlyWhileBlocked)
{
    // The box covers 75 to 90 and the wall 80 to 95. It takes 11 steps to the left to get clear,
    // at 64.
    CInstance* m = At(kMover, 75, 3);
    At(kSolid, 80, 0);
    Call("move_outside_solid", m, {180, 0});
    EXPECT_EQ(m->m_x, 64.0f);
    Call("move_outside_solid", m, {180, 0});  // already outside
    EXPECT_EQ(m->m_x, 64.0f);
    m->SetPosition(75, 3);
    Call("move_outside_solid", m, {180, 4});  // the limit holds it inside
    // Four steps from 75, still overlapping the wall.
    EXPECT_EQ(m->m_x, 71.0f);
    m->SetPosition(75, 0);
    // Direction 90 is up, where y gets smaller. At -16 the box ends at -1, just above the wall.
    Call("move_outside_all", m, {90, 0});
    EXPECT_EQ(m->m_y, -16.0f);
}

TEST_P(MotionBuiltins, PlaceTestsTellSolidFromAnyInstance)
{
    CInstance* m = At(kMover, 0, 0);
    At(kLoose, 40, 0);
    At(kSolid, 80, 0);
    // At x 30 the box reaches 45 and overlaps the loose block at 40. That block is not solid, so
    // the place is free but not empty.
    EXPECT_EQ(Call("place_free", m, {30, 0}), 1);
    EXPECT_EQ(Call("place_empty", m, {30, 0}), 0);
    EXPECT_EQ(Call("place_free", m, {70, 0}), 0);
    EXPECT_EQ(Call("place_empty", m, {200, 0}), 1);
    EXPECT_EQ(m->m_x, 0.0f);  // put back after each test

    EXPECT_EQ(Call("place_meeting", m, {30, 0, kLoose}), 1);
    EXPECT_EQ(Call("place_meeting", m, {30, 0, kSolid}), 0);
    EXPECT_EQ(Call("place_meeting", m, {0, 0, -1}), 0);  // never meets itself
    EXPECT_EQ(Call("place_meeting", m, {30, 0, -4}), 0);
    // Target -3 means any instance and finds the loose block, while -4 means none and finds
    // nothing at the same place.
    EXPECT_EQ(Call("place_meeting", m, {30, 0, -3}), 1);
}

TEST_P(MotionBuiltins, SimpleBounceOffAVerticalWallReversesHSpeedOnly)
{
    CInstance* wall = At(kSolid, 40, -50);
    wall->SetImageYScale(10);  // covers y -50 .. 109
    // The box ends at 35, so a step of 5 reaches the wall at 40. The vertical part of the motion
    // is free on its own and keeps its sign.
    CInstance* m = At(kMover, 20, 0);
    m->SetHSpeed(5);
    m->SetVSpeed(2);
    Call("move_bounce_solid", m, {0});
    EXPECT_EQ(m->m_hspeed, -5.0f);
    EXPECT_EQ(m->m_vspeed, 2.0f);

    // Overlapping: put back at the previous position first.
    m->m_xprevious = 0;
    m->m_yprevious = 0;
    m->SetPosition(30, 0);
    Call("move_bounce_all", m, {0});
    EXPECT_EQ(m->m_x, 0.0f);
    EXPECT_EQ(m->m_hspeed, -5.0f);  // from x 0 the next step is free: no change
}

TEST_P(MotionBuiltins, AdvancedBounceTurnsAwayFromTheWall)
{
    CInstance* wall = At(kSolid, 40, -50);
    wall->SetImageYScale(10);
    CInstance* m = At(kMover, 20, 0);
    m->SetDirection(0);
    // One step of 10 takes the box to 30 to 45, into the wall at 40.
    m->SetSpeed(10);
    Call("move_bounce_solid", m, {1});
    // Every angle within 60 degrees of the wall meets it: the instance
    // turns back along the horizontal.
    EXPECT_NEAR(m->m_direction, 180.0f, 1e-3);
    EXPECT_NEAR(m->m_speed, 10.0f, 1e-4);

    // Nothing near: an advanced bounce changes nothing.
    CInstance* free = At(kMover, 300, 300);
    free->SetDirection(30);
    free->SetSpeed(4);
    Call("move_bounce_solid", free, {1});
    // Compared exactly, since direction and speed must not even be recomputed.
    EXPECT_EQ(free->m_direction, 30.0f);
}

TEST_P(MotionBuiltins, DistancesMeasureFromTheBox)
{
    CInstance* m = At(kMover, 0, 0);
    // With no instance to measure to, the answer is 1000000 rather than an error.
    EXPECT_EQ(Call("distance_to_object", m, {kSolid}), 1000000.0);
    EXPECT_EQ(Call("distance_to_object", m, {kMover}), 1000000.0);  // itself only
    EXPECT_EQ(Call("distance_to_point", m, {7, 9}), 0.0);
    // The box ends at 15 both ways, so the point is 3 to the right and 4 below: a distance of 5. A
    // point inside the box is at 0.
    EXPECT_EQ(Call("distance_to_point", m, {18, 19}), 5.0);
    EXPECT_EQ(Call("distance_to_point", m, {-3, -4}), 5.0);

    At(kSolid, 40, 0);
    CInstance* near = At(kSolid, 15, 30);
    // The nearest instance decides. The second block shares column 15 with the mover's box and
    // starts 15 below it, while the first is 40 - 15 = 25 away.
    EXPECT_EQ(Call("distance_to_object", m, {kSolid}), 15.0);
    EXPECT_EQ(Call("distance_to_object", m, {double(near->m_id)}), 15.0);
    EXPECT_EQ(Call("distance_to_object", m, {-3}), 15.0);
    // Deactivated instances are skipped, so the farther block answers. The flag is set by hand and
    // cleared again at the end.
    near->m_deactivated = 1;
    EXPECT_EQ(Call("distance_to_object", m, {kSolid}), 25.0);
    near->m_deactivated = 0;
}

TEST_P(MotionBuiltins, WrapAroundTheRoom)
{
    struct Case {
        float x, y;
        bool hor, vert;
        float margin, wantX, wantY;
    };
    // The room is 640 x 480. An instance jumps by the room size plus twice the margin, and only
    // once it is past the margin: with margin 10, x -11 becomes -11 + 640 + 20 = 649, while -5
    // stays. Only the axes asked for are wrapped.
    const Case cases[] = {
        {-1, -1, true, false, 0, 639, -1}, {641, 5, true, false, 0, 1, 5},   {-11, 0, true, false, 10, 649, 0},
        {-5, 0, true, false, 10, -5, 0},   {5, -1, false, true, 0, 5, 479}, {700, 500, true, true, 0, 60, 20},
        {320, 240, true, true, 0, 320, 240},
    };
    CInstance* m = At(kMover, 0, 0);
    for (const Case& c : cases) {
        m->SetPosition(c.x, c.y);
        Call("move_wrap", m, {double(c.hor), double(c.vert), c.margin});
        EXPECT_EQ(m->m_x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(m->m_y, c.wantY) << c.x << "," << c.y;
    }
}

TEST_P(MotionBuiltins, WrapBySpriteFollowsTheMotion)
{
    CInstance* m = At(kMover, -1, 0);
    Motion_WrapBySprite(m, true, true);  // not moving: stays
    EXPECT_EQ(m->m_x, -1.0f);
    m->SetHSpeed(-2);
    Motion_WrapBySprite(m, true, true);
    EXPECT_EQ(m->m_x, 655.0f);  // 640 - 1 + 16
    m->SetHSpeed(2);
    Motion_WrapBySprite(m, true, false);
    // Moving right from 655, the jump of room plus sprite width goes the other way: 655 - 656 =
    // -1.
    EXPECT_EQ(m->m_x, -1.0f);
}

TEST_P(MotionBuiltins, SnappingAndRandomPlacement)
{
    CInstance* m = At(kMover, 40, 17);
    // A grid size of 0 leaves that axis out, so any position counts as snapped. With 32 the
    // remainder of 40 is 8, so it does not.
    EXPECT_EQ(Call("place_snapped", m, {0, 0}), 1);
    EXPECT_EQ(Call("place_snapped", m, {32, 0}), 0);
    EXPECT_EQ(Call("place_snapped", m, {8, 17}), 1);
    // Rounds to the nearest grid line: 40 / 32 = 1.25 gives 1, and 17 / 32 = 0.53 gives 1, so both
    // end at 32.
    Call("move_snap", m, {32, 32});
    EXPECT_EQ(m->m_x, 32.0f);
    EXPECT_EQ(m->m_y, 32.0f);
    Call("move_snap", m, {48, 0});  // 32 / 48 = 0.67 rounds to 1
    EXPECT_EQ(m->m_x, 48.0f);
    EXPECT_EQ(m->m_y, 32.0f);

    // The result is random, so several draws are checked for what must hold each time: on the grid
    // and inside the room. The highest place for a box of 16 is 640 - 16 = 624 across and 464
    // down.
    for (int i = 0; i < 20; ++i) {
        Call("move_random", m, {32, 32});
        EXPECT_EQ(std::fmod(m->m_x, 32.0f), 0.0f);
        EXPECT_EQ(std::fmod(m->m_y, 32.0f), 0.0f);
        EXPECT_GE(m->m_x, 0.0f);
        EXPECT_LT(m->m_x, 625.0f);  // the box stays in the room
        EXPECT_LT(m->m_y, 465.0f);
    }

    // A room no wider than the box: the only place is the low end.
    room->width = 15;
    room->height = 15;
    m->SetPosition(3, 3);
    Call("move_random", m, {0, 0});
    EXPECT_EQ(m->m_x, 0.0f);
    EXPECT_EQ(m->m_y, 0.0f);

    // Without a sprite the whole room is the range.
    CInstance* bare = At(kBare, 0, 0);
    room->width = 1;
    room->height = 1;
    Call("move_random", bare, {0, 0});
    EXPECT_EQ(bare->m_x, 0.0f);
}

TEST_P(MotionBuiltins, MotionVectors)
{
    CInstance* m = At(kMover, 0, 0);
    // The target is 50 away, so a speed of 10 splits into 10 * 30 / 50 = 6 and 10 * 40 / 50 = 8.
    Call("move_towards_point", m, {30, 40, 10});
    EXPECT_FLOAT_EQ(m->m_hspeed, 6.0f);
    EXPECT_FLOAT_EQ(m->m_vspeed, 8.0f);
    Call("motion_set", m, {90, 3});
    EXPECT_EQ(m->m_hspeed, 0.0f);
    EXPECT_EQ(m->m_vspeed, -3.0f);
    // Adds 4 to the right to the 3 upward already there: speed 5, at an angle of atan(3 / 4).
    Call("motion_add", m, {0, 4});
    EXPECT_FLOAT_EQ(m->m_hspeed, 4.0f);
    EXPECT_FLOAT_EQ(m->m_speed, 5.0f);
    EXPECT_NEAR(m->m_direction, 36.8699f, 1e-3);
}

TEST_P(MotionBuiltins, PathStartWithoutAPathLeavesTheInstanceOffPaths)
{
    CInstance* m = At(kMover, 10, 20);
    // No path was loaded, so path 0 does not exist and the call must not move the instance or
    // attach it.
    Call("path_start", m, {0, 4, 1, 0});
    EXPECT_EQ(m->m_pathIndex, -1);
    EXPECT_EQ(m->m_x, 10.0f);
    // Set by hand, so that the -1 after path_end can only come from that call.
    m->m_pathIndex = 3;
    Call("path_end", m);
    EXPECT_EQ(m->m_pathIndex, -1);
    EXPECT_FALSE(m->StepPath());
}

// Builtins that only act leave the result untouched, while those that answer a question give 0.
// For distance_to_point that 0 is not a measured distance.
TEST_P(MotionBuiltins, WithoutACallingInstanceNothingMovesAndTheResultIsLeftOrZero)
{
    constexpr double kLeft = -12345;  // the result as the call gave it
    struct Case {
        const char* name;
        std::vector<double> args;
        double answer;
    };
    const Case cases[] = {
        {"move_random", {0, 0}, kLeft},          {"move_snap", {32, 32}, kLeft},
        {"move_towards_point", {0, 0, 1}, kLeft}, {"move_contact", {0}, kLeft},
        {"move_contact_solid", {0, 5}, kLeft},    {"move_contact_all", {0, 5}, kLeft},
        {"move_outside_solid", {0, 5}, kLeft},    {"move_outside_all", {0, 5}, kLeft},
        {"move_bounce", {1}, kLeft},              {"move_bounce_solid", {0}, kLeft},
        {"move_bounce_all", {0}, kLeft},          {"move_wrap", {1, 1, 0}, kLeft},
        {"motion_set", {90, 3}, kLeft},           {"motion_add", {0, 4}, kLeft},
        {"path_start", {0, 4, 1, 0}, kLeft},      {"path_end", {}, kLeft},
        {"place_snapped", {32, 32}, 0},           {"distance_to_point", {100, 100}, 0},
        {"place_meeting", {0, 0, -3}, 0},
    };
    // An instance is in the room but not the caller. It must stay where it is, which shows that
    // the builtins do not pick some other instance instead.
    CInstance* m = At(kMover, 8, 8);
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, nullptr, c.args), c.answer) << c.name;
    EXPECT_EQ(m->m_x, 8.0f);
    EXPECT_EQ(m->m_speed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TreeOffAndOn, MotionBuiltins, ::testing::Bool());

// Ids follow the order of registration, so the names must have ids 0, 1, 2 and so on without a
// gap. A builtin inserted among them shifts the ones after it and fails here.
TEST_P(MotionBuiltins, RegisteredInTableOrderBeforeTheInstanceBuiltins)
{
    const char* names[] = {"move_random",        "place_free",        "place_empty",        "place_meeting",
                           "place_snapped",      "move_snap",         "move_towards_point", "move_contact",
                           "move_contact_solid", "move_contact_all",  "move_outside_solid", "move_outside_all",
                           "move_bounce",        "move_bounce_solid", "move_bounce_all",    "move_wrap",
                           "motion_set",         "motion_add",        "distance_to_point",  "distance_to_object",
                           "path_start",         "path_end",
                           // the planning builtins
                           "mp_linear_step", "mp_linear_path", "mp_linear_step_object", "mp_linear_path_object",
                           "mp_potential_settings", "mp_potential_step", "mp_potential_path",
                           "mp_potential_step_object", "mp_potential_path_object", "mp_grid_create",
                           "mp_grid_destroy", "mp_grid_clear_all", "mp_grid_clear_cell", "mp_grid_clear_rectangle",
                           "mp_grid_add_cell", "mp_grid_get_cell", "mp_grid_add_rectangle", "mp_grid_add_instances",
                           "mp_grid_path", "mp_grid_draw", "mp_grid_to_ds_grid", "collision_point"};
    int32_t previous = -1;
    for (const char* name : names) {
        int32_t id = -1;
        // Stops the test when a name is missing, because the ids after it could not be compared.
        ASSERT_TRUE(Builtin_FindByName(name, &id)) << name;
        EXPECT_EQ(id, previous + 1) << name;
        previous = id;
        if (std::string(name).starts_with("mp_")) {
            const std::string n = name;
            // Of the planning builtins, mp_potential_settings and those with "_step" in their name
            // must have flag 0, the others 1.
            const bool step = n == "mp_potential_settings" || n.find("_step") != std::string::npos;
            // Starts at 9, which is neither expected value, so a flag that was never filled in
            // fails the check.
            uint8_t flag = 9;
            Code_Function_GetInfo(id, nullptr, nullptr, nullptr, &flag);
            EXPECT_EQ(flag, step ? 0 : 1) << name;
        }
    }
}

}  // namespace MotionBuiltins_test

/*
 * Writes built-in instance variables by name on a live instance and compares what reads back with
 * the instance's raw fields. The fixture fills the variable table, loads one object and makes one
 * instance, and the tests then go through Set and Get. Where a test needs a state that a variable
 * write would not leave, such as a cleared box flag or a NaN animation speed, it writes the field
 * directly. The rules covered are the rounding, wrapping and clamping of values, the side effects
 * of a write and the refusal of read-only rows.
 */
#include <cmath>

#include "Object/Instance_Queues.h"
#include "Object/ObjectFixture.h"
#include "Physics/PhysicsScene.h"
#include "Variable/BuiltinVarFixture.h"

namespace BuiltinVar_Instance_test {

using archive::ObjectDesc;
using vars::Get;
using vars::Set;

namespace {

// A named array, because a string literal cannot be a template argument and Entry takes the name
// as one.
constexpr char kCreate[] = "create";

class InstanceVariables : public CObjectGame {
protected:
    void SetUp() override
    {
        Variable_InitBuiltins();
        Load({ObjectDesc{.name = "Ball", .solid = false}}, {{"create", Entry<kCreate>}});
        inst = Make(0);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use inst
        // without a null check.
        ASSERT_NE(inst, nullptr);
    }
    CInstance* inst = nullptr;
};

} // namespace

TEST_F(InstanceVariables, SinglePrecisionFieldsReadBackTheWidenedValue)
{
    // 10.1 has no exact float; the nearest one widens to 10.100000381469727, so the exact
    // comparison shows that the value went through single precision.
    for (const char* name : {"x", "y", "xstart", "depth", "image_xscale", "image_alpha", "friction", "path_scale"}) {
        EXPECT_TRUE(Set(inst, name, 10.1)) << name;
        EXPECT_EQ(Get(inst, name), 10.100000381469727) << name;
    }
}

TEST_F(InstanceVariables, WritingTheSamePositionLeavesTheBoxClean)
{
    Set(inst, "x", 5);
    inst->m_bboxDirty = 0;
    Set(inst, "x", 5);
    EXPECT_EQ(inst->m_bboxDirty, 0);
    Set(inst, "y", 6);
    EXPECT_EQ(inst->m_bboxDirty, 1);
    EXPECT_EQ(Get(inst, "x"), 5);
    // Position never moves the motion variables.
    EXPECT_EQ(Get(inst, "speed"), 0);
}

TEST_F(InstanceVariables, MotionVariablesStayTwoViewsOfOneVector)
{
    Set(inst, "speed", 5);
    Set(inst, "direction", 90);
    // Direction 90 points up while y grows downwards, so speed 5 gives a vspeed of -5. The hspeed
    // must be exactly 0, though 5 * cos(90 degrees) in doubles leaves about 3e-16.
    EXPECT_EQ(Get(inst, "hspeed"), 0);
    EXPECT_EQ(Get(inst, "vspeed"), -5);
    Set(inst, "hspeed", 3);
    Set(inst, "vspeed", -4);
    EXPECT_NEAR(Get(inst, "direction"), 53.1301, 1e-3);
    EXPECT_EQ(Get(inst, "speed"), 5);
    struct Case {
        // Angles wrap into the range from 0 up to, but not including, 360: -90 + 360 = 270, and
        // 360 reads back as 0.
        double written, stored;
    } directions[] = {{-90, 270}, {720, 0}, {360, 0}, {45.5, 45.5}};
    for (const Case& c : directions) {
        Set(inst, "direction", c.written);
        EXPECT_EQ(Get(inst, "direction"), c.stored) << c.written;
    }
    // The same direction again still recomputes the components.
    Set(inst, "direction", 0);
    // Breaks the component behind the setter's back; the speed is still 5, so writing direction 0
    // again must bring hspeed back to 5.
    inst->m_hspeed = 99;
    Set(inst, "direction", 0);
    EXPECT_EQ(Get(inst, "hspeed"), 5);
}

TEST_F(InstanceVariables, AlarmIndexOutsideTheTwelveMeansAlarmZero)
{
    for (int32_t index : {12, -1, INT32_MIN, 32000}) {
        // Clears slot 0 first, so the 7 from the previous index cannot make this one pass.
        Set(inst, "alarm", 0, 0);
        EXPECT_TRUE(Set(inst, "alarm", 7, index)) << index;
        EXPECT_EQ(inst->m_alarm[0], 7) << index;
        EXPECT_EQ(Get(inst, "alarm", index), 7) << index;
    }
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    Set(inst, "alarm", 2.5, 3);
    EXPECT_EQ(inst->m_alarm[3], 2);
    Set(inst, "alarm", 3.5, 3);
    EXPECT_EQ(inst->m_alarm[3], 4);
    EXPECT_EQ(Get(inst, "alarm", 11), -1);
}

TEST_F(InstanceVariables, FlagsAndSwitchesRoundDifferently)
{
    // solid counts a nonzero rounded value as on, so -1 and -0.6 give 1; timeline_running takes -1
    // as off and turns on at 0.6.
    struct Case {
        const char* name;
        double written;
        double stored;
    } cases[] = {
        {"solid", 0.5, 0},           {"solid", -1, 1},           {"solid", -0.6, 1},
        {"visible", 1.5, 1},         {"persistent", 0.4, 0},     {"timeline_running", -1, 0},
        {"timeline_running", 0.5, 0}, {"timeline_running", 0.6, 1}, {"timeline_loop", 2, 1},
    };
    for (const Case& c : cases) {
        Set(inst, c.name, c.written);
        EXPECT_EQ(Get(inst, c.name), c.stored) << c.name << " = " << c.written;
    }
    Set(inst, "path_endaction", 2.5);
    EXPECT_EQ(inst->m_pathEndAction, 2);
    Set(inst, "image_blend", 4294967295.0);
    // The written value is past the int32 range and is stored as INT32_MIN; read as unsigned that
    // is -2147483648 + 4294967296 = 2147483648.
    EXPECT_EQ(Get(inst, "image_blend"), double(INT32_MIN) + 4294967296.0);
}

TEST_F(InstanceVariables, ImageSingleStopsOrRestartsTheAnimation)
{
    Set(inst, "image_single", 3);
    EXPECT_EQ(inst->m_imageIndex, 3);
    EXPECT_EQ(inst->m_imageSpeed, 0);
    EXPECT_EQ(Get(inst, "image_single"), 3);
    Set(inst, "image_single", -1);
    EXPECT_EQ(inst->m_imageSpeed, 1);
    EXPECT_EQ(inst->m_imageIndex, 3);
    EXPECT_EQ(Get(inst, "image_single"), -1);
    // NaN compares unequal to 0, so the animation counts as running and the variable reads -1
    // instead of the frame.
    inst->m_imageSpeed = std::nanf("");
    EXPECT_EQ(Get(inst, "image_single"), -1);
}

TEST_F(InstanceVariables, MissingSpriteMeasuresZeroAndResetsTheFrame)
{
    inst->m_imageIndex = 7.5f;
    // 2.9 is cut to 2, not rounded to 3, and the new sprite starts at frame 0.
    Set(inst, "sprite_index", 2.9);
    EXPECT_EQ(inst->m_spriteIndex, 2);
    EXPECT_EQ(inst->m_imageIndex, 0);
    Set(inst, "image_xscale", -2);
    for (const char* name : {"sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "image_number"})
        EXPECT_EQ(Get(inst, name), 0) << name;
}

TEST_F(InstanceVariables, ANewDepthQueuesTheInstanceOnce)
{
    Run_ClearQueues();
    Set(inst, "depth", inst->m_depth);
    EXPECT_EQ(Queue_Depth().count, 0);
    Set(inst, "depth", 10);
    // The instance is queued already, so the count stays 1 while the depth is the latest value.
    Set(inst, "depth", 20);
    EXPECT_EQ(Queue_Depth().count, 1);
    EXPECT_EQ(Get(inst, "depth"), 20);
}

TEST_F(InstanceVariables, PathPositionsAreClampedAndLayerOffEveryLayerReadsMinusOne)
{
    Set(inst, "path_position", 1.5);
    Set(inst, "path_positionprevious", -0.5);
    EXPECT_EQ(Get(inst, "path_position"), 1);
    EXPECT_EQ(Get(inst, "path_positionprevious"), 0);
    Set(inst, "layer", 3.9);
    EXPECT_EQ(inst->m_layerId, 3);
    EXPECT_EQ(Get(inst, "layer"), -1);
}

TEST_F(InstanceVariables, ReadOnlyRowsRefuseWrites)
{
    const double id = Get(inst, "id");
    for (const char* name : {"id", "object_index", "bbox_left", "image_number", "path_index", "delta_time"}) {
        EXPECT_FALSE(Set(inst, name, 55)) << name;
    }
    EXPECT_EQ(Get(inst, "id"), id);
    EXPECT_EQ(Get(inst, "webgl_enabled"), 1);
}

TEST_F(InstanceVariables, PhysicsWithoutABodyReadsNothingAndRefusesWrites)
{
    EXPECT_TRUE(std::isnan(Get(inst, "phy_position_x")));
    EXPECT_TRUE(std::isnan(Get(inst, "phy_mass")));
    EXPECT_FALSE(Set(inst, "phy_rotation", 10));
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "Can not set the physics property for object \"Ball\", as physics have not been enabled for this "
                 "object.");
    // Lengths need the room's physics scene first.
    EXPECT_FALSE(Set(inst, "phy_position_x", 10));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Can not set any physics properties as physics has not been in this room.");
    CPhysicsScene scene(0.1f, 30);
    room->physicsScene = &scene;
    EXPECT_FALSE(Set(inst, "phy_position_x", 10));
    EXPECT_NE(std::string(Error_LastRuntimeMessage()).find("physics have not been enabled"), std::string::npos);
    EXPECT_EQ(Get(inst, "phy_collision_points"), 0);
    // The scene lives in this function, so the room must drop its pointer before the test returns.
    // The checks above are EXPECT, not ASSERT, so a failing one still gets here.
    room->physicsScene = nullptr;
}

}  // namespace BuiltinVar_Instance_test

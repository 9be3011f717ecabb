// The gesture settings from the script side.
#include <gtest/gtest.h>

#include "Archive/GameHeader.h"
#include "Function/BuiltinFixture.h"
#include "IO/Gesture.h"

namespace Function_Gesture_test {

namespace {

class GestureBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        // Must come before the registration, which adds the gesture builtins only for the newer
        // format.
        Archive_SetNewerFormat(true);
        Gesture_RegisterBuiltins();
    }
    void TearDown() override
    {
        Archive_SetNewerFormat(false);
        CBuiltinTest::TearDown();
    }
};

TEST_F(GestureBuiltins, SettingsReadBackAsSet)
{
    struct Row {
        const char* set;
        const char* get;
        double value, readBack;
    } rows[] = {
        {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.25, 0.25},
        {"gesture_drag_time", "gesture_get_drag_time", 0.5, 0.5},
        {"gesture_rotate_time", "gesture_get_rotate_time", 0.0000019, 0.000001}, // whole microseconds
        {"gesture_flick_speed", "gesture_get_flick_speed", 3.5, 3.5},
        {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 30, 30},
        {"gesture_tap_count", "gesture_get_tap_count", 0, 0},
    };
    // Times are kept as whole microseconds and cut, not rounded: 0.0000019 s is 1.9 microseconds,
    // stored as 1 and read back as 0.000001.
    for (const Row& r : rows) {
        Call(r.set, {vt::Real(r.value)});
        EXPECT_DOUBLE_EQ(Num(r.get, {}), r.readBack) << r.set;
    }
    // The stored form of the first row: 0.25 s is 250000 microseconds.
    EXPECT_EQ(Gesture_GetSettings().doubleTapTime, 250000);
    EXPECT_FALSE(Gesture_GetSettings().tapCount);
}

TEST_F(GestureBuiltins, OlderFormatRegistersNone)
{
    // SetUp has already registered the names for the newer format. Without emptying the table the
    // lookups below would still find them.
    Code_Function_Free();
    Archive_SetNewerFormat(false);
    Gesture_RegisterBuiltins();
    int32_t id = -1;
    EXPECT_FALSE(Builtin_FindByName("gesture_drag_time", &id));
    EXPECT_FALSE(Builtin_FindByName("gesture_get_tap_count", &id));
}

} // namespace

}  // namespace Function_Gesture_test

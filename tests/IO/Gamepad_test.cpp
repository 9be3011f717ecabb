// The gamepad table over a fake pad host: thresholds and edges, dead zones,
// half axes, controller readings in slots 0-3, raw and mapped joysticks in
// the pool slots, and the connection events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Archive/GameHeader.h"
#include "Host/FakePads.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"
#include "Sound/AudioEventTestUtil.h"

namespace Gamepad_test {

namespace {

// Script constants; Gamepad_ButtonIndex and Gamepad_AxisIndex turn them into positions in a slot.
constexpr int32_t gp_face1 = 32769, gp_axislh = 32785, gp_axislv = 32786;

// Runs the table against fake pads and records the events it posts. The device table, mappings,
// feature mask and pad host are all global, so SetUp and TearDown bring them to a known state.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before every test, since one test clears a bit and TearDown does not restore it.
        GameHeader_Get().featureMask = ~0ull;
        Host_SetPads(&pads);
        // Drains events still waiting from earlier work, so that a test counts only its own.
        Events();
    }
    void TearDown() override
    {
        // Events are delivered while the devices still exist. The host lets go of the fake pads
        // last, before the member they live in is destroyed.
        Events();
        Gamepad_Shutdown();
        GamepadMapping_Clear();
        Host_SetPads(nullptr);
    }
    // Runs the posted events through the recorder.
    std::vector<CAudioEvent> Events()
    {
        // Clearing before the pump means the result holds only the events posted since the
        // previous call.
        AudioEvents().clear();
        AsyncRequests_Pump();
        return AudioEvents();
    }

    CFakePads pads;
    CAudioEventRecorder recorder;
};

// One frame of a single button and a single axis on a bare slot.
void Feed(GamepadDevice& d, float button, float axis)
{
    // SetValues reads as many floats as the device has buttons and axes, so passing single values
    // suits only a device built as (1, 1).
    d.SetValues(&button, &axis);
}

} // namespace

TEST(GamepadDevice, ThresholdDecidesHeldAndEdges)
{
    struct Case {
        float previous, current, threshold;
        bool down, pressed, released;
    } cases[] = {
        {0.0f, 0.6f, 0.5f, true, true, false},
        {0.6f, 0.6f, 0.5f, true, false, false},
        // Raising the threshold past a held value lets it go up, but only a
        // previous value at or above the threshold makes that a release.
        {0.6f, 0.6f, 0.7f, false, false, false},
        {0.8f, 0.6f, 0.7f, false, false, true},
        {0.7f, 0.7f, 0.7f, true, false, false},
    };
    for (const Case& c : cases) {
        GamepadDevice d(1, 1);
        d.threshold = c.threshold;
        // Two feeds are needed, because edges compare the newest value with the one before it.
        // With 0.8 then 0.6 at threshold 0.7, the button is up and counts as released, since 0.8
        // had reached the threshold.
        Feed(d, c.previous, 0.0f);
        Feed(d, c.current, 0.0f);
        EXPECT_EQ(d.ButtonDown(0), c.down) << c.previous << " -> " << c.current << " at " << c.threshold;
        EXPECT_EQ(d.ButtonPressed(0), c.pressed) << c.previous << " -> " << c.current << " at " << c.threshold;
        EXPECT_EQ(d.ButtonReleased(0), c.released) << c.previous << " -> " << c.current << " at " << c.threshold;
    }
}

TEST(GamepadDevice, DeadZoneRescalesTheRestOfTheAxis)
{
    // Outside the dead zone the rest of the range is stretched to reach 1: 0.625 at 0.25 gives
    // (0.625 - 0.25) / 0.75 = 0.5, and the sign is kept. A dead zone of 1 would make that divisor
    // zero, yet full deflection must still read 1 or -1.
    struct Case {
        float deadZone, value, expected;
    } cases[] = {
        {0.25f, 0.2f, 0.0f},  {0.25f, 0.25f, 0.0f}, {0.25f, 0.625f, 0.5f}, {0.25f, 1.0f, 1.0f},
        {0.25f, -0.625f, -0.5f}, {1.0f, 0.99f, 0.0f}, {1.0f, 1.0f, 1.0f},    {1.0f, -1.0f, -1.0f},
        {0.0f, -0.3f, -0.3f},
    };
    for (const Case& c : cases) {
        GamepadDevice d(1, 1);
        d.deadZone = c.deadZone;
        Feed(d, 0.0f, c.value);
        EXPECT_FLOAT_EQ(d.AxisValue(0), c.expected) << c.value << " in dead zone " << c.deadZone;
        EXPECT_FLOAT_EQ(d.AxisValue(0 | Gamepad_Invert), -c.expected) << c.value;
    }
}

TEST(GamepadDevice, IndexFlagsReadHalfAxesAndButtonsAsAxes)
{
    GamepadDevice d(2, 2);
    const float buttons[2] = {0.0f, 0.75f}, axes[2] = {0.3f, -0.8f};
    d.SetValues(buttons, axes);
    // Axis 1 is at -0.8, so its negative half reads 0.8 and its positive half 0. Without the
    // half-axis flag the number picks a button, so a plain 1 reads 0.75. Indexes out of range read
    // 0.
    struct Case {
        int32_t index;
        float value;
    } halves[] = {
        {Gamepad_HalfAxis | Gamepad_Negative | 1, 0.8f},
        {Gamepad_HalfAxis | 1, 0.0f},
        {Gamepad_HalfAxis | 0, 0.3f},
        {Gamepad_HalfAxis | Gamepad_Ignored | 0, 0.3f},
        {Gamepad_HalfAxis | 2, 0.0f}, // no third axis
        {1, 0.75f},
        {2, 0.0f},                    // no third button
        {-1, 0.0f},
    };
    for (const Case& c : halves) EXPECT_FLOAT_EQ(d.ButtonValue(c.index), c.value) << std::hex << c.index;
    EXPECT_TRUE(d.ButtonDown(Gamepad_HalfAxis | Gamepad_Negative | 1));
    EXPECT_FALSE(d.ButtonDown(2));
    // For AxisValue the same flag works the other way round and reads a button as an axis: button
    // 1 gives 0.75.
    EXPECT_FLOAT_EQ(d.AxisValue(Gamepad_HalfAxis | 1), 0.75f);
    EXPECT_FLOAT_EQ(d.AxisValue(Gamepad_HalfAxis | 5), 0.0f);
    EXPECT_FLOAT_EQ(d.AxisValue(-3), 0.0f);
    // A dead zone also holds back a half axis.
    d.deadZone = 0.9f;
    // The half axis is at 0.8, inside the dead zone of 0.9.
    EXPECT_FLOAT_EQ(d.ButtonValue(Gamepad_HalfAxis | Gamepad_Negative | 1), 0.0f);
}

TEST_F(GamepadTest, ControllerFillsSlotZeroInTheStandardLayout)
{
    // 7 is the host's id for the controller, not its slot; it still lands in slot 0.
    pads.PlugController(7);
    Gamepad_BuildTable(8);
    // Four controller slots come before the eight pool slots asked for, so pool slots start at 4.
    ASSERT_EQ(Gamepad_GetCount(), 12);
    GamepadDevice* pad = Gamepad_GetSlot(0);
    ASSERT_TRUE(pad->Connected());
    EXPECT_STREQ(pad->Description(), Gamepad_StandardDescription);

    HostControllerState& s = pads.controllers[7];
    s.buttons = 0x1001; // d-pad up and A
    s.leftTrigger = 255;
    s.leftY = 32767; // fully up
    // Motor strengths are limited to 1 and scaled to 16 bits: 0.5 becomes 32767 after rounding
    // down, and 2.0 becomes 65535.
    pad->SetVibration(0.5f, 2.0f);
    Gamepad_Poll();

    EXPECT_TRUE(pad->ButtonDown(Gamepad_ButtonIndex(0, gp_face1)));
    EXPECT_TRUE(pad->ButtonDown(Gamepad_ButtonIndex(0, gp_axislh))) << "reads button 0";
    // The trigger is divided by 256, so even fully pressed it reads a little under 1.
    EXPECT_FLOAT_EQ(pad->ButtonValue(10), 255.0f / 256.0f);
    EXPECT_TRUE(pad->ButtonDown(10));
    // The host counts up as positive while the table counts it as negative, so the sign is
    // flipped.
    EXPECT_FLOAT_EQ(pad->AxisValue(Gamepad_AxisIndex(0, gp_axislv)), -32767.0f / 32768.0f);
    EXPECT_EQ(pads.rumble[7], (std::pair<uint16_t, uint16_t>{32767, 65535}));
    EXPECT_EQ(Gamepad_ButtonIndex(0, 40000), 0) << "unknown constants fall back to button 0";
    EXPECT_EQ(Gamepad_ButtonIndex(4, 40000), 40000) << "pool slots pass them through";
}

TEST_F(GamepadTest, ControllerLostOnceAndFoundAgain)
{
    pads.PlugController(7);
    Gamepad_BuildTable(8);
    // Building the table already announces the controller. Taking that event here leaves only the
    // loss for the next check.
    ASSERT_EQ(Events().size(), 1u);
    // A held button gives the loss something to clear, which the zero value below confirms.
    pads.controllers[7].buttons = 1;
    Gamepad_Poll();
    pads.Unplug(7);
    Gamepad_Poll();
    // The second poll without the controller must not announce the loss again.
    Gamepad_Poll();
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 75);
    EXPECT_EQ(events[0].fields["event_type"], "gamepad lost");
    EXPECT_EQ(events[0].fields["pad_index"], "0");
    GamepadDevice* pad = Gamepad_GetSlot(0);
    EXPECT_STREQ(pad->Description(), "");
    EXPECT_FLOAT_EQ(pad->ButtonValue(0), 0.0f);
    EXPECT_EQ(pad->ButtonCount(), 0);

    // A controller with a different host id takes over the slot that was freed.
    pads.PlugController(8);
    Gamepad_Poll();
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["event_type"], "gamepad discovered");
    EXPECT_EQ(events[0].fields["pad_index"], "0");
}

TEST_F(GamepadTest, ControllersNeedTheGameToAskForThem)
{
    // Switches off only the bit with value 4; without it a plugged controller stays unconnected.
    GameHeader_Get().featureMask = ~0ull & ~4ull;
    pads.PlugController(7);
    Gamepad_BuildTable(8);
    EXPECT_FALSE(Gamepad_GetSlot(0)->Connected());
}

TEST_F(GamepadTest, UnmappedJoystickAddsFourButtonsPerHat)
{
    // The numbers are 12 buttons, 1 hat and 4 axes.
    pads.PlugJoystick(20, "0300000000000000000000000000aaaa", 12, 1, 4);
    Gamepad_BuildTable(8);
    GamepadDevice* pad = Gamepad_GetSlot(4);
    EXPECT_FALSE(pad->Connected()) << "connected by its first reading";
    EXPECT_STREQ(pad->Description(), "Joystick 20");
    CFakePads::Joystick& j = pads.joysticks[20];
    j.state.hats[0] = 1 | 2; // 45 degrees
    // Raw joystick axes run to 1000, so -500 reads as -0.5.
    j.state.axes[2] = -500;
    j.state.buttons[11] = 1;
    Gamepad_Poll();
    ASSERT_TRUE(pad->Connected());
    // Twelve device buttons plus four for the one hat.
    EXPECT_EQ(pad->ButtonCount(), 16);
    EXPECT_EQ(pad->AxisCount(), 4);
    // Up, right, down, left follow the device's buttons.
    const bool expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pad->ButtonDown(i), expected[i]) << i;
    EXPECT_FLOAT_EQ(pad->AxisValue(2), -0.5f);
    // Moving from up-right to up-left keeps button 12 held, lets 13 go and presses 15.
    j.state.hats[0] = 1 | 8; // up-left
    Gamepad_Poll();
    EXPECT_TRUE(pad->ButtonDown(12));
    EXPECT_FALSE(pad->ButtonDown(13));
    EXPECT_TRUE(pad->ButtonDown(15));
}

TEST_F(GamepadTest, MappedJoystickReadsRolesThenTheUnusedRest)
{
    // The platform must match the one the table looks for. The GUID is in lower case here and in
    // upper case on the joystick, and is still found. The b40 and b-1 entries are deliberately out
    // of range.
    ASSERT_TRUE(GamepadMapping_Parse("0300000000000000000000000000bbbb,Mapped Pad,platform:Linux,a:b3,b:b2,x:b1,y:b0,"
                                     "leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,leftstick:b8,"
                                     "rightstick:b9,dpup:h0.1,lefttrigger:a2,guide:b40,rightx:b-1,leftx:a0,lefty:a1,"));
    pads.PlugJoystick(21, "0300000000000000000000000000BBBB", 12, 1, 4);
    Gamepad_BuildTable(8);
    CFakePads::Joystick& j = pads.joysticks[21];
    j.state.buttons[3] = 1;  // the "a" role
    j.state.buttons[11] = 1; // unused: lands after the 17 role buttons
    j.state.hats[0] = 1;
    j.state.axes[2] = 1000; // a trigger on an axis reads 0..1
    j.state.axes[3] = -250;
    Gamepad_Poll();
    GamepadDevice* pad = Gamepad_GetSlot(4);
    EXPECT_STREQ(pad->Description(), "Mapped Pad");
    // The role buttons use device buttons 0 to 9, so 10 and 11 are added after the 17 roles.
    // Guide's b40 does not exist on this device and adds nothing.
    EXPECT_EQ(pad->ButtonCount(), 17 + 2);
    // Only axes 0 and 1 serve axis roles. Axis 2 is still added as unused although lefttrigger
    // reads it, so its value shows up both as button 6 and as axis 4.
    EXPECT_EQ(pad->AxisCount(), 4 + 2);
    EXPECT_TRUE(pad->ButtonDown(Gamepad_ButtonIndex(4, gp_face1)));
    EXPECT_FALSE(pad->ButtonDown(1));
    EXPECT_TRUE(pad->ButtonDown(12)) << "dpup from the hat";
    EXPECT_FLOAT_EQ(pad->ButtonValue(6), 1.0f) << "lefttrigger from axis 2";
    EXPECT_FLOAT_EQ(pad->ButtonValue(8), 0.0f) << "guide names a button past the device's";
    EXPECT_FLOAT_EQ(pad->AxisValue(2), 0.0f) << "a negative index reads nothing";
    EXPECT_FALSE(pad->ButtonDown(17)) << "device button 10, unused";
    EXPECT_TRUE(pad->ButtonDown(18)) << "device button 11, unused";
    // Axes 0 and 1 are used; 2 and 3 follow the four role axes.
    EXPECT_FLOAT_EQ(pad->AxisValue(4), 1.0f);
    EXPECT_FLOAT_EQ(pad->AxisValue(5), -0.25f);
}

TEST_F(GamepadTest, JoystickUnpluggedGivesItsSlotToTheNextOne)
{
    pads.PlugJoystick(30, "0300000000000000000000000000cccc", 4, 0, 2);
    pads.PlugJoystick(31, "0300000000000000000000000000dddd", 4, 0, 2);
    Gamepad_BuildTable(8);
    // A joystick connects at its first reading, so the poll has to come before its discovery event
    // is expected.
    Gamepad_Poll();
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields["pad_index"], "4");
    EXPECT_EQ(events[1].fields["pad_index"], "5");

    pads.Unplug(30);
    Gamepad_Poll();
    // A second poll shows that the loss is reported once.
    Gamepad_Poll();
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["event_type"], "gamepad lost");
    EXPECT_EQ(events[0].fields["pad_index"], "4");
    EXPECT_STREQ(Gamepad_GetSlot(4)->Description(), "");

    // The new joystick takes the lowest free slot, 4, rather than the one after joystick 31, which
    // keeps slot 5.
    pads.PlugJoystick(32, "0300000000000000000000000000eeee", 4, 0, 2);
    Gamepad_Poll();
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["event_type"], "gamepad discovered");
    EXPECT_EQ(events[0].fields["pad_index"], "4");
    EXPECT_STREQ(Gamepad_GetSlot(4)->Description(), "Joystick 32");
    EXPECT_TRUE(Gamepad_GetSlot(5)->Connected());
}

TEST_F(GamepadTest, RestartTellsOfEveryConnectedPadInSlotOrder)
{
    // The joystick is plugged in before the controller, so an order by arrival would differ from
    // the slot order expected below.
    pads.PlugJoystick(30, "0300000000000000000000000000cccc", 4, 0, 2);
    pads.PlugController(7);
    Gamepad_BuildTable(8);
    Gamepad_Poll();
    // Discards the first discovery events, so the two counted below come from
    // Gamepad_PostDiscoveredForAll alone.
    Events();
    Gamepad_PostDiscoveredForAll();
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields["pad_index"], "0");
    EXPECT_EQ(events[1].fields["pad_index"], "4");
}

}  // namespace Gamepad_test

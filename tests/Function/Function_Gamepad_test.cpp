// The gamepad builtins over a fake pad host: slot queries through gp_
// constants and raw indices, the range-checked setters, and the mapping
// builtins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Archive/GameHeader.h"
#include "Host/FakePads.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "IO/FileAreaFixture.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"

namespace Function_Gamepad_test {

namespace {

// Runs the gamepad builtins against fake pads, in a test file area. Two recorders are in play: the
// inherited console receives the setters' range messages, while debug stands in for the debug
// console and receives mapping and colour text. Both pads and debug are members handed out by
// address, so TearDown has to detach them before the fixture is destroyed.
class GamepadBuiltinTest : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        m_oldDebug = Console_Debug();
        Console_SetDebug(&debug);
        GameHeader_Get().featureMask = ~0ull;
        Host_SetPads(&pads);
        Gamepad_RegisterBuiltins();
        GamepadMapping_Clear();
        // The pad must be plugged in before the table is built. Host pad 1 then answers as slot 0,
        // which is why the tests write to controllers[1] and ask about slot 0.
        pads.PlugController(1);
        Gamepad_BuildTable(8);
        // Drops what the setup itself printed, so a test can compare the whole debug text.
        debug.text.clear();
    }
    void TearDown() override
    {
        // The connection events are not for later tests.
        AsyncEvent_SetDispatcher(nullptr);
        // Pumped only after the dispatcher is cleared, so the queued events drain with nobody to
        // receive them.
        AsyncRequests_Pump();
        Gamepad_Shutdown();
        GamepadMapping_Clear();
        // Detached after Gamepad_Shutdown, which still runs with the fake host in place.
        Host_SetPads(nullptr);
        Console_SetDebug(m_oldDebug);
        fa::FileAreaTest::TearDown();
    }
    CFakePads pads;
    fa::RecordingConsole debug;

private:
    tagIConsole* m_oldDebug = nullptr;
};

} // namespace

TEST_F(GamepadBuiltinTest, SlotZeroAnswersThroughConstantsAndRawIndices)
{
    HostControllerState& s = pads.controllers[1];
    s.buttons = 1;      // d-pad up
    s.leftY = 16384;    // half up
    s.leftY = 32767;
    s.rightX = -16384;
    // The builtins answer from the last poll, so the fields above have to be filled in first. The
    // button was up before this poll, so it also counts as pressed.
    Gamepad_Poll();
    // Counts slots, not connected pads: 12 with a single pad plugged in, and slot 1 reads as not
    // connected.
    EXPECT_EQ(Real("gamepad_get_device_count", {}), 12);
    EXPECT_EQ(Real("gamepad_is_connected", {vt::Real(0)}), 1);
    EXPECT_EQ(Real("gamepad_is_connected", {vt::Real(1)}), 0);
    EXPECT_EQ(Text("gamepad_get_description", {vt::Real(0)}), Gamepad_StandardDescription);
    EXPECT_EQ(Real("gamepad_button_count", {vt::Real(0)}), 16);
    EXPECT_EQ(Real("gamepad_axis_count", {vt::Real(0)}), 4);
    EXPECT_EQ(Real("gamepad_button_check", {vt::Real(0), vt::Real(32785)}), 1) << "gp_axislh reads button 0";
    EXPECT_EQ(Real("gamepad_button_check_pressed", {vt::Real(0), vt::Real(32781)}), 1);
    // Up is positive on the host but negative here: leftY 32767 becomes -32767 / 32768.
    EXPECT_EQ(Real("gamepad_axis_value", {vt::Real(0), vt::Real(32786)}), -32767.0 / 32768.0);
    // Read as a button, an axis gives a positive value: the same leftY is now +32767 / 32768, and
    // rightX at -16384 / 32768 = -0.5 comes back as 0.5 on the next line.
    EXPECT_EQ(Real("gamepad_button_value", {vt::Real(0), vt::Real(4097)}), float(32767.0 / 32768.0));
    EXPECT_EQ(Real("gamepad_button_value", {vt::Real(0), vt::Real(4096 + 0x2000 + 2)}), 0.5);
    // Slots outside the table give the defaults.
    for (double slot : {-1.0, 12.0}) {
        // The slots run from 0 to 11, so -1 and 12 are the nearest indices outside on either side.
        EXPECT_EQ(Real("gamepad_button_check", {vt::Real(slot), vt::Real(0)}), 0);
        EXPECT_EQ(Real("gamepad_get_button_threshold", {vt::Real(slot)}), 0);
        EXPECT_EQ(Real("gamepad_is_connected", {vt::Real(slot)}), 0);
    }
}

TEST_F(GamepadBuiltinTest, SettersRefuseValuesOutsideZeroToOne)
{
    // Comparisons with NaN are false, so a check that only asks whether the value is below 0 or
    // above 1 would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* setter;
        const char* getter;
        const char* message;
    } cases[] = {
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold",
         "Button threshold is outside the accepted range"},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", "Axis dead zone is outside the accepted range"},
    };
    for (const Case& c : cases) {
        const double before = Real(c.getter, {vt::Real(0)});
        for (double bad : {1.5, -0.1, nan}) {
            // Cleared for each value, so that a message left by the previous one cannot satisfy
            // the search.
            console.text.clear();
            Call(c.setter, {vt::Real(0), vt::Real(bad)});
            EXPECT_NE(console.text.find(c.message), std::string::npos) << c.setter << " " << bad;
            // A refused value must leave the old setting in place, not clamp it to the nearest
            // end.
            EXPECT_EQ(Real(c.getter, {vt::Real(0)}), before) << c.setter << " " << bad;
        }
        // 0.25 is exact in binary, so it can be compared for equality even if it is held in single
        // precision.
        Call(c.setter, {vt::Real(0), vt::Real(0.25)});
        EXPECT_EQ(Real(c.getter, {vt::Real(0)}), 0.25) << c.setter;
    }
}

TEST_F(GamepadBuiltinTest, MappingBuiltinsAddAndList)
{
    Call("gamepad_add_hardware_mapping_from_string", {vt::Str("abc,def")});
    EXPECT_EQ(debug.text, "Unable to parse mapping string - abc,def\n");
    EXPECT_EQ(Text("gamepad_get_hardware_mappings", {}), "");
    Call("gamepad_add_hardware_mapping_from_string", {vt::Str("0300aaaa,Pad,platform:Linux,dpup:h0.1,")});
    // Written under save, where the builtin finds it by its bare name. Only the two well-formed
    // lines count towards the result of 2; the # line and the line without commas are passed over.
    fa::WriteAll(save / "pads.txt", "# mine\n0300bbbb,File Pad,a:b1,\nnot a mapping\n0300cccc,Other,\n");
    EXPECT_EQ(Real("gamepad_add_hardware_mapping_from_file", {vt::Str("pads.txt")}), 2);
    EXPECT_EQ(Real("gamepad_add_hardware_mapping_from_file", {vt::Str("missing.txt")}), 0);
    // The list runs from the newest mapping to the oldest. A mapping without a platform gets
    // platform:Windows, and the platform given as Linux is listed in lower case.
    EXPECT_EQ(Text("gamepad_get_hardware_mappings", {}),
              "0300cccc,Other,platform:Windows,\n0300bbbb,File Pad,platform:Windows,a:b1,\n"
              "0300aaaa,Pad,platform:linux,dpup:h0.1,\n");
}

TEST_F(GamepadBuiltinTest, VibrationIsClampedAndSentEachPoll)
{
    Call("gamepad_set_vibration", {vt::Real(0), vt::Real(1.5), vt::Real(-2)});
    Gamepad_Poll();
    // 1.5 is clamped to 1 and gives 65535, -2 is clamped to 0. The pair is read under host index
    // 1, the pad behind slot 0.
    EXPECT_EQ(pads.rumble[1], (std::pair<uint16_t, uint16_t>{65535, 0}));
    debug.text.clear();
    Call("gamepad_set_colour", {vt::Real(0), vt::Real(0x0000FF)});
    // Red sits in the low byte of the script colour 0x0000FF and moves to the high byte of the 24,
    // giving ff0000; the leading 1 is set above them.
    EXPECT_EQ(debug.text, "setting pad color to 0x1ff0000\n");
}

}  // namespace Function_Gamepad_test

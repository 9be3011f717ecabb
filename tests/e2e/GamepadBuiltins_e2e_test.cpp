// The gamepad builtins as a headless game meets them: the slot table is
// there with nothing plugged in, so every query answers for an empty slot or
// a slot outside the table; the setters check their range (NaN and text
// included); the colour setter logs the colour it sends; mappings are added
// from text and from a missing file and listed back. The game's prints and
// the debug log are compared whole.
#include "e2e/BuiltinCalls.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace GamepadBuiltins_e2e_test {

using namespace archive;

namespace {

struct CPadCalls : CBuiltinCalls {
    CPadCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

// The lines of the debug log that the gamepad builtins write.
std::string PadLog(const std::string& log)
{
    std::istringstream lines(log);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.find("pad color") != std::string::npos || line.find("mapping") != std::string::npos ||
            line.find("Gamepad support") != std::string::npos)
            kept += line + "\n";
    return kept;
}

} // namespace

TEST(GamepadBuiltinsRun, PadsAnswerAsBefore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CPadCalls k;
    k.Text("@mark").Print();
    k.Show("gamepad_is_supported", {}).Show("gamepad_get_device_count", {});
    for (double slot : {0, 4, 11, 12, -1}) {
        k.Show("gamepad_is_connected", {slot}).Show("gamepad_get_description", {slot});
        k.Show("gamepad_get_button_threshold", {slot}).Show("gamepad_get_axis_deadzone", {slot});
        k.Show("gamepad_button_count", {slot}).Show("gamepad_axis_count", {slot});
        for (double button : {0, 32769, 4097})
            k.Show("gamepad_button_check", {slot, button})
                .Show("gamepad_button_check_pressed", {slot, button})
                .Show("gamepad_button_check_released", {slot, button})
                .Show("gamepad_button_value", {slot, button});
        for (double axis : {0, 32785, 32768 + 0x1000})
            k.Show("gamepad_axis_value", {slot, axis});
    }
    // Thresholds and dead zones inside 0..1 are kept, others refused.
    for (double value : {0.25, 1.5, -0.1, nan, 1.0, 0.0}) {
        k.Show("gamepad_set_button_threshold", {0, value}).Show("gamepad_get_button_threshold", {0});
        k.Show("gamepad_set_axis_deadzone", {4, value}).Show("gamepad_get_axis_deadzone", {4});
    }
    k.Show("gamepad_set_button_threshold", {99, 2}).Show("gamepad_set_axis_deadzone", {-1, 2});
    k.Text("x").Num(99).Call("gamepad_set_axis_deadzone", 2).Print();
    // Vibration and colour: a missing slot reads nothing more.
    k.Show("gamepad_set_vibration", {0, 0.5, 0.25}).Show("gamepad_set_vibration", {99, 1, 1});
    k.Num(1).Text("x").Num(99).Call("gamepad_set_vibration", 3).Print();
    k.Show("gamepad_set_colour", {0, 0x4080FF}).Show("gamepad_set_color", {5, -1});
    k.Show("gamepad_set_colour", {99, 0x123456});
    // Mappings: one that parses, one that does not, a missing file.
    k.Text("0300bbbb,Table Pad,platform:Linux,a:b0,b:b1,").Call("gamepad_add_hardware_mapping_from_string", 1).Print();
    k.Text("not a mapping").Call("gamepad_add_hardware_mapping_from_string", 1).Print();
    k.Num(5).Call("gamepad_add_hardware_mapping_from_string", 1).Print();
    k.Text("no_such_mappings.txt").Call("gamepad_add_hardware_mapping_from_file", 1).Print();
    // The script's mapping leads the list; the defaults after it are left out.
    k.Num(44).Num(1).Call("gamepad_get_hardware_mappings", 0).Call("string_copy", 3).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    k.Text("@mark").Print();
    const CGameRun::Result r = k.Run(h);
    EXPECT_EQ(BetweenMarks(r.output, "@mark"), "0\n12\n0\n\n0.50\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n0.50\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n0.50\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0.25\n0\n0.25\n"
              "ERROR!!! :: Button threshold is outside the accepted range\n0\n0.25\n"
              "ERROR!!! :: Axis dead zone is outside the accepted range\n0\n0.25\n"
              "ERROR!!! :: Button threshold is outside the accepted range\n0\n0.25\n"
              "ERROR!!! :: Axis dead zone is outside the accepted range\n0\n0.25\n"
              "ERROR!!! :: Button threshold is outside the accepted range\n0\n0.25\n"
              "ERROR!!! :: Axis dead zone is outside the accepted range\n0\n0.25\n0\n1\n0\n1\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0300bbbb,Table Pad,platform:linux,a:b0,b:b1,\n");
    EXPECT_EQ(PadLog(r.debugOutput), "!!!!! Game controller support not found. Gamepad support disabled\nsetting pad color to 0x1ff8040\n"
              "setting pad color to 0x1ffffff\nUnable to parse mapping string - not a mapping\n"
              "Unable to parse mapping string - 5\n");
}

// Text where a setter reads a number ends the run, once the slot is found.
TEST(GamepadBuiltinsRun, TextForANumberEndsTheRunAsBefore)
{
    CPadCalls threshold;
    threshold.Text("@mark").Print();
    threshold.Text("0.75").Num(0).Call("gamepad_set_button_threshold", 2).Print();
    EXPECT_EQ(PrintedBetweenMarks(threshold), "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gamepad_set_button_threshold argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
    CPadCalls vibration;
    vibration.Text("@mark").Print();
    vibration.Num(1).Text("x").Num(0).Call("gamepad_set_vibration", 3).Print();
    EXPECT_EQ(PrintedBetweenMarks(vibration), "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gamepad_set_vibration argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace GamepadBuiltins_e2e_test

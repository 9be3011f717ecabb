// A headless game asks about gamepads: the table is there but nothing is
// plugged in, the setters check their range, and mappings added by the
// script are listed back.
#include <gtest/gtest.h>

#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"

namespace Gamepad_e2e_test {

TEST(GamepadE2E, HeadlessRunHasSlotsButNoPads)
{
    CBuiltinCalls k;
    k.Call("gamepad_get_device_count", 0).Print();
    k.Num(0).Call("gamepad_is_connected", 1).Print();
    k.Num(4).Call("gamepad_is_connected", 1).Print();
    k.Nums({0, 32769}).Call("gamepad_button_check", 2).Print();
    k.Nums({0, 1.5}).Call("gamepad_set_button_threshold", 2).Drop();
    k.Num(0).Call("gamepad_get_button_threshold", 1).Print();
    k.Text("0300aaaa,Script Pad,platform:Linux,dpdown:h0.4,guide:,").Call("gamepad_add_hardware_mapping_from_string", 1).Drop();
    k.Text("only,one comma").Call("gamepad_add_hardware_mapping_from_string", 1).Drop();
    k.Call("gamepad_get_hardware_mappings", 0).Print();
    const CGameRun::Result r = k.Run({});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("12\n0\n0\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Button threshold is outside the accepted range"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0.50\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0300aaaa,Script Pad,platform:linux,dpdown:h0.4,\n"), std::string::npos) << r.output;
}

}  // namespace Gamepad_e2e_test

// The legacy joystick builtins from an older-format game's script: a
// headless run reads no pads, so each answers its no-joystick value.
#include <gtest/gtest.h>

#include <string>

#include "e2e/BuiltinCalls.h"

namespace Joystick_e2e_test {

namespace {

TEST(JoystickE2E, HeadlessRunAnswersTheNoJoystickValues)
{
    CBuiltinCalls k;
    k.Num(1).Call("joystick_exists", 1).Print();
    k.Num(3).Call("joystick_direction", 1).Print();
    k.Num(2).Call("joystick_pov", 1).Print();
    k.Nums({1, 1}).Call("joystick_check_button", 2).Print();
    k.Num(1).Call("joystick_xpos", 1).Print();
    k.Num(1).Call("joystick_name", 1).Print();
    k.Num(1).Call("joystick_buttons", 1).Print();
    const CGameRun::Result r = k.Run({});
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("Run_Start\n0\n101\n-1\n0\n0\n\n0\n"), std::string::npos) << r.output;
}

} // namespace

}  // namespace Joystick_e2e_test

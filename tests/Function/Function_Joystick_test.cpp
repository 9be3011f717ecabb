// The legacy joystick builtins over a fake pad host: a plain joystick with
// a hat and a game controller, read at the moment of each call.
#include <gtest/gtest.h>

#include "Archive/GameHeader.h"
#include "Function/BuiltinFixture.h"
#include "Host/FakePads.h"
#include "IO/Input_Events.h"

namespace Function_Joystick_test {

namespace {

class LegacyJoystick : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Archive_SetNewerFormat(false);
        Interaction_RegisterBuiltins();
        Host_SetPads(&m_pads);
    }
    void TearDown() override
    {
        Host_SetPads(nullptr);
        CBuiltinTest::TearDown();
    }
    double J(const char* name, double id) { return Num(name, {vt::Real(id)}); }
    CFakePads m_pads;
};

TEST_F(LegacyJoystick, NoPadAnswersTheFailureValues)
{
    EXPECT_EQ(J("joystick_exists", 1), 0);
    EXPECT_EQ(J("joystick_direction", 1), 101);
    EXPECT_EQ(J("joystick_pov", 1), -1);
    EXPECT_EQ(J("joystick_xpos", 1), 0);
    EXPECT_EQ(J("joystick_axes", 1), 0);
    EXPECT_EQ(J("joystick_has_pov", 1), 0);
    EXPECT_EQ(Text("joystick_name", {vt::Real(1)}), "");
}

TEST_F(LegacyJoystick, PlainJoystickReadsAxesButtonsAndHat)
{
    m_pads.PlugJoystick(7, "0300000000000000000000000000aaaa", 12, 1, 4);
    CFakePads::Joystick& j = m_pads.joysticks[7];
    // Any number but 2 names the first joystick; there is no second.
    EXPECT_EQ(J("joystick_exists", 3), 1);
    EXPECT_EQ(J("joystick_exists", 1), 1);
    EXPECT_EQ(J("joystick_exists", 2), 0);
    EXPECT_EQ(Text("joystick_name", {vt::Real(1)}), "Joystick 7");
    EXPECT_EQ(J("joystick_axes", 1), 4);
    EXPECT_EQ(J("joystick_buttons", 1), 12);
    EXPECT_EQ(J("joystick_has_pov", 1), 1);
    // Centred.
    EXPECT_EQ(J("joystick_direction", 1), 101);
    EXPECT_NEAR(J("joystick_xpos", 1), 0, 1e-4);
    EXPECT_EQ(J("joystick_pov", 1), -1);
    j.state.hats[0] = 2; // right
    EXPECT_EQ(J("joystick_pov", 1), 90);
    j.state.hats[0] = 9; // up and left
    EXPECT_EQ(J("joystick_pov", 1), 315);
    // Buttons 1-32 only.
    j.state.buttons[0] = 1;
    j.state.buttons[11] = 1;
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(1)}), 1);
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(12)}), 1);
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(2)}), 0);
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(0)}), 0);
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(33)}), 0);
    // Stick up and left, then down and right; axis ends read -1 and about 1.
    j.state.axes[0] = -1000;
    j.state.axes[1] = -1000;
    EXPECT_EQ(J("joystick_direction", 1), 103);
    EXPECT_EQ(J("joystick_xpos", 1), -1);
    j.state.axes[0] = 1000;
    j.state.axes[1] = 1000;
    EXPECT_EQ(J("joystick_direction", 1), 99);
    EXPECT_NEAR(J("joystick_ypos", 1), 1, 1e-4);
    // Axes the joystick lacks stay centred.
    EXPECT_NEAR(J("joystick_upos", 1), 0, 1e-4);
}

TEST_F(LegacyJoystick, ControllerComesFirstAndReadsUpAsTheTopRow)
{
    m_pads.PlugJoystick(7, "0300000000000000000000000000aaaa", 4, 0, 2);
    m_pads.PlugController(1);
    HostControllerState& c = m_pads.controllers[1];
    c.leftY = 32767; // up
    c.buttons = (1u << 12) | 8; // A and the pad's right
    EXPECT_EQ(J("joystick_direction", 1), 104);
    EXPECT_EQ(Num("joystick_check_button", {vt::Real(1), vt::Real(1)}), 1);
    EXPECT_EQ(J("joystick_pov", 1), 90);
    EXPECT_EQ(J("joystick_exists", 2), 1);
    EXPECT_EQ(Text("joystick_name", {vt::Real(2)}), "Joystick 7");
    EXPECT_EQ(J("joystick_has_pov", 2), 0);
    EXPECT_EQ(Joystick_Detect(), 3u);
}

TEST_F(LegacyJoystick, NewerFormatHasNoJoystickBuiltins)
{
    Code_Function_Free();
    Archive_SetNewerFormat(true);
    Interaction_RegisterBuiltins();
    int32_t id = -1;
    EXPECT_FALSE(Builtin_FindByName("joystick_exists", &id));
    EXPECT_TRUE(Builtin_FindByName("keyboard_clear", &id));
    Archive_SetNewerFormat(false);
}

} // namespace

}  // namespace Function_Joystick_test

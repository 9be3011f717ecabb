// The mapping text form: what a line adds, how values fill roles, the
// listing, and multi-line texts with comments and bad lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "IO/FileAreaFixture.h"
#include "IO/Gamepad_Mapping.h"

namespace Gamepad_Mapping_test {

namespace {

// Positions in GamepadMapping::roles, which also set the order in which the listing prints roles.
constexpr int kA = 0, kGuide = 8, kDpDown = 13, kLeftX = 16;

// The mapping list is shared by the whole process, so it is cleared both before and after each
// test. The debug console is recorded because parse errors are reported there.
class GamepadMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = Console_Debug();
        Console_SetDebug(&console);
        GamepadMapping_Clear();
    }
    void TearDown() override
    {
        Console_SetDebug(m_old);
        GamepadMapping_Clear();
    }
    fa::RecordingConsole console;

private:
    tagIConsole* m_old = nullptr;
};

} // namespace

TEST_F(GamepadMappingTest, TextNeedsAGuidAndAName)
{
    EXPECT_EQ(GamepadMapping_Parse("0300aaaa"), nullptr);
    // The name must be closed by a comma: "Only Name" at the end of the text is refused, while
    // "Bare," is accepted.
    EXPECT_EQ(GamepadMapping_Parse("0300aaaa,Only Name"), nullptr);
    EXPECT_EQ(GamepadMapping_List(), "");
    const GamepadMapping* m = GamepadMapping_Parse("0300aaaa,Bare,");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->platform, -1);
    EXPECT_EQ(GamepadMapping_FindByGuid("0300aaaa"), nullptr) << "no platform never matches";
    // A record without a platform is listed as Windows, although its stored platform is -1.
    EXPECT_EQ(GamepadMapping_List(), "0300aaaa,Bare,platform:Windows,\n");
}

TEST_F(GamepadMappingTest, FieldsFillRoles)
{
    // One line covers the odd cases: an empty value leaves guide unmapped, the upper-case A and
    // LINUX are recognised, and the unknown name turbo is passed over without ending the parse.
    const GamepadMapping* m =
        GamepadMapping_Parse("0300aaaa,Pad,dpdown:h0.4,guide:,A:b7,turbo:b9,leftx:a2,platform:LINUX,");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->roles[kDpDown].kind, GamepadRole_Hat);
    // "h0.4" splits into hat 0 and direction mask 4.
    EXPECT_EQ(m->roles[kDpDown].index, 0);
    EXPECT_EQ(m->roles[kDpDown].hatMask, 4);
    EXPECT_EQ(m->roles[kGuide].kind, GamepadRole_Unmapped);
    EXPECT_EQ(m->roles[kA].kind, GamepadRole_Button);
    EXPECT_EQ(m->roles[kA].index, 7);
    EXPECT_EQ(m->roles[kLeftX].kind, GamepadRole_Axis);
    EXPECT_EQ(m->platform, 6);
    // GUIDs are matched without regard to case.
    EXPECT_EQ(GamepadMapping_FindByGuid("0300AAAA"), m);
    // The platform comes first and the roles follow in role order, not in the order written, so a
    // precedes dpdown. Guide and turbo leave no trace.
    EXPECT_EQ(GamepadMapping_List(), "0300aaaa,Pad,platform:linux,a:b7,dpdown:h0.4,leftx:a2,\n");
    // A field without a colon ends the walk.
    m = GamepadMapping_Parse("0300bbbb,Stop,a:b1,oops,b:b2,platform:Mac OS X");
    // "oops" stops the parse, so neither b:b2 nor the platform after it is read.
    EXPECT_EQ(m->roles[1].kind, GamepadRole_Unmapped);
    EXPECT_EQ(m->platform, -1);
    // Newest first, and the newer record hides the older one.
    GamepadMapping_Parse("0300aaaa,Newer,platform:linux,");
    EXPECT_EQ(GamepadMapping_FindByGuid("0300aaaa")->name, "Newer");
    EXPECT_EQ(GamepadMapping_List().substr(0, 15), "0300aaaa,Newer,");
}

TEST_F(GamepadMappingTest, MalformedValuesLeaveTheRoleAlone)
{
    GamepadMapping m;
    // Starts from hat 1, mask 8, so that a bad value applied halfway would show: "h0.4z" would
    // otherwise leave index 0 or mask 4.
    ASSERT_TRUE(GamepadMapping_SetRole(&m, kDpDown, "h1.8"));
    for (const char* bad : {"h", "h0", "h0.", "hx.1", "h0x4", "h0.4z", "q3", "bx", "a"}) {
        console.text.clear();
        EXPECT_FALSE(GamepadMapping_SetRole(&m, kDpDown, bad)) << bad;
        EXPECT_EQ(console.text, std::string("Unable to parse gamepad mapping value - ") + bad);
        EXPECT_EQ(m.roles[kDpDown].kind, GamepadRole_Hat) << bad;
        EXPECT_EQ(m.roles[kDpDown].index, 1) << bad;
        EXPECT_EQ(m.roles[kDpDown].hatMask, 8) << bad;
    }
}

TEST_F(GamepadMappingTest, TextOfManyLinesSkipsCommentsAndReportsBadLines)
{
    // Mixes both kinds of line ending with a comment, an empty line and a bad line. Only the bad
    // line is reported, and the two good ones make the returned count 2.
    const char text[] = "# a comment,with,commas\r\n0300aaaa,One,a:b0,\r\n\r\nbroken line\n0300bbbb,Two,\n";
    EXPECT_EQ(GamepadMapping_ParseText(text, sizeof text - 1), 2);
    EXPECT_EQ(console.text, "Unable to parse mapping string - broken line\n");
    EXPECT_EQ(GamepadMapping_List(), "0300bbbb,Two,platform:Windows,\n0300aaaa,One,platform:Windows,a:b0,\n");
    // Null text gives 0 whatever length is passed.
    EXPECT_EQ(GamepadMapping_ParseText(nullptr, 10), 0);
}

TEST_F(GamepadMappingTest, BuiltInRowsAreForAnotherPlatform)
{
    GamepadMapping_LoadDefaults();
    const std::string listing = GamepadMapping_List();
    EXPECT_NE(listing.find("ffff0000000000000000504944564944,GameStop Gamepad,platform:Windows,a:b0,"),
              std::string::npos);
    // Both searches start at the GameStop row. They meet only if the first guide printed from
    // there on is b12, so no empty "guide:" is listed before it.
    EXPECT_EQ(listing.find("guide:", listing.find("GameStop")), listing.find("guide:b12"))
        << "an empty guide stays unmapped";
    EXPECT_EQ(GamepadMapping_FindByGuid("8f0e1200000000000000504944564944"), nullptr);
}

}  // namespace Gamepad_Mapping_test

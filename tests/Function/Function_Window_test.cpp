/*
 * Checks the builtins for the window caption, the window handles and the clipboard, and the
 * mapping from program priority levels to nice values. The clipboard test skips itself when a
 * display is reachable, as its results hold only without one.
 */
#include "BuiltinFixture.h"
#include "Graphics/Window.h"
#include "Host/Host_ProgramPriority.h"
#include "Host/Host_Video.h"

namespace Function_Window_test {

namespace {
using WindowBuiltins = CBuiltinTest;
}

TEST_F(WindowBuiltins, TitleGoesToTheWindowCaption)
{
    // The caption outlasts this test, so the old one is put back at the end.
    const std::string previous = Window_GetCaption();
    Call("set_application_title", {S("Harbour \xC3\xA9")});
    EXPECT_EQ(Window_GetCaption(), "Harbour \xC3\xA9");
    Window_SetCaption(previous);
}

TEST_F(WindowBuiltins, HandlesArePointersToTheMainWindow)
{
    for (const char* name : {"window_handle", "window_device"}) {
        RValue& r = Call(name, {});
        EXPECT_EQ(r.kind, uint32_t(VALUE_PTR)) << name;
        EXPECT_EQ(r.ptr, static_cast<void*>(Window_GetHandle())) << name;
    }
}

// Tests run without a display: the clipboard cannot be reached, and every
// call leaves it alone with its failure result.
TEST_F(WindowBuiltins, ClipboardWithoutAWindowFailsQuietly)
{
    if (Host_HasDisplay()) GTEST_SKIP() << "a display is reachable: the clipboard may be too";
    EXPECT_EQ(Num("clipboard_has_text", {}), 0);
    EXPECT_EQ(Text("clipboard_get_text", {}), "");
    RValue& set = Call("clipboard_set_text", {S("copied")});
    // With a proper string the failure shows as a result that is not a real, while a string
    // without a record gives the number 0.
    EXPECT_NE(set.kind, uint32_t(VALUE_REAL));
    RValue noText = vt::Make(VALUE_STRING); // a string without a record
    noText.pStr = nullptr;
    EXPECT_EQ(Num("clipboard_set_text", {noText}), 0);
}

TEST(ProgramPriority, LevelsMapToNiceValues)
{
    // A lower nice value means a higher priority, so the signs are opposite. Levels outside -3 to
    // 3, here 5 and -4, give 0.
    const struct {
        int level, nice;
    } table[] = {{-3, 19}, {-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -10}, {3, -20}, {5, 0}, {-4, 0}};
    for (const auto& row : table) EXPECT_EQ(Host_ProgramPriority_Nice(row.level), row.nice) << row.level;
}

}  // namespace Function_Window_test

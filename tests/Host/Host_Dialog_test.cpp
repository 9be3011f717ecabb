/*
 * Checks that a message box in headless mode writes its caption and text to stderr and returns a
 * fixed answer for its set of buttons, so that a run with nobody at the screen goes on.
 */
#include <gtest/gtest.h>

#include "Host/Host_Dialog.h"

namespace Host_Dialog_test {

TEST(HostDialog, HeadlessBoxLogsAndAnswersTheDefault)
{
    // Has to come before the first box, which could otherwise wait for a click.
    Host_SetDialogsHeadless(true);
    struct Case {
        HostBoxButtons buttons;
        HostBoxResult answer;
    };
    const Case cases[] = {
        {HostBoxButtons::Ok, HostBoxResult::Ok},
        {HostBoxButtons::OkCancel, HostBoxResult::Ok},
        {HostBoxButtons::YesNo, HostBoxResult::Yes},
        {HostBoxButtons::AbortRetryIgnore, HostBoxResult::Ignore},
        // A code error goes on when it may be ignored and ends the game otherwise.
        {HostBoxButtons::CodeError, HostBoxResult::Ignore},
        {HostBoxButtons::CodeErrorNoIgnore, HostBoxResult::Abort},
    };
    for (const Case& c : cases) {
        // Captured anew for each case: the text is the same every time, so one shared capture
        // would let the first box's line pass for all.
        testing::internal::CaptureStderr();
        HostBoxResult r = Host_ShowMessageBox("Caption", "Some text", c.buttons);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, c.answer);
        EXPECT_NE(err.find("Caption: Some text\n"), std::string::npos) << err;
    }
}

}  // namespace Host_Dialog_test

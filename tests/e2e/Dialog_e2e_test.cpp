// Dialogs in a headless run: nothing is shown, each form logs its text and
// answers its default at once, and an asynchronous one still arrives as a
// dialog event.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace Dialog_e2e_test {

namespace {

constexpr uint32_t kCreate = 0, kOther = 7, kDialog = 63;

TEST(DialogE2E, HeadlessDialogsAnswerTheirDefaultsAndTheAsyncEventArrives)
{
    CEventGame g;
    CBuiltinCalls& create = g.On(kCreate, 0);
    create.Text("Ann").Text("Na#me?").Call("get_string", 2).Print();
    create.Text("Sure?").Call("show_question", 1).Print();
    create.Text("").Text("Text|*.txt").Call("get_open_filename", 2).Print();
    create.Text("out").Text("Text|*.txt").Call("get_save_filename", 2).Print();
    create.Text("Hel#lo").Call("show_message_async", 1).Drop();
    CBuiltinCalls& answered = g.On(kOther, kDialog);
    answered.Num(kDialog).Print();
    answered.Call("game_end", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    // Each answer follows the line that logs its dialog; the file dialogs
    // answer "" (cancelled). An older game's "#" breaks the message's line
    // but stays in a prompt.
    EXPECT_NE(r.output.find("Input: Na#me? [Ann]\nAnn\nQuestion: Sure?\n1\n"
                            "Open file: no dialog can be shown; cancelled\n\n"
                            "Save file: no dialog can be shown; cancelled\n\n"
                            "Dialog: Hel\rlo\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Entering main loop.\n**********************************.\n63\n"), std::string::npos)
        << r.output;
}

} // namespace

}  // namespace Dialog_e2e_test

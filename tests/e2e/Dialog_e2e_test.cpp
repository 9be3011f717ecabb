// Dialogs in a headless run: nothing is shown, each form logs its text and
// answers its default at once, and an asynchronous one still arrives as a
// dialog event.
#include <gtest/gtest.h>

#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"
#include "e2e/VirtualDisplay.h"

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

bool HaveDialogTools()
{
    return VirtualDisplay_Available() && std::system("command -v zenity >/dev/null && command -v xdotool >/dev/null") == 0;
}

// A player answers each login question in turn: at the user name, "x" typed
// after the default; at the password, the default taken as it is.
const char* const kPlayer =
    "for step in name password; do "
    "  w=$(xdotool search --sync --onlyvisible --name '^Login$' | head -n 1); "
    "  xdotool windowfocus --sync \"$w\"; sleep 0.5; "
    "  if [ $step = name ]; then xdotool key End; xdotool type --delay 50 x; fi; "
    "  xdotool key Return; "
    "  while xdotool getwindowname \"$w\" >/dev/null 2>&1; do sleep 0.1; done; "
    "done";

// The login dialog offers its defaults: a player edits the user name and
// keeps the password, and the answer arrives as the dialog event.
TEST(DialogE2E, TheLoginDialogShowsItsDefaults)
{
    if (!HaveDialogTools()) GTEST_SKIP() << "no Xvfb, zenity or xdotool";
    CEventGame g;
    g.On(kCreate, 0).Text("secret").Text("ann").Call("get_login_async", 2).Drop();
    CBuiltinCalls& answered = g.On(kOther, kDialog);
    for (const char* key : {"username", "password", "status"}) {
        answered.Text(key);
        answered.Text("async_load").Num(100000).Call("variable_instance_get", 2);
        answered.Call("ds_map_find_value", 2).Print();
    }
    answered.Call("game_end", 0).Drop();
    CGameRun run;
    ASSERT_TRUE(g.Game({}).WriteFile((run.Dir() / "game.win").string()));
    const std::string cmd = "cd '" + run.Dir().string() + "' && XDG_DATA_HOME='" + (run.Dir() / "xdg").string() +
                            "' timeout -k 5 " + std::to_string(BrantleSeconds(60)) + " " +
                            OnVirtualDisplay("640x480x24", std::string("(") + kPlayer + ") & " +
                                                               BrantleWindowedPrefix() + "'" + BrantleExe() +
                                                               "' -noaudio -game game.win -output out.txt"
                                                               " >stdout.txt 2>stderr.txt; s=$?; wait; exit $s");
    const int status = std::system(cmd.c_str());
    const std::string output = run.Read("out.txt");
    ASSERT_EQ(status == -1 ? -1 : (status >> 8) & 0xFF, 0) << output << run.Read("stderr.txt");
    // The user name as edited, the default password, and the status: the
    // user name's length plus one.
    EXPECT_NE(output.find("annx\nsecret\n5\n"), std::string::npos) << output;
}

} // namespace

}  // namespace Dialog_e2e_test

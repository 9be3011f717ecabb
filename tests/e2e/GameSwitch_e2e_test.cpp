// One game starting another: the first game, launched with a "brplayer:"
// word, starts a second one with zug_player_run; the second runs in the save
// folder it was given (made for it) and reads its own texts, though its
// image may lie where the first one's lay; when it ends, the first runs
// again and knows it was restarted.
#include "e2e/BuiltinCalls.h"
#include "e2e/WindowedRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace GameSwitch_e2e_test {

using namespace archive;
namespace fs = std::filesystem;

namespace {

// Records in "<tag>.ini" of its save area, under the key 0 or 1 that
// zug_player_restarted gives, its launch arguments; the first game starts
// "second.win" unless restarted.
CArchiveWriter SwitchGame(const std::string& tag, bool startsSecond)
{
    CBuiltinCalls c;
    c.Text(tag + ".ini").Call("ini_open", 1).Drop();
    c.Call("zug_player_launch_args", 0);
    c.Call("zug_player_restarted", 0).Call("string", 1);
    c.Text("run").Call("ini_write_string", 3).Drop();
    c.Call("ini_close", 0).Drop();
    if (startsSecond) {
        c.Call("zug_player_restarted", 0);
        c.a.Conv(vmasm::V, vmasm::B).BrTrue("done");
        c.Nums({0, 0}).Text("slot").Text("second.win").Call("zug_player_run", 4).Drop();
        c.a.Label("done");
    }
    c.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.projectName = "Switcher";
    h.windowWidth = h.windowHeight = 32;
    return c.Game(h);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(GameSwitchRun, ASecondGameRunsInItsFolderAndTheFirstComesBackRestarted)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    ASSERT_TRUE(SwitchGame("second", false).WriteFile((run.Dir() / "second.win").string()));
    const CGameRun::Result r = run.RunWindowed(SwitchGame("first", true), 60, "brplayer://level3");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stdoutText << r.stderrText;
    const fs::path area = r.saveArea / "Switcher";
    // The first game ran twice, with its launch word both times, restarted
    // the second time (a new key goes first in its section).
    EXPECT_EQ(ReadText(area / "first.ini"), "[run]\r\n1=\"level3\"\r\n0=\"level3\"\r\n") << r.stdoutText;
    // The second game, in the folder it was given, was not the process's first.
    EXPECT_EQ(ReadText(area / "slot" / "second.ini"), "[run]\r\n1=\"level3\"\r\n") << r.stdoutText;
    EXPECT_NE(r.output.find("Launching game from zug_player_run..\n"), std::string::npos) << r.output;
}

}  // namespace GameSwitch_e2e_test

// A game in a window whose X server goes away ends, saying why. (Tearing the
// window down on the dead connection could wait forever for an answer: the
// window is left to the system once the display is gone.)
#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"
#include "e2e/VirtualDisplay.h"

#include <cstdlib>
#include <string>

namespace DisplayLost_e2e_test {

using namespace archive;

TEST(DisplayLostGameRun, TheGameEndsWhenItsDisplayGoesAway)
{
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    CBuiltinCalls up;
    up.Text("up").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const std::filesystem::path& dir = run.Dir();
    ASSERT_TRUE(up.Game(h).WriteFile((dir / "game.win").string()));

    // The test starts the virtual server itself, as OnVirtualDisplay does,
    // to end it while the game runs: by name among this shell's own
    // children, as a process id kept in a variable may already name another
    // process on a busy machine once its owner has ended and been reaped.
    // The game runs under a time limit of its own; an exit status of 124
    // would mean it was still running.
    const std::string wait = std::to_string(BrantleSeconds(60) * 10);
    const std::string script =
        "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>display.txt 2>xvfb.txt & "
        "i=0; while [ ! -s display.txt ] && [ $i -lt " + wait + " ]; do sleep 0.1; i=$((i+1)); done; "
        "DISPLAY=:$(cat display.txt) timeout -k 5 " + std::to_string(BrantleSeconds(120)) + " " + BrantleWindowedPrefix() +
        "'" + BrantleExe() + "' -noaudio -game game.win -output out.txt >stdout.txt 2>stderr.txt & p=$!; "
        "i=0; while [ ! -s out.txt ] && [ $i -lt " + wait + " ]; do sleep 0.1; i=$((i+1)); done; "
        "pkill -TERM -x -P $$ Xvfb; "
        "wait $p; echo exit $? > result.txt";
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout -k 5 " +
                            std::to_string(BrantleSeconds(240)) + " sh -c " + VirtualDisplay_Quote(script) + " >/dev/null 2>&1";
    std::system(cmd.c_str());
    EXPECT_NE(run.Read("out.txt").find("up\n"), std::string::npos) << "the game did not start in its window";
    EXPECT_EQ(run.Read("result.txt"), "exit 1\n") << "(exit 124: the game was still running at its limit)\n"
                                                  << run.Read("stderr.txt") << run.Read("xvfb.txt");
    EXPECT_NE(run.Read("stderr.txt").find("The connection to the display was lost; the game ends."),
              std::string::npos)
        << run.Read("stderr.txt");
}

} // namespace DisplayLost_e2e_test

// A windowed game whose display goes away while its error box is open: the
// game ends saying so once, and only the game says it (the box, shown by a
// helper process of its own, leaves quietly).
#include <gtest/gtest.h>

#include <string>

#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"
#include "e2e/VirtualDisplay.h"

namespace ErrorBoxWindowed_e2e_test {

using namespace archive;

TEST(ErrorBoxWindowed, TheDisplayLostUnderAnOpenBoxIsSaidOnceByTheGame)
{
    if (!VirtualDisplay_Available() || std::system("command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "no Xvfb or xwininfo";
    CBuiltinCalls c;
    c.Num(9).Call("path_duplicate", 1).Drop();  // a runtime error (no path 9): the box opens
    c.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const std::filesystem::path& dir = run.Dir();
    ASSERT_TRUE(c.Game(h).WriteFile((dir / "game.win").string()));

    // As in the display-lost test, the script runs its own virtual server
    // and ends it by name among its own children, here once the box is on
    // screen. The game runs under a time limit of its own; 124 would mean it
    // was still running.
    const std::string wait = std::to_string(BrantleSeconds(60) * 10);
    const std::string script =
        "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>display.txt 2>xvfb.txt & "
        "i=0; while [ ! -s display.txt ] && [ $i -lt " + wait + " ]; do sleep 0.1; i=$((i+1)); done; "
        "export DISPLAY=:$(cat display.txt); timeout -k 5 " + std::to_string(BrantleSeconds(120)) + " " +
        BrantleWindowedPrefix() + "'" + BrantleExe() +
        "' -noaudio -game game.win -output out.txt >stdout.txt 2>stderr.txt & p=$!; "
        "i=0; until xwininfo -root -tree 2>/dev/null | grep -q '\"Code Error\"'; do "
        "  [ $i -lt " + wait + " ] || break; sleep 0.1; i=$((i+1)); done; "
        "[ $i -lt " + wait + " ] && echo open > box.txt; "
        "pkill -TERM -x -P $$ Xvfb; "
        "wait $p; echo exit $? > result.txt";
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout -k 5 " +
                            std::to_string(BrantleSeconds(240)) + " sh -c " + VirtualDisplay_Quote(script) +
                            " >/dev/null 2>&1";
    std::system(cmd.c_str());
    const std::string err = run.Read("stderr.txt");
    ASSERT_EQ(run.Read("box.txt"), "open\n") << "the box never showed\n" << run.Read("out.txt") << err;
    EXPECT_EQ(run.Read("result.txt"), "exit 1\n") << "(exit 124: the game was still running at its limit)\n" << err;
    const std::string said = "The connection to the display was lost; the game ends.";
    const size_t first = err.find(said);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(said, first + 1), std::string::npos) << "said more than once:\n" << err;
}

}  // namespace ErrorBoxWindowed_e2e_test

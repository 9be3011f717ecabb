// A game in a window whose X server goes away ends, saying why. (Tearing the
// window down on the dead connection could wait forever for an answer: the
// window is left to the system once the display is gone.)
#include "e2e/BuiltinCalls.h"
#include "e2e/WindowedRun.h"

#include <cstdlib>
#include <string>

namespace DisplayLost_e2e_test {

using namespace archive;

TEST(DisplayLostGameRun, TheGameEndsWhenItsDisplayGoesAway)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no xvfb-run";
    CBuiltinCalls up;
    up.Text("up").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const std::filesystem::path& dir = run.Dir();
    ASSERT_TRUE(up.Game(h).WriteFile((dir / "game.win").string()));

    // Inside the virtual server: start the game, wait until it runs, end the
    // server under it, then give the game ten seconds to end.
    const std::string script =
        "'" + BrantleExe() + "' -noaudio -game game.win -output out.txt >stdout.txt 2>stderr.txt & p=$!; "
        "i=0; while [ ! -s out.txt ] && [ $i -lt " + std::to_string(BrantleSeconds(30) * 10) + " ]; do sleep 0.1; i=$((i+1)); done; "
        "pkill -f \"Xvfb $DISPLAY( |$)\"; "
        "i=0; while kill -0 $p 2>/dev/null && [ $i -lt " + std::to_string(BrantleSeconds(10) * 10) + " ]; do sleep 0.1; i=$((i+1)); done; "
        "if kill -0 $p 2>/dev/null; then echo still running > result.txt; kill -9 $p; "
        "else wait $p; echo exit $? > result.txt; fi";
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout -k 5 " +
                            std::to_string(BrantleSeconds(60)) +
                            " xvfb-run -a -s '-screen 0 640x480x24' " + BrantleWindowedPrefix() + "sh -c '" +
                            [&] {
                                std::string quoted;
                                for (char ch : script) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
                                return quoted;
                            }() +
                            "' >/dev/null 2>&1";
    std::system(cmd.c_str());
    EXPECT_NE(run.Read("out.txt").find("up\n"), std::string::npos) << "the game did not start in its window";
    EXPECT_EQ(run.Read("result.txt"), "exit 1\n") << run.Read("stderr.txt");
    EXPECT_NE(run.Read("stderr.txt").find("The connection to the display was lost; the game ends."),
              std::string::npos)
        << run.Read("stderr.txt");
}

} // namespace DisplayLost_e2e_test

// Whole games run headless by the runner executable.
#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace GameRun_e2e_test {

using namespace archive;

namespace {

// A game of rooms in order 0, 1; room 0 has the creation code when asked.
CArchiveWriter RoomGame(uint32_t major, bool creationCode)
{
    HeaderDesc h;
    h.majorVersion = major;
    h.roomOrder = {0, 1};
    CArchiveWriter w = MinimalArchive(h);
    // A bytecode entry that does nothing serves as the room's creation code.
    WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = {}}}, true);
    RoomDesc first{.name = "first", .creationCode = creationCode ? 0 : -1, .format = int16_t(major >= 2 ? 2 : 1)};
    first.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 10, .object = 0, .id = 100001}};
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "thing"}});
    WriteRooms(w, {first, RoomDesc{.name = "second"}});
    return w;
}

} // namespace

TEST(GameRun, HeadlessExitsAfterTheFirstRoomsCreationCode)
{
    for (uint32_t major : {1u, 2u}) {
        CGameRun run;
        const CGameRun::Result r = run.Run(RoomGame(major, true), 30);
        EXPECT_EQ(r.exitCode, 0) << major << "\n" << r.output << r.debugOutput << r.stderrText;
        // The exit comes during the first room's start, before the main loop.
        EXPECT_NE(r.output.find("Run_Start\n"), std::string::npos) << major;
        EXPECT_EQ(r.output.find("Entering main loop.\n"), std::string::npos) << major;
        EXPECT_EQ(r.debugOutput.find("damaged"), std::string::npos) << r.debugOutput;
    }
}

TEST(GameRun, RoomWithoutCreationCodeKeepsRunning)
{
    CGameRun run;
    // Still running a second into its main loop: stopped then (124).
    const CGameRun::Result r = run.RunUntilLogged(RoomGame(1, false), 30, "Entering main loop.\n");
    EXPECT_EQ(r.exitCode, 124) << r.output << r.stderrText;
    EXPECT_EQ(r.debugOutput.find("Failed to load the game"), std::string::npos);
    EXPECT_NE(r.output.find("Entering main loop.\n"), std::string::npos);
}

// The folder of the game file is announced once on the debug console,
// between two rules of 73 '#'.
TEST(GameRun, WorkingFolderIsAnnouncedOnTheDebugConsole)
{
    CGameRun run;
    const CGameRun::Result r = run.Run(RoomGame(1, true), 30);
    const std::string rule(73, '#');
    const size_t at = r.debugOutput.find("####!!!!$$$$$$ pwd - ");
    ASSERT_NE(at, std::string::npos) << r.debugOutput;
    const size_t end = r.debugOutput.find('\n', at);
    const std::string folder = r.debugOutput.substr(at + 21, end - at - 21);
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_NE(r.debugOutput.find(rule + "\n####!!!!$$$$$$ pwd - " + folder + "\n" + rule + "\n"), std::string::npos)
        << r.debugOutput;
    EXPECT_EQ(r.debugOutput.find(std::string(74, '#')), std::string::npos);
    EXPECT_EQ(r.debugOutput.find("pwd - ", end), std::string::npos);
    EXPECT_EQ(r.output.find("pwd - "), std::string::npos);
}

// A headless game ends inside its first room's creation code, without the
// shutdown list: the vertex buffer it froze on the device is released while
// the process ends, and the run still exits cleanly.
TEST(GameRun, HeadlessExitKeepingAFrozenVertexBufferIsClean)
{
    CBuiltinCalls c;
    c.Call("vertex_format_begin", 0).Drop();
    c.Call("vertex_format_add_position", 0).Drop();
    c.Call("vertex_format_end", 0);
    // The first buffer is 0; vertex_begin(0, format) takes the format left
    // on the stack.
    c.Call("vertex_create_buffer", 0).Drop();
    c.Num(0).Call("vertex_begin", 2).Drop();
    for (double x : {0.0, 10.0, 0.0}) c.Nums({0, x, x > 0 ? 0.0 : 10.0}).Call("vertex_position", 3).Drop();
    c.Num(0).Call("vertex_end", 1).Drop();
    c.Num(0).Call("vertex_freeze", 1).Drop();
    c.Text("frozen").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    const std::string all = r.output + r.stdoutText + r.stderrText;
    EXPECT_NE(all.find("frozen"), std::string::npos) << all;
    EXPECT_EQ(all.find("Illegal"), std::string::npos) << all;
    EXPECT_EQ(all.find("must end"), std::string::npos) << all;
    EXPECT_EQ(all.find("pure virtual"), std::string::npos) << all;
    EXPECT_EQ(r.exitCode, 0) << all;
}

// A runner whose output goes to a pipe nobody reads any more (a program it
// was piped to has quit, the display's server has gone) is not killed by the
// broken pipe: it goes on and exits as it would have, here with the failure
// of a game file that is not there, said on its standard error.
TEST(GameRun, OutputToAPipeWithoutAReaderDoesNotEndTheRunner)
{
    CGameRun run;
    // The pipe's reading end is closed before the runner starts, so its
    // first write already finds no reader. (The starter gives the runner the
    // default action for the signal, as a shell does.)
    const std::string starter =
        "import os, subprocess, sys\n"
        "r, w = os.pipe()\n"
        "os.close(r)\n"
        "code = subprocess.run(sys.argv[1:], stdout=w, stderr=w).returncode\n"
        "open('result.txt', 'w').write('exit %d\\n' % code)\n";
    std::ofstream(run.Dir() / "start.py") << starter;
    const std::string cmd = "cd '" + run.Dir().string() + "' && XDG_DATA_HOME='" + (run.Dir() / "xdg").string() +
                            "' timeout -k 5 " + std::to_string(BrantleSeconds(60)) + " python3 start.py '" +
                            BrantleExe() + "' -headless -game missing.win";
    ASSERT_NE(std::system(cmd.c_str()), -1);
    EXPECT_EQ(run.Read("result.txt"), "exit 1\n") << "(exit -13: ended by the broken pipe)";
}

}  // namespace GameRun_e2e_test

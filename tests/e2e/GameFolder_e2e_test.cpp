// A game started by its full path from a folder that has nothing to do with
// it: the runner finds it, and its scripts read the files beside it by a
// plain name or by the game folder's full path, while a file outside the
// game, the current folder and what a dialog chose stays unreadable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/BrantleExe.h"
#include "e2e/BuiltinCalls.h"

namespace GameFolder_e2e_test {

namespace fs = std::filesystem;

TEST(GameFolderRun, AGameStartedFromAnotherFolderReadsItsOwnFilesAndNoOthers)
{
    CGameRun run;
    const fs::path game = run.Dir() / "game", elsewhere = run.Dir() / "elsewhere", outside = run.Dir() / "outside";
    for (const fs::path& p : {game, elsewhere, outside}) fs::create_directories(p);
    std::ofstream(game / "notes.txt") << "beside the game\n";
    std::ofstream(outside / "other.txt") << "not the game's\n";

    CBuiltinCalls c;
    const std::string cases[] = {"notes.txt", (game / "notes.txt").string(), (outside / "other.txt").string()};
    for (const std::string& name : cases) c.Text(name).Call("file_exists", 1).Print();
    c.Text((game / "notes.txt").string()).Call("file_text_open_read", 1).Call("file_text_read_string", 1).Print();
    ASSERT_TRUE(c.Game({}).WriteFile((game / "game.win").string()));

    const std::string cmd = "cd '" + elsewhere.string() + "' && XDG_DATA_HOME='" + (run.Dir() / "xdg").string() +
                            "' timeout " + std::to_string(BrantleSeconds(30)) + " '" + BrantleExe() + "' -headless -game '" +
                            (game / "game.win").string() + "' -output '" + (run.Dir() / "out.txt").string() +
                            "' >'" + (run.Dir() / "stderr.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = run.Read("out.txt");
    ASSERT_EQ(status == -1 ? -1 : (status >> 8) & 0xFF, 0) << out << run.Read("stderr.txt");
    // file_exists also looks in the save area, whose mapping refuses the
    // outside name aloud.
    const std::string expected = "\n1\n1\nError! not allowing save with filename '" + cases[2] +
                                 "'\n0\nbeside the game\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

}  // namespace GameFolder_e2e_test

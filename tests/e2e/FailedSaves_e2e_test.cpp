// Whole-file writers past the file-size limit and on a full disk: each
// keeps the old file, returns what it returns on success, and says on the
// console in one line what was not written and why.
#include "e2e/BuiltinCalls.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace FailedSaves_e2e_test {

namespace fs = std::filesystem;
using namespace archive;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const char* const kFiles[] = {"data.bin", "map.dat", "text.txt", "save.dat", "settings.ini"};

// A game whose room creation code saves with each whole-file writer; every
// file is longer than two 512-byte blocks.
bool WriteSavingGame(const CGameRun& run)
{
    const std::string longText(3000, 'q');
    CBuiltinCalls c;
    c.Nums({4096, 0, 1}).Call("buffer_create", 3).Print();
    c.Text("data.bin").Num(0).Call("buffer_save", 2).Print();
    c.Call("ds_map_create", 0).Print();
    c.Text(longText).Text("k").Num(0).Call("ds_map_add", 3).Drop();
    c.Text("map.dat").Num(0).Call("ds_map_secure_save", 2).Print();
    c.Text("text.txt").Call("file_text_open_write", 1).Print();
    c.Text(longText).Num(1).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Print();
    c.Text("save.dat").Call("game_save", 1).Drop();
    c.Text("settings.ini").Call("ini_open", 1).Drop();
    c.Text("s").Text("k").Text(longText).Call("ini_write_string", 3).Drop();
    c.Call("ini_close", 0).Drop();
    return c.Game(HeaderDesc{}).WriteFile((run.Dir() / "game.win").string());
}

// The runner's command (the log through a pipe, which no file limit covers).
std::string RunnerCommand(const CGameRun& run)
{
    return "XDG_DATA_HOME='" + (run.Dir() / "xdg").string() + "' timeout -k 5 " +
           std::to_string(BrantleSeconds(30)) + " '" + BrantleExe() +
           "' -headless -game game.win -output /dev/stdout 2>&1 | cat > log.txt";
}

// Each writer said in one line which file was not written and why, and
// returned what it returns on success: buffer 0 saved (0), map 0 saved (0),
// text file 1 opened and closed (undefined).
void ExpectEachWriterSaid(const std::string& log, const std::string& reason)
{
    for (const std::string what :
         {"buffer_save: ", "ds_map_secure_save: ", "file_text_close: ", "game_save: ", "ini_close: settings.ini"}) {
        const size_t at = log.find(what);
        ASSERT_NE(at, std::string::npos) << what << "\n" << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find(" was not written: " + reason), std::string::npos) << line;
    }
    const std::vector<double> v = PrintedNumbers(log);
    EXPECT_EQ(v, (std::vector<double>{0, 0, 0, 0, 1})) << log;
}

TEST(FailedSaves, WritersPastTheFileSizeLimitKeepTheOldFileAndSaySo)
{
    CGameRun run;
    ASSERT_TRUE(WriteSavingGame(run));
    const fs::path area = run.Dir() / "xdg" / "Test";
    fs::create_directories(area);
    for (const char* f : kFiles) std::ofstream(area / f) << "old";

    // Two 512-byte blocks.
    const std::string cmd = "cd '" + run.Dir().string() + "' && (ulimit -f 2; " + RunnerCommand(run) + ")";
    ASSERT_NE(std::system(cmd.c_str()), -1);
    const std::string log = ReadFile(run.Dir() / "log.txt");

    for (const char* f : kFiles) EXPECT_EQ(ReadFile(area / f), "old") << f;
    ExpectEachWriterSaid(log, "File too large");
}

TEST(FailedSaves, WritersOnAFullDiskKeepTheOldFileAndSaySo)
{
    CGameRun run;
    ASSERT_TRUE(WriteSavingGame(run));
    // The save area is a 64 KB memory file system of a mount namespace of
    // the run's own, gone with it: the old files are put in, the rest is
    // filled, the game runs, and what is left of the files is read back
    // from inside. Where no such file system can be made, there is nothing
    // to run.
    const std::string xdg = (run.Dir() / "xdg").string();
    std::string script = "set -u; mount -t tmpfs -o size=64k tmpfs '" + xdg + "' 2>/dev/null || exit 97; " +
                         "mkdir -p '" + xdg + "/Test' && cd '" + xdg + "/Test' || exit 98; ";
    for (const char* f : kFiles) script += std::string("printf old > ") + f + "; ";
    script += "head -c 1048576 /dev/zero > fill 2>/dev/null; cd '" + run.Dir().string() + "'; " +
              RunnerCommand(run) + "; cd '" + xdg + "/Test'; ";
    for (const char* f : kFiles) script += std::string("printf '%s=%s\\n' ") + f + " \"$(cat " + f + ")\"; ";
    script += "exit 0";
    const fs::path scriptFile = run.Dir() / "full.sh";
    std::ofstream(scriptFile) << script << "\n";
    const std::string unshare = getuid() == 0 ? "unshare -m" : "unshare -rm";
    const std::string cmd = unshare + " sh '" + scriptFile.string() + "' > '" + (run.Dir() / "kept.txt").string() +
                            "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "no memory file system could be mounted here";

    EXPECT_EQ(ReadFile(run.Dir() / "kept.txt"),
              "data.bin=old\nmap.dat=old\ntext.txt=old\nsave.dat=old\nsettings.ini=old\n");
    ExpectEachWriterSaid(ReadFile(run.Dir() / "log.txt"), "No space left on device");
}

// A text file opened for writing under a name the save area refuses: its
// close names it.
TEST(FailedSaves, AFileTheSaveAreaRefusesIsNamedWhenClosed)
{
    CGameRun run;
    CBuiltinCalls c;
    c.Text("../outside.txt").Call("file_text_open_write", 1).Print();
    c.Text("text").Num(1).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Drop();
    ASSERT_TRUE(c.Game(HeaderDesc{}).WriteFile((run.Dir() / "game.win").string()));
    const std::string cmd = "cd '" + run.Dir().string() + "' && " + RunnerCommand(run);
    ASSERT_NE(std::system(cmd.c_str()), -1);
    const std::string log = ReadFile(run.Dir() / "log.txt");
    EXPECT_NE(log.find("file_text_close: ../outside.txt was not written: its name is not allowed"), std::string::npos)
        << log;
}

} // namespace

}  // namespace FailedSaves_e2e_test

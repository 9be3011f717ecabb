// Whole-file writers past the file-size limit: each keeps the old file,
// returns what it returns on success, and says on the console in one line
// what was not written and why.
#include "e2e/BuiltinCalls.h"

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

TEST(FailedSaves, WritersPastTheFileSizeLimitKeepTheOldFileAndSaySo)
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

    CGameRun run;
    ASSERT_TRUE(c.Game(HeaderDesc{}).WriteFile((run.Dir() / "game.win").string()));
    const fs::path area = run.Dir() / "xdg" / "Test";
    fs::create_directories(area);
    const char* files[] = {"data.bin", "map.dat", "text.txt", "save.dat"};
    for (const char* f : files) std::ofstream(area / f) << "old";

    // Two 512-byte blocks: every file above is longer. The log goes through
    // a pipe, which the limit does not cover.
    const std::string cmd = "cd '" + run.Dir().string() + "' && (ulimit -f 2; XDG_DATA_HOME='" +
                            (run.Dir() / "xdg").string() + "' exec timeout -k 5 " +
                            std::to_string(BrantleSeconds(30)) + " '" + BrantleExe() +
                            "' -headless -game game.win -output /dev/stdout 2>&1) | cat > log.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_NE(status, -1);
    const std::string log = ReadFile(run.Dir() / "log.txt");

    for (const char* f : files) EXPECT_EQ(ReadFile(area / f), "old") << f;
    for (const std::string what : {"buffer_save: ", "ds_map_secure_save: ", "file_text_close: ", "game_save: "}) {
        const size_t at = log.find(what);
        ASSERT_NE(at, std::string::npos) << what << "\n" << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find("was not written: File too large"), std::string::npos) << line;
    }
    // The results as on success: buffer 0 saved (0), map 0 saved (0), text
    // file 1 opened and closed (undefined).
    const std::vector<double> v = PrintedNumbers(log);
    EXPECT_EQ(v, (std::vector<double>{0, 0, 0, 0, 1})) << log;
}

} // namespace

}  // namespace FailedSaves_e2e_test

// Hostile files beside a game or in its save area at start-up: an options
// file with huge counts, binary garbage or one endless line, a damaged
// high-score table or gamepad database. The game still starts (its room's
// creation code runs and the headless run ends) instead of hanging.
#include "e2e/BuiltinCalls.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace StartupFiles_e2e_test {

namespace fs = std::filesystem;
using namespace archive;

namespace {

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Garbage(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

TEST(StartupFiles, HostileStartUpFilesLetTheGameStart)
{
    CBuiltinCalls c;
    c.Num(1).Call("highscore_value", 1).Print();
    const std::string line20Mb(20u << 20, 'x');
    const struct {
        const char* name;
        const char* file;  // under the game's folder; "xdg/" for the save area
        std::string text;
    } cases[] = {
        {"huge button count", "options.ini", "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2147483647\n"},
        {"huge button edges", "options.ini",
         "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=1\n[IO_BUTTON_0]\nX=2147483647\nW=2147483647\nY=-2147483648\nH=-1\n"},
        {"binary options", "options.ini", Garbage(1 << 16)},
        {"20 MB line", "options.ini", "[DEFAULT]\nTrace=" + line20Mb + "\n"},
        {"damaged high scores", "xdg/Test/hiscore.dat", Garbage(4096)},
        {"high scores of one endless name", "xdg/Test/hiscore.dat", line20Mb},
        {"binary gamepad database", "gamecontrollerdb.txt", Garbage(1 << 16)},
        {"gamepad database of one endless line", "gamecontrollerdb.txt", line20Mb},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CGameRun run;
        WriteText(run.Dir() / k.file, k.text);
        const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}), 30);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        // The table is read or, damaged, left empty: either way a number.
        EXPECT_EQ(PrintedNumbers(r.output).size(), 1u) << r.output.substr(0, 2000);
    }
}

} // namespace

}  // namespace StartupFiles_e2e_test

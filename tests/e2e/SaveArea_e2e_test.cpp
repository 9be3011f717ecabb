// A game's file builtins meet links in its save area that lead elsewhere:
// nothing is written or read outside, and the game runs on to its end.
#include "e2e/BuiltinCalls.h"

namespace SaveArea_e2e_test {

using namespace archive;
namespace fs = std::filesystem;

TEST(SaveAreaGameRun, LinksInTheSaveAreaLeadNowhereOutsideIt)
{
    CGameRun run;
    const fs::path outside = run.Dir() / "outside";
    const fs::path area = run.Dir() / "xdg" / HeaderDesc{}.projectName;
    fs::create_directories(outside);
    fs::create_directories(area);
    {
        std::ofstream(outside / "t.txt") << "secret\n";
    }
    fs::create_directory_symlink(outside, area / "dlink");
    fs::create_symlink(outside / "t.txt", area / "t.txt");

    CBuiltinCalls c;
    // A text file through the folder link (handle 1: its name is refused, so
    // closing it writes nothing), then a plain one (handle 2).
    c.Text("dlink/x.txt").Call("file_text_open_write", 1).Drop();
    c.Text("W").Num(1).Call("file_text_write_string", 2).Drop();
    c.Text("in.txt").Call("file_text_open_write", 1).Drop();
    c.Text("W").Num(2).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Drop();
    c.Num(2).Call("file_text_close", 1).Drop();
    // A buffer over the file link, and an ini through the folder link.
    c.Num(1).Num(1).Num(4).Call("buffer_create", 3).Drop();
    c.Text("t.txt").Num(0).Call("buffer_save", 2).Drop();
    c.Text("dlink/o.ini").Call("ini_open", 1).Drop();
    c.Num(1).Text("k").Text("s").Call("ini_write_real", 3).Drop();
    c.Call("ini_close", 0).Drop();
    // What the game can see: neither link's target, and its own file.
    c.Text("t.txt").Call("file_exists", 1).Print();
    c.Text("dlink/t.txt").Call("file_exists", 1).Print();
    c.Text("in.txt").Call("file_exists", 1).Print();

    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{.majorVersion = 2}), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The answers in order (the refusals' console lines may stand between).
    size_t at = r.output.find("Run_Start\n");
    ASSERT_NE(at, std::string::npos) << r.output;
    for (const char* line : {"\n0\n", "\n0\n", "\n1\n"}) {
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << r.output;
        at += std::string(line).size() - 1;
    }
    std::vector<std::string> outsideFiles;
    for (const auto& e : fs::directory_iterator(outside)) outsideFiles.push_back(e.path().filename().string());
    EXPECT_EQ(outsideFiles, std::vector<std::string>{"t.txt"});
    EXPECT_EQ(run.Read("outside/t.txt"), "secret\n");
    EXPECT_TRUE(fs::is_regular_file(area / "in.txt"));
    EXPECT_NE(r.output.find("Error! not allowing save with filename"), std::string::npos) << r.output;
}

}  // namespace SaveArea_e2e_test

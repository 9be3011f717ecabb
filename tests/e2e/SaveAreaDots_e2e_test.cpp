// A save area reached through a path with ".." in it (XDG_DATA_HOME of
// /home/u/x/../share): every writer saves into it and reads back what it
// wrote, text files as buffers, ini files and maps do.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace SaveAreaDots_e2e_test {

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

} // namespace

TEST(SaveAreaDots, EveryWriterSavesThroughAFolderNamedWithDots)
{
    CGameRun run;
    fs::create_directories(run.Dir() / "xdg" / "other");
    CBuiltinCalls c;
    c.Text("@mark").Print();
    // A text file written, appended to, read back (each in handle 1, as
    // the one before is closed).
    c.Text("text.txt").Call("file_text_open_write", 1).Print();
    c.Text("first").Num(1).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Drop();
    c.Text("text.txt").Call("file_text_open_append", 1).Print();
    c.Text(" more").Num(1).Call("file_text_write_string", 2).Drop();
    c.Num(1).Call("file_text_close", 1).Drop();
    c.Text("text.txt").Call("file_text_open_read", 1).Print();
    c.Num(1).Call("file_text_read_string", 1).Print();
    c.Num(1).Call("file_text_close", 1).Drop();
    // A binary file, a buffer, an ini file and a map.
    c.Num(1).Text("bin.dat").Call("file_bin_open", 2).Print();
    c.Num(66).Num(1).Call("file_bin_write_byte", 2).Drop();
    c.Num(1).Call("file_bin_close", 1).Drop();
    c.Nums({4, 0, 1}).Call("buffer_create", 3).Print();
    c.Num(7).Num(1).Num(0).Call("buffer_write", 3).Drop();
    c.Text("data.bin").Num(0).Call("buffer_save", 2).Drop();
    c.Text("settings.ini").Call("ini_open", 1).Drop();
    c.Text("v").Text("k").Text("s").Call("ini_write_string", 3).Drop();
    c.Call("ini_close", 0).Drop();
    c.Call("ds_map_create", 0).Drop();
    c.Num(1).Text("k").Num(0).Call("ds_map_add", 3).Drop();
    c.Text("map.dat").Num(0).Call("ds_map_secure_save", 2).Drop();
    for (const char* f : {"text.txt", "bin.dat", "data.bin", "settings.ini", "map.dat"})
        c.Text(f).Call("file_exists", 1).Print();
    c.Text("@mark").Print();
    ASSERT_TRUE(c.Game(HeaderDesc{.majorVersion = 2}).WriteFile((run.Dir() / "game.win").string()));

    const std::string cmd = "cd '" + run.Dir().string() + "' && XDG_DATA_HOME='" +
                            (run.Dir() / "xdg" / "other" / "..").string() + "' timeout -k 5 " +
                            std::to_string(BrantleSeconds(30)) + " '" + BrantleExe() +
                            "' -headless -game game.win -output out.txt >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    const std::string out = run.Read("out.txt");
    ASSERT_EQ((status >> 8) & 0xFF, 0) << out << run.Read("stderr.txt");
    EXPECT_EQ(BetweenMarks(out, "@mark"), "1\n1\n1\nfirst more\n1\n0\n1\n1\n1\n1\n1\n");
    const fs::path area = run.Dir() / "xdg" / HeaderDesc{}.projectName;
    EXPECT_EQ(ReadFile(area / "text.txt"), "first more");
    EXPECT_EQ(ReadFile(area / "bin.dat"), "B");
    EXPECT_EQ(ReadFile(area / "data.bin").size(), 4u);
    EXPECT_NE(ReadFile(area / "settings.ini").find("k=\"v\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(area / "map.dat"));
}

} // namespace SaveAreaDots_e2e_test

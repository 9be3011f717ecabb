// Starts the real runner executable in a temporary working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/BrantleExe.h"

namespace Brantle_e2e_test {

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own, puts its input files there, starts the runner in it through
// the shell and compares exit code, captured streams and log files with what is expected. SetUp
// makes the folder before the body runs and TearDown removes it afterwards. Run leaves the two
// streams as stdout.txt and stderr.txt, which Read then fetches. The next Run overwrites both, so
// a test that starts the runner several times has to read them in between.
class BrantleRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / (std::string("brantle_e2e_") + info->name());
        // Leftovers of an earlier run that stopped before TearDown would change what the runner
        // finds, so the folder is emptied first. Creating xdg then makes the parent folder as
        // well.
        fs::remove_all(dir);
        fs::create_directories(dir / "xdg");
    }
    void TearDown() override
    {
        for (auto& e : fs::recursive_directory_iterator(dir))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // Exit code of the runner started with the arguments; the timeout ends a
    // runner that hangs (exit code 124).
    int Run(const std::string& args, bool noDisplay = false)
    {
        const std::string env = noDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY " : "";
        // The shell changes into the folder first, so relative names in args and both redirections
        // land there, and XDG_DATA_HOME keeps saved data inside it too. Paths stand in single
        // quotes and must not contain one; args is unquoted, so the shell splits it into words.
        const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                                "' " + env + "timeout " + std::to_string(BrantleSeconds(30)) + " '" + BrantleExe() + "' " +
                                args + " >stdout.txt 2>stderr.txt";
        const int status = std::system(cmd.c_str());
        // The exit code sits in the second byte of the wait status: a runner ending with 1 gives
        // 256, and 256 >> 8 is 1. A status of -1 means no shell could be started and is passed on
        // as it is.
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }

    // A file that cannot be opened reads as empty text, so checks that some text is absent also
    // pass when the file was never written.
    std::string Read(const std::string& name)
    {
        std::ifstream f(dir / name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    fs::path dir;
};

} // namespace

TEST_F(BrantleRun, WithoutGameSaysWhatWasLookedForAndExitsWithOne)
{
    // Without a display a run that is not headless has nobody to ask either.
    const std::string beside = fs::path(BrantleExe()).parent_path().string() + "/data.win";
    // Three ways to name no game: no option, -game without a value, and a windowed run. The answer
    // depends on no data.win lying beside the runner.
    for (const char* args : {"-headless", "-headless -game", "-noaudio"}) {
        EXPECT_EQ(Run(args, true), 1) << args;
        const std::string err = Read("stderr.txt");
        EXPECT_NE(err.find("No game to run: looked for " + beside + " beside the executable; give one with -game FILE"),
                  std::string::npos)
            << args << "\n" << err;
        // This other message belongs to a game that was named but is missing, as in the next test.
        EXPECT_EQ(err.find("Unable to find game"), std::string::npos) << args;
    }
}

TEST_F(BrantleRun, MissingGameFileIsReportedWithThePathTried)
{
    EXPECT_EQ(Run("-headless -game nothere.win"), 1);
    // The relative name comes back joined to the working folder, and the line break in the
    // expected text pins the end of the path.
    EXPECT_NE(Read("stderr.txt").find("Unable to find game!!: " + (dir / "nothere.win").string() + "\n"),
              std::string::npos)
        << Read("stderr.txt");
    // Outside the game and save folders the mapped name is empty; the message still names the file.
    EXPECT_EQ(Run("-headless -game /nonexistent/elsewhere.win"), 1);
    EXPECT_NE(Read("stderr.txt").find("Unable to find game!!: /nonexistent/elsewhere.win\n"), std::string::npos)
        << Read("stderr.txt");
}

// Input that is not a game that runs: each case ends the process with status
// 1 and says why on standard error, never as a save-area refusal or as a
// game without rooms.
TEST_F(BrantleRun, InputThatIsNotAGameEndsWithItsMessageAndStatusOne)
{
    std::vector<char> noise(4096);
    // The fixed seed makes the same 4096 bytes on each run.
    std::mt19937 random(7);
    for (char& c : noise) c = char(random() & 0xFF);
    noise[0] = 'x';  // whatever the generator gives, not the container tag
    std::ofstream(dir / "noise.win", std::ios::binary).write(noise.data(), std::streamsize(noise.size()));
    std::ofstream(dir / "note.txt", std::ios::binary) << "hi";
    std::ofstream(dir / "tag.win", std::ios::binary) << "FORM";
    // Twenty bytes: the tag, the length 12, then a chunk of tag, length 4 and four zero bytes (4 +
    // 4 + 4 = 12). The size is passed because the text contains zero bytes, and the literal is
    // split because \x00 followed by ABCD would be read as one long hex escape.
    std::ofstream(dir / "chunk.win", std::ios::binary)
        .write("FORM\x0c\x00\x00\x00" "ABCD\x04\x00\x00\x00" "\x00\x00\x00\x00", 20);
    // The container tag in the other byte order still makes an archive.
    std::ofstream(dir / "reversed.win", std::ios::binary)
        .write("MROF\x0c\x00\x00\x00" "WXYZ\x04\x00\x00\x00" "\x00\x00\x00\x00", 20);
    const std::string d = dir.string() + "/";
    // said is looked for on standard error and logged in out.txt; an empty logged means that no
    // log line is checked for that file.
    const struct {
        std::string file, said, logged;
    } cases[] = {
        {"nothere.win", "Unable to find game!!: " + d + "nothere.win\n", "FAILED to load File " + d + "nothere.win\n"},
        {"/nonexistent/elsewhere.win", "Unable to find game!!: /nonexistent/elsewhere.win\n",
         "FAILED to load File /nonexistent/elsewhere.win\n"},
        {"noise.win", "Not a game file: " + d + "noise.win (a game archive begins with FORM)\n", ""},
        {"note.txt", "Not a game file: " + d + "note.txt (a game archive begins with FORM)\n", ""},
        {"tag.win", "Not a game file: " + d + "tag.win (a game archive begins with FORM)\n", ""},
        {"chunk.win", "Failed to load the game " + d + "chunk.win: unknown chunk ABCD\n", ""},
        {"reversed.win", "Failed to load the game " + d + "reversed.win: unknown chunk WXYZ\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Run("-headless -output out.txt -game " + c.file), 1);
        const std::string err = Read("stderr.txt"), out = Read("out.txt");
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        if (!c.logged.empty()) {
            EXPECT_NE(out.find(c.logged), std::string::npos) << out;
        }
        for (const std::string& both : {err, out}) {
            EXPECT_EQ(both.find("not allowing save"), std::string::npos) << both;
            EXPECT_EQ(both.find("no room to start"), std::string::npos) << both;
        }
    }
}

TEST_F(BrantleRun, UnwritableOutputLogIsReportedOnce)
{
    fs::create_directories(dir / "folder");
    // One path lies in a folder that does not exist, the other is itself a folder.
    for (const char* log : {"missing/out.txt", "folder"}) {
        EXPECT_EQ(Run(std::string("-headless -game nothere.win -output ") + log), 1);
        const std::string err = Read("stderr.txt");
        const std::string said = std::string("Cannot write the log file ") + log;
        const size_t at = err.find(said);
        EXPECT_NE(at, std::string::npos) << err;
        // Searching on from at + 1 finds a second report. If there was no first one, npos + 1
        // wraps to 0 and this check passes, leaving the failure to the check above.
        EXPECT_EQ(err.find(said, at + 1), std::string::npos) << "reported more than once:\n" << err;
    }
}

TEST_F(BrantleRun, OutputLogShowsTheStartUpInOrder)
{
    // A container whose only chunk is unknown: the game fails to load.
    std::ofstream(dir / "game.win", std::ios::binary)
        .write("FORM\x0c\x00\x00\x00" "ABCD\x04\x00\x00\x00" "\x00\x00\x00\x00", 20);
    EXPECT_EQ(Run("-headless -output out.txt -debugoutput dbg.txt -game game.win"), 1);
    const std::string out = Read("out.txt");
    const std::vector<std::string> steps = {
        "Create Error Form\n",
        "\n***************************************\n*     Zunder Games Runner v1.0(999)[r32908]    *\n"
        "***************************************\t \n",
        "RunnerLoadGame: ",
        "Get Resolution\n",
        "Create Window\n",
        "Init Graphics\n",
        "IO Init\n",
        "Process Messages\n",
        "Splash!\n",
        "Start Frame\n",
        "Part Create Textures\n",
        "Debug Init Remote Interface\n",
        "VM Init\n",
        "Create Score Form\n",
        "Create Load Form\n",
        "Do The Work\n",
    };
    size_t at = 0;
    for (const std::string& step : steps) {
        size_t found = out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\nlog:\n" << out;
        // The next search starts behind this match, which enforces the order while allowing other
        // text in between: the first step is 18 characters long, so after a match at 0 the second
        // is sought from 18.
        at = found + step.size();
    }
    // rfind with position 0 can match nowhere but at the very start, which the loop above does not
    // demand.
    EXPECT_EQ(out.rfind("Create Error Form\n", 0), 0u);
    EXPECT_NE(Read("dbg.txt").find("Failed to load the game\n"), std::string::npos);
}

TEST_F(BrantleRun, QuietConsoleNeedsDebugOutput)
{
    std::ofstream(dir / "game.win", std::ios::binary)
        .write("FORM\x0c\x00\x00\x00" "ABCD\x04\x00\x00\x00" "\x00\x00\x00\x00", 20);
    // The archive is the one from the test before; what differs is that -debugoutput is left out.
    EXPECT_EQ(Run("-headless -output out.txt -game game.win"), 1);
    EXPECT_EQ(Read("out.txt").find("Create Error Form"), std::string::npos);
}

TEST_F(BrantleRun, AtSignFilesAreMovedAtStart)
{
    std::ofstream(dir / "a@b@c.txt") << "x";
    std::ofstream(dir / ".h@x.txt") << "x";
    std::ofstream(dir / "r@x.txt") << "x";
    fs::permissions(dir / "r@x.txt", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(Run("-headless"), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "a/b/c.txt"));
    EXPECT_TRUE(fs::exists(dir / ".h@x.txt"));
    EXPECT_TRUE(fs::exists(dir / "r@x.txt"));
}

}  // namespace Brantle_e2e_test

/*
 * Checks how files with "@" in their names are moved into folders, and how the game and save
 * directories are worked out. Both directories are cached, so the tests drop the cached value with
 * Runner_FreeGameDirectory or an empty Runner_SetSaveDirectory before expecting a new one. They
 * also change state of the whole process, such as the working folder, environment variables and
 * console output, and put it back when done.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Host/Host_Process.h"
#include "IO/FileAreaFixture.h"
#include "IO/File_TempDirectory.h"
#include "IO/Runner_Directories.h"
#include "Main/Shell.h"
#include "Option/Runner_State.h"

namespace Shell_test {

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh working folder.
class ShellAtFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests don't share one. It is deleted first in
        // case an earlier run was cut short.
        dir = fs::path(::testing::TempDir()) / (std::string("shell_atfiles_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it, since some systems refuse to remove the current
        // one.
        fs::current_path(old);
        // One test makes a file read-only, which can also block deletion, so the owner's rights
        // are given back first.
        for (auto& e : fs::recursive_directory_iterator(dir))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Each file contains its own name, so its content tells where it came from.
    static void Touch(const std::string& name) { std::ofstream(name) << name; }
    fs::path old, dir;
};

} // namespace

TEST_F(ShellAtFilesTest, AtSignFilesMoveIntoFolders)
{
    Touch("a@b@c.txt");
    Touch("x@y.png");
    Touch("plain.txt");
    Touch(".hidden@z.txt");
    Touch("ro@z.txt");
    fs::permissions("ro@z.txt", fs::perms::owner_write, fs::perm_options::remove);
    fs::create_directory("folder@name");

    Runner_MoveAtFiles();

    EXPECT_TRUE(fs::is_regular_file("a/b/c.txt"));
    EXPECT_FALSE(fs::exists("a@b@c.txt"));
    EXPECT_TRUE(fs::is_regular_file("x/y.png"));
    EXPECT_TRUE(fs::exists("plain.txt"));
    EXPECT_TRUE(fs::exists(".hidden@z.txt"));
    EXPECT_TRUE(fs::exists("ro@z.txt"));
    EXPECT_TRUE(fs::is_directory("folder@name"));
    // No folder may be created for a file that is then not moved.
    EXPECT_FALSE(fs::exists("ro"));
}

TEST_F(ShellAtFilesTest, UnsafeNamesStayWhereTheyAre)
{
    const char* unsafe[] = {"x@..@y.txt", "@lead.txt", "trail@", "a@@b.txt", "..@up.txt"};
    for (const char* name : unsafe) Touch(name);
    for (const char* name : unsafe) {
        EXPECT_FALSE(Runner_MoveAtFile(name)) << name;
        EXPECT_TRUE(fs::exists(name)) << name;
    }
    EXPECT_FALSE(Runner_MoveAtFile("/abs@olute"));
    EXPECT_FALSE(Runner_MoveAtFile("no-at-sign.txt"));
    EXPECT_FALSE(Runner_MoveAtFile(nullptr));
    // The first name is refused before its leading folder "x" is created.
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(ShellAtFilesTest, ExistingTargetIsNotReplaced)
{
    fs::create_directory("d");
    std::ofstream("d/f.txt") << "old";
    Touch("d@f.txt");
    EXPECT_FALSE(Runner_MoveAtFile("d@f.txt"));
    std::ifstream in("d/f.txt");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

TEST(ShellDirectories, GameDirectoryEndsInASlash)
{
    struct Case {
        const char* gamePath;
        const char* directory;
    };
    // Everything after the last separator of either kind is cut off and a forward slash added,
    // even behind a path with backslashes. A bare file name leaves just "/".
    const Case cases[] = {
        {"/games/x/data.win", "/games/x/"},
        {"C:\\games\\x\\data.win", "C:\\games\\x/"},
        {"data.win", "/"},
    };
    for (const Case& c : cases) {
        Runner_SetGameFilePath(c.gamePath);
        Runner_FreeGameDirectory();
        EXPECT_EQ(Runner_GetGameDirectory(), c.directory) << c.gamePath;
    }
    Runner_SetGameFilePath("");
    Runner_FreeGameDirectory();
}

TEST(ShellDirectories, SaveDirectoryFollowsTheProjectName)
{
    const std::string xdg = ::testing::TempDir() + "xdg_data";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    Runner_SetSaveDirectory("");
    GameHeader_Get().projectName.clear();
    // Without a project name there is no save directory, even though the data folder is known.
    // This empty answer is not cached: setting the name is enough for the next call.
    EXPECT_EQ(Runner_GetSaveDirectory(), "");

    GameHeader_Get().projectName = "Proj";
    EXPECT_EQ(Runner_GetSaveDirectory(), xdg + "/Proj/");
    GameHeader_Get().projectName = "Other";  // cached until replaced
    EXPECT_EQ(Runner_GetSaveDirectory(), xdg + "/Proj/");

    Runner_SetSaveDirectory("");
    GameHeader_Get().projectName.clear();
    ::unsetenv("XDG_DATA_HOME");
}

namespace {
// No value removes the variable, while an empty text sets it to empty. The table below tests both.
void SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

// Returns a copy, because the pointer from getenv may not survive a later setenv.
std::optional<std::string> Current(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}
} // namespace

TEST(ShellDirectories, SaveDirectoryStaysOneFolderInsideTheUserDataFolder)
{
    const std::optional<std::string> oldHome = Current("HOME"), oldXdg = Current("XDG_DATA_HOME");
    fa::RecordingConsole console;
    tagIConsole* oldConsole = Console_Output();
    Console_SetOutput(&console);
    const std::string fallback = File_GetTempDirectory() + "/brantle-" + std::to_string(Host_UserId());

    struct Case {
        std::optional<std::string> xdg, home;
        std::string project, expected;
        bool toldOfFallback;
    };
    // A data folder counts only if it is an absolute path. "rel/x" is passed over for .local/share
    // under HOME, and if HOME is relative, empty or missing too, the temporary folder is used and
    // the console says so. The project name must stay a single folder: slashes, backslashes and
    // control characters become underscores, as do the dots of "." and "..", while "../../zz"
    // keeps its dots as ".._.._zz".
    const Case cases[] = {
        {"/data/x", "/home/u", "Proj", "/data/x/Proj/", false},
        {"rel/x", "/home/u", "Proj", "/home/u/.local/share/Proj/", false},
        {"", "/home/u", "Proj", "/home/u/.local/share/Proj/", false},
        {std::nullopt, "/home/u", "Proj", "/home/u/.local/share/Proj/", false},
        {std::nullopt, std::nullopt, "Proj", fallback + "/Proj/", true},
        {"", "", "Proj", fallback + "/Proj/", true},
        {"rel", "home/u", "Proj", fallback + "/Proj/", true},
        {"/d", "/h", "../../zz", "/d/.._.._zz/", false},
        {"/d", "/h", "..", "/d/__/", false},
        {"/d", "/h", ".", "/d/_/", false},
        {"/d", "/h", "/etc", "/d/_etc/", false},
        {"/d", "/h", "a\\b", "/d/a_b/", false},
        {"/d", "/h", std::string("a\nb\x7f\x01", 5), "/d/a_b__/", false},
        {"/d", "/h", "My Game...v2", "/d/My Game...v2/", false},
    };
    for (const Case& c : cases) {
        SetOrUnset("XDG_DATA_HOME", c.xdg);
        SetOrUnset("HOME", c.home);
        console.text.clear();
        // Drops the previous case's directory, which would otherwise be returned again.
        Runner_SetSaveDirectory("");
        GameHeader_Get().projectName = c.project;
        EXPECT_EQ(Runner_GetSaveDirectory(), c.expected) << c.project;
        EXPECT_EQ(console.text.find(fallback) != std::string::npos, c.toldOfFallback) << console.text;
    }

    Runner_SetSaveDirectory("");
    GameHeader_Get().projectName.clear();
    // The recording console is a local object, so the old one has to be back before this function
    // returns.
    Console_SetOutput(oldConsole);
    SetOrUnset("HOME", oldHome);
    SetOrUnset("XDG_DATA_HOME", oldXdg);
}

}  // namespace Shell_test

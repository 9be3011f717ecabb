/*
 * Calls the file, folder, file name and process builtins by name and checks both what they return
 * and what is then on disk. Each test lays files in two places, the game folder with shipped files
 * and the save area, and much of what is checked is which of the two a name resolves to. Reads may
 * find either one, while changes land in the save area. Failure messages are compared with the
 * whole of console.text, so a test that provokes several outputs has to clear it in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "IO/FileAreaFixture.h"
#include "Main/CommandLine.h"

namespace Function_File_System_test {

namespace {

using fa::FileAreaTest;
using vt::Str;
namespace fs = std::filesystem;

using FileSystemBuiltins = FileAreaTest;

TEST_F(FileSystemBuiltins, ExistsDeleteRenameCopy)
{
    fa::WriteAll(game / "shipped.txt", "ship");
    fa::WriteAll(save / "mine.txt", "mine");
    fs::create_directories(save / "folder");
    EXPECT_EQ(Real("file_exists", {Str("shipped.txt")}), 1.0);
    EXPECT_EQ(Real("file_exists", {Str("mine.txt")}), 1.0);
    // A folder is not a file here; directory_exists is the call that answers for folders.
    EXPECT_EQ(Real("file_exists", {Str("folder")}), 0.0);
    EXPECT_EQ(Real("file_exists", {Str("none.txt")}), 0.0);

    // Shipped files are never deleted or renamed.
    EXPECT_TRUE(IsUndefined("file_delete", {Str("shipped.txt")}));
    EXPECT_TRUE(fs::exists(game / "shipped.txt"));
    // A shipped source gives undefined, while the taken target name further down gives 0, so the
    // two refusals can be told apart.
    EXPECT_TRUE(IsUndefined("file_rename", {Str("shipped.txt"), Str("x.txt")}));

    EXPECT_EQ(Real("file_rename", {Str("mine.txt"), Str("yours.txt")}), 1.0);
    EXPECT_EQ(fa::ReadAll(save / "yours.txt"), "mine");
    fa::WriteAll(save / "other.txt", "o");
    EXPECT_EQ(Real("file_rename", {Str("other.txt"), Str("yours.txt")}), 0.0);  // never replaces
    EXPECT_EQ(Real("file_delete", {Str("yours.txt")}), 1.0);
    EXPECT_FALSE(fs::exists(save / "yours.txt"));

    // file_copy answers 0 for success and -1 for failure, unlike file_rename and file_delete,
    // which answer 1 for success. The backslashes act as separators, and the missing folders deep
    // and er are made on the way.
    EXPECT_EQ(Real("file_copy", {Str("shipped.txt"), Str("deep\\er\\copy.txt")}), 0.0);
    EXPECT_EQ(fa::ReadAll(save / "deep" / "er" / "copy.txt"), "ship");
    // A copy onto itself keeps the content.
    EXPECT_EQ(Real("file_copy", {Str("other.txt"), Str("other.txt")}), 0.0);
    // A copy that opened its target for truncation before reading the source would leave this file
    // empty.
    EXPECT_EQ(fa::ReadAll(save / "other.txt"), "o");
    // The comparison below is with the whole text, so output from the earlier calls has to go
    // first.
    console.text.clear();
    EXPECT_EQ(Real("file_copy", {Str("none.txt"), Str("c.txt")}), -1.0);
    EXPECT_EQ(console.text, "Unable to open source file none.txt\n");
}

TEST_F(FileSystemBuiltins, FoldersAndAttributes)
{
    // One call makes all three levels, with the backslashes taken as separators.
    EXPECT_EQ(Real("directory_create", {Str("a\\b\\c")}), 1.0);
    EXPECT_TRUE(fs::is_directory(save / "a" / "b" / "c"));
    EXPECT_EQ(Real("directory_exists", {Str("a/b")}), 1.0);
    fs::create_directories(game / "shipped_dir");
    EXPECT_EQ(Real("directory_exists", {Str("shipped_dir")}), 1.0);
    EXPECT_EQ(Real("directory_exists", {Str("nothing")}), 0.0);
    // An absolute path outside the save area is refused with 0.
    EXPECT_EQ(Real("directory_create", {Str("/etc/brantle_no")}), 0.0);

    // Deleting a folder removes links inside it, never what they point to.
    fa::WriteAll(root / "precious" / "keep.txt", "keep");
    // The link sits inside the tree about to be destroyed. A recursive delete that followed it
    // would empty root/precious.
    fs::create_directory_symlink(root / "precious", save / "a" / "b" / "link");
    fa::WriteAll(save / "a" / "b" / "c" / "f.txt", "x");
    Call("directory_destroy", {Str("a")});
    EXPECT_FALSE(fs::exists(save / "a"));
    EXPECT_EQ(fa::ReadAll(root / "precious" / "keep.txt"), "keep");

    fa::WriteAll(save / "ro.txt", "x");
    fs::permissions(save / "ro.txt", fs::perms::owner_read);
    fa::WriteAll(game / ".hidden", "x");
    // Read-only gives 1 and a leading dot, the mark of a hidden file, gives 2. A missing file
    // gives 0, the same as a file with neither.
    EXPECT_EQ(Real("file_attributes", {Str("ro.txt"), vt::Real(0)}), 1.0);
    EXPECT_EQ(Real("file_attributes", {Str(".hidden"), vt::Real(0)}), 2.0);
    EXPECT_EQ(Real("file_attributes", {Str("none"), vt::Real(0)}), 0.0);
    fs::permissions(save / "ro.txt", fs::perms::owner_all);
}

TEST_F(FileSystemBuiltins, FindListsSaveAreaFirstAndEachNameOnce)
{
    fa::WriteAll(save / "b.ini", "");
    fa::WriteAll(save / "c.INI", "");
    fa::WriteAll(game / "a.ini", "");
    fa::WriteAll(game / "b.ini", "");
    fa::WriteAll(game / "note.txt", "");
    fs::create_directories(game / "dir.ini");

    // Shows three rules at once: c.INI matches without regard to case, b.ini is in both places but
    // comes up once, and the game folder's a.ini follows the save area's names. dir.ini matches
    // the pattern but is a folder, so it is left out.
    EXPECT_EQ(Text("file_find_first", {Str("*.ini"), vt::Real(0)}), "b.ini");
    EXPECT_EQ(Text("file_find_next", {}), "c.INI");
    EXPECT_EQ(Text("file_find_next", {}), "a.ini");
    EXPECT_EQ(Text("file_find_next", {}), "");
    // Asking again after the end keeps giving an empty name and doesn't start the search over.
    EXPECT_EQ(Text("file_find_next", {}), "");

    // Folders are listed only when asked for.
    std::vector<std::string> all{Text("file_find_first", {Str("*.*"), vt::Real(16)})};
    for (std::string n; !(n = Text("file_find_next", {})).empty();) all.push_back(n);
    EXPECT_NE(std::find(all.begin(), all.end(), "dir.ini"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "note.txt"), all.end());

    Text("file_find_first", {Str("*.ini"), vt::Real(0)});
    // Without the close, the next call would go on to c.INI.
    Call("file_find_close", {});
    EXPECT_EQ(Text("file_find_next", {}), "");
    EXPECT_EQ(Text("file_find_first", {Str("*.none"), vt::Real(0)}), "");
}

using FileNameBuiltins = FileAreaTest;

TEST_F(FileNameBuiltins, Parts)
{
    struct Case {
        const char* builtin;
        const char* name;
        std::string expected;
    };
    // A name without a folder is looked up: shipped.txt gives the game folder, mine.txt the save
    // area, and a name found in neither gives an empty string. A name with a folder is only split
    // as text, so C:\a need not exist.
    const Case cases[] = {
        {"filename_path", "C:\\a\\b.txt", "C:\\a\\"},
        {"filename_dir", "C:\\a\\b.txt", "C:\\a"},
        {"filename_name", "C:\\a\\b.txt", "b.txt"},
        {"filename_ext", "C:\\a\\b.txt", ".txt"},
        {"filename_drive", "C:\\a\\b.txt", "C:"},
        {"filename_ext", "archive.tar.gz", ".gz"},
        {"filename_ext", "plain", ""},
        {"filename_path", "saves/slot.sav", "saves/"},
        {"filename_path", "shipped.txt", game.string() + "/"},
        {"filename_dir", "shipped.txt", game.string()},
        {"filename_path", "mine.txt", save.string() + "/"},
        {"filename_path", "nowhere.txt", ""},
        {"filename_dir", "nowhere.txt", ""},
    };
    fa::WriteAll(game / "shipped.txt", "");
    fa::WriteAll(save / "mine.txt", "");
    for (const Case& c : cases) EXPECT_EQ(Text(c.builtin, {Str(c.name)}), c.expected) << c.builtin << " " << c.name;

    // An old extension is cut with its dot and the new one is joined as given, so file.txt with
    // dat becomes filedat. A name without an extension does get a missing dot added: file with txt
    // becomes file.txt.
    EXPECT_EQ(Text("filename_change_ext", {Str("file.txt"), Str("dat")}), "filedat");
    EXPECT_EQ(Text("filename_change_ext", {Str("file"), Str("txt")}), "file.txt");
    EXPECT_EQ(Text("filename_change_ext", {Str("file"), Str(".txt")}), "file.txt");
    EXPECT_EQ(Text("filename_change_ext", {Str("file"), Str("")}), "file");
}

using ProcessBuiltins = FileAreaTest;

TEST_F(ProcessBuiltins, ProgramsCommandLineAndEnvironment)
{
    // The arguments reach the program as words, never through a shell.
    EXPECT_EQ(Real("execute_program", {Str("touch"), Str("\"made by touch\" second;rm"), vt::Real(1)}), 0.0);
    // The relative names appear in the game folder, so that is where the program runs. The quotes
    // keep "made by touch" one word, and the semicolon is an ordinary character. The check follows
    // at once, so the program must have ended before the call returned.
    EXPECT_TRUE(fs::exists(game / "made by touch"));
    EXPECT_TRUE(fs::exists(game / "second;rm"));
    EXPECT_EQ(Real("execute_program", {Str("brantle-no-such-program"), Str(""), vt::Real(1)}), -1.0);
    EXPECT_EQ(console.text, "Cannot execute brantle-no-such-program\n");

    CommandLine_Parse({"prog", "-game", "x.win"});
    const int count = CommandLine_GetWordCount();
    EXPECT_EQ(Real("parameter_count", {}), double(count));
    EXPECT_EQ(Text("parameter_string", {vt::Real(0)}), CommandLine_GetWord(0));
    // Words are numbered from 0, so the count itself is already past the end. Indexes out of range
    // give an empty string.
    EXPECT_EQ(Text("parameter_string", {vt::Real(count)}), "");
    EXPECT_EQ(Text("parameter_string", {vt::Real(-1)}), "");
    // CommandLine_Parse changed switches shared by the whole process. They are reset and headless
    // is set again so that later tests don't run with the parsed ones.
    Switches_Get() = CommandLineSwitches{};
    Switches_Get().headless = true;

    setenv("BRANTLE_FILE_TEST", "value", 1);
    EXPECT_EQ(Text("environment_get_variable", {Str("BRANTLE_FILE_TEST")}), "value");
    EXPECT_EQ(Text("environment_get_variable", {Str("BRANTLE_FILE_TEST_UNSET")}), "");
}

} // namespace

}  // namespace Function_File_System_test

/*
 * Maps names as a game gives them to real paths and checks where they land: writes go to the save
 * area, reads come from the game folder, and a path outside both comes back as an empty string.
 * Write refusals also leave a line in the fixture's console text, which the tests clear before a
 * check on it. A path outside can be let in through the read and write path lists. Mapping also
 * depends on the process's current folder and the run state's working folder, so tests that move
 * the current folder mostly set it back to the game folder at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IO/FileAreaFixture.h"
#include "IO/File_Folders.h"
#include "IO/File_Names.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryStream.h"
#include "IO/PathList.h"
#include "Platform/MemoryManager.h"

namespace LoadSave_test {

namespace {

using fa::FileAreaTest;
namespace fs = std::filesystem;

using LoadSave = FileAreaTest;

// Has to match the printed text byte for byte, line end included, since the tests compare the
// whole console text.
const char* const Refused = "Error! not allowing save with filename '%s'\n";

std::string RefusedLine(const std::string& full)
{
    // snprintf cuts the line at 1023 characters, so the comparison holds for paths that fit with
    // the message.
    char line[1024];
    std::snprintf(line, sizeof line, Refused, full.c_str());
    return line;
}

TEST_F(LoadSave, PathTable)
{
    const std::string g = game.string(), s = save.string();
    struct Case {
        const char* name;
        bool write;
        std::string expected; // empty: refused
    };
    // A backslash counts as a separator, and dot parts are folded before the area is chosen:
    // "./sub/../c.txt" becomes "c.txt" and is accepted, while "../../x" climbs out of the game
    // folder and is refused.
    const Case cases[] = {
        {"a.txt", false, g + "/a.txt"},
        {"a.txt", true, s + "/a.txt"},
        {"sub\\b.txt", true, s + "/sub/b.txt"},
        {"./sub/../c.txt", true, s + "/c.txt"},
        {"/etc/x", true, ""},
        {"../../x", true, ""},
        {"/etc/x", false, ""},
        {"../../x", false, ""},
    };
    for (const Case& c : cases) {
        console.text.clear();
        const std::string mapped = c.write ? LoadSave_MapWritePath(c.name) : LoadSave_MapReadPath(c.name);
        EXPECT_EQ(mapped, c.expected) << c.name << (c.write ? " (write)" : " (read)");
        if (c.write && c.expected.empty()) {
            // A refused relative name is reported as the full path it resolves to from the game
            // folder. weakly_canonical is used because it accepts a path whose last parts do not
            // exist. An absolute name is reported as it was given.
            const std::string full = fs::weakly_canonical(game / c.name).lexically_normal().string();
            EXPECT_EQ(console.text, RefusedLine(c.name[0] == '/' ? std::string(c.name) : full)) << c.name;
        } else {
            // Covers refused reads too: they return the empty string without printing.
            EXPECT_EQ(console.text, "") << c.name;
        }
    }
    // The cast gives the null the type of a C string; it maps to the same empty string as a
    // refusal.
    EXPECT_EQ(LoadSave_MapWritePath(static_cast<const char*>(nullptr)), "");
}

TEST_F(LoadSave, WritesCreateTheFolderAndReadsLookInTheirArea)
{
    fa::WriteAll(game / "a.txt", "bundle");
    const char text[] = "saved";
    // The array holds six bytes with its terminator; length 5 keeps the zero out of the file.
    ASSERT_TRUE(LoadSave_WriteSaveFile("sub\\b.txt", text, 5));
    EXPECT_EQ(fa::ReadAll(save / "sub" / "b.txt"), "saved");

    size_t length = 0;
    void* block = LoadSave_ReadBundleFile("a.txt", &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(block), length), "bundle");
    // The block belongs to the caller and goes back through MemoryManager_Free.
    MemoryManager_Free(block);
    // Each existence check looks in its own area with no fallback to the other: a.txt is only in
    // the game folder, sub/b.txt only in the save folder.
    EXPECT_TRUE(LoadSave_BundleFileExists("a.txt"));
    EXPECT_FALSE(LoadSave_SaveFileExists("a.txt"));
    EXPECT_TRUE(LoadSave_SaveFileExists("sub/b.txt"));
    EXPECT_FALSE(LoadSave_BundleFileExists("sub/b.txt"));

    // A file of zero bytes is a block of its own with length 0; a folder is no file.
    fa::WriteAll(save / "empty", "");
    // length still holds 6 from reading "bundle", so the 0 expected below shows that the call sets
    // it for an empty file as well.
    block = LoadSave_ReadSaveFile("empty", &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 0u);
    MemoryManager_Free(block);
    EXPECT_FALSE(LoadSave_SaveFileExists("sub"));

    EXPECT_TRUE(LoadSave_DeleteSaveFile("sub/b.txt"));
    EXPECT_FALSE(fs::exists(save / "sub" / "b.txt"));
    EXPECT_FALSE(LoadSave_WriteSaveFile("/etc/brantle_refused", text, 5));
}

TEST_F(LoadSave, DialogPathsAndSafetyOfPrefixes)
{
    const std::string outside = (root / "elsewhere" / "x.sav").string();
    EXPECT_EQ(LoadSave_MapWritePath(outside), "");

    // Once a save dialog returned it, it is written where it is, silently.
    PathList_Add(PathList_Write(), outside.c_str(), false);
    console.text.clear();
    EXPECT_EQ(LoadSave_MapWritePath(outside), outside);
    EXPECT_EQ(console.text, "");

    // A dialog path inside the game folder still goes to the save area, with a warning.
    const std::string inGame = (game / "slot.sav").string();
    PathList_Add(PathList_Write(), inGame.c_str(), false);
    console.text.clear();
    // The part below the game folder is kept and put under the save folder, even though the list
    // holds the exact path.
    EXPECT_EQ(LoadSave_MapWritePath(inGame), save.string() + "/slot.sav");
    EXPECT_EQ(console.text, "Warning! Save location - redirected to: '" + save.string() + "/slot.sav'\n");

    // Open dialogs admit exact paths for reading; another letter case is another file.
    const std::string chosen = (root / "docs" / "Readme.txt").string();
    EXPECT_EQ(LoadSave_MapReadPath(chosen), "");
    PathList_Add(PathList_Read(), chosen.c_str(), false);
    EXPECT_EQ(LoadSave_MapReadPath(chosen), chosen);
    EXPECT_EQ(LoadSave_MapReadPath((root / "docs" / "README.txt").string()), "");

    // Prefix entries take whole folder names only.
    PathList_Add(PathList_Write(), (root / "tmp").string().c_str(), true);
    // The last argument of PathList_Add marks a prefix entry. With root/tmp as prefix,
    // root/tmp/a/b matches, but root/tmp2/x does not, although its text begins with the same
    // characters.
    EXPECT_TRUE(PathList_Contains(PathList_Write(), (root / "tmp" / "a" / "b").string()));
    EXPECT_TRUE(PathList_ContainsPrefix(PathList_Write(), (root / "tmp").string()));
    EXPECT_FALSE(PathList_Contains(PathList_Write(), (root / "tmp2" / "x").string()));
    // The outside path is in this list, but as an exact entry, and ContainsPrefix answers for
    // prefix entries alone.
    EXPECT_FALSE(PathList_ContainsPrefix(PathList_Write(), outside));

    // The save folder read through the read mapping is not readable.
    EXPECT_EQ(LoadSave_MapReadPath((save / "a.txt").string()), "");
    // A full path already in the save area maps to itself.
    EXPECT_EQ(LoadSave_MapWritePath((save / "a.txt").string()), save.string() + "/a.txt");
}

TEST_F(LoadSave, FolderPrefixesCompareWholeNames)
{
    // A sibling folder whose name merely starts like the save folder's is outside it.
    Runner_SetSaveDirectory((root / "sa").string() + "/");
    // root/sav/x shares its first letters with both the save folder root/sa and the current folder
    // root/save, yet lies in neither. The working folder is cleared so that it plays no part in
    // the answer.
    fs::current_path(root / "save");
    RunState_Get().workingDirectory.clear();
    EXPECT_EQ(LoadSave_MapWritePath((root / "sav" / "x").string()), "");
    // The current folder belongs to the whole process and would otherwise carry over past this
    // test.
    fs::current_path(game);
}

// From a current folder outside the game's, the game folder is read through
// the working folder; without one it is as closed as any other folder.
TEST_F(LoadSave, TheGameFolderIsReadThroughTheWorkingFolder)
{
    fs::create_directories(root / "elsewhere");
    fs::current_path(root / "elsewhere");
    const std::string inGame = (game / "a.txt").string();
    EXPECT_EQ(LoadSave_MapReadPath(inGame), inGame);
    // A relative name is read from the working folder here, not from the current folder, which is
    // root/elsewhere.
    EXPECT_EQ(LoadSave_MapReadPath("b.txt"), game.string() + "/b.txt");
    RunState_Get().workingDirectory.clear();
    EXPECT_EQ(LoadSave_MapReadPath(inGame), "");
    fs::current_path(game);
}

TEST_F(LoadSave, SaveFolderInsideTheCurrentFolderIsNotNestedAgain)
{
    fs::current_path(root);
    // The path lies under the current folder and under the save folder at once. The save folder
    // has to be matched first; taking the part below root instead would give save/save/x.ini.
    EXPECT_EQ(LoadSave_MapWritePath((save / "x.ini").string()), save.string() + "/x.ini");
    // Relative to root the name keeps its "game" part, so the file lands in save/game and not
    // directly in save.
    EXPECT_EQ(LoadSave_MapWritePath("game/y.ini"), save.string() + "/game/y.ini");
}

TEST_F(LoadSave, WithoutASaveFolderEveryWriteIsRefused)
{
    Runner_SetSaveDirectory("");
    EXPECT_EQ(LoadSave_MapWritePath("a.txt"), "");
    EXPECT_EQ(console.text, RefusedLine(game.string() + "/a.txt"));
}

TEST_F(LoadSave, OverlongPathsAreRefused)
{
    // The name alone fills the whole capacity, before a folder or a terminator is added, so
    // neither mapping can return it cut short.
    const std::string longName(LoadSave_PathCapacity, 'n');
    EXPECT_EQ(LoadSave_MapWritePath(longName), "");
    EXPECT_EQ(LoadSave_MapReadPath(longName), "");
}

TEST_F(LoadSave, DirectoryTreeAndNameParts)
{
    const std::string deep = (save / "a" / "b" / "c").string() + "/";
    EXPECT_TRUE(File_CreateDirectoryTree(deep));
    EXPECT_TRUE(fs::is_directory(save / "a" / "b" / "c"));
    // Making a tree that already exists counts as success, while an empty path or a file standing
    // in the way fails.
    EXPECT_TRUE(File_CreateDirectoryTree(deep));
    EXPECT_FALSE(File_CreateDirectoryTree(""));
    fa::WriteAll(save / "file", "x");
    EXPECT_FALSE(File_CreateDirectoryTree((save / "file" / "sub").string()));

    // Only the last dot counts, and the extension includes it.
    EXPECT_EQ(File_ExtensionOf("archive.tar.gz"), ".gz");
    EXPECT_EQ(File_ExtensionOf("noext"), "");
    EXPECT_EQ(File_DirectoryOf("name"), "");
    EXPECT_EQ(File_DirectoryOf("/name"), "");
    // The cut is at the last separator of either kind, and the separators before it stay as
    // written. For "/name" nothing is left in front of the cut, so the result is empty.
    EXPECT_EQ(File_DirectoryOf("a\\b/c"), "a\\b");
    EXPECT_EQ(File_NameOf("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(File_DriveOf("C:\\a"), "C:");
    EXPECT_EQ(File_DriveOf("/a"), "");
}

} // namespace

TEST_F(LoadSave, MemoryStreamLoadsAFileFromTheSaveAreaFirstThenTheBundle)
{
    fa::WriteAll(game / "s.bin", "bundle-bytes");
    MemoryStream stream(4);
    stream.SetPosition(2);
    // "bundle-" takes the first 7 of 12 bytes, which leaves the 5 bytes of "bytes". The stream's
    // size becomes that count, whatever size it was made with.
    stream.LoadFile("s.bin", 7);
    ASSERT_EQ(stream.GetSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 5), "bytes");
    EXPECT_EQ(stream.GetPosition(), 2); // the position is left as it was

    fa::WriteAll(save / "s.bin", "save");
    // The bundle still has its own s.bin, so getting "save" shows that the save area wins.
    stream.LoadFile("s.bin", 0);
    ASSERT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 4), "save");

    // Missing files and offsets at or past the end leave the stream empty.
    for (int64_t offset : {int64_t(4), int64_t(100), int64_t(-1)}) {
        // The file holds 4 bytes, so offset 4 is exactly its end; a negative offset gives an empty
        // stream as well.
        stream.LoadFile("s.bin", offset);
        EXPECT_EQ(stream.GetSize(), 0) << offset;
    }
    stream.LoadFile("missing.bin", 0);
    EXPECT_EQ(stream.GetSize(), 0);
}

}  // namespace LoadSave_test

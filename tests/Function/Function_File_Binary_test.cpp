/*
 * Calls the file_bin_* builtins and the older file_* text builtins by name, and checks the results
 * on disk in two folders: the game area with the shipped files and the save area that receives
 * writes. Binary files are addressed by the number file_bin_open returns, and their content is
 * checked after a close or a shutdown. The text builtins take no number and work on the file
 * opened last, so each sequence has to close before it opens the next. FileBinary and FileLegacy
 * are two names for the same fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IO/FileAreaFixture.h"

namespace Function_File_Binary_test {

namespace {

using fa::FileAreaTest;
using vt::Str;
namespace fs = std::filesystem;

using FileBinary = FileAreaTest;

TEST_F(FileBinary, ModesReadWriteAndSaveAtClose)
{
    fa::WriteAll(game / "b.dat", std::string("\x01\x02\x03", 3));
    // Mode 0 reads the shipped file; writes change nothing and say nothing.
    const double r = Real("file_bin_open", {Str("b.dat"), vt::Real(0)});
    // The first file opened gets number 1. The test stops here on failure, since the calls that
    // follow need a valid number.
    ASSERT_EQ(r, 1.0);
    EXPECT_EQ(Real("file_bin_size", {vt::Real(r)}), 3.0);
    EXPECT_EQ(Real("file_bin_read_byte", {vt::Real(r)}), 1.0);
    Call("file_bin_write_byte", {vt::Real(r), vt::Real(9)});
    Call("file_bin_seek", {vt::Real(r), vt::Real(2)});
    EXPECT_EQ(Real("file_bin_position", {vt::Real(r)}), 2.0);
    EXPECT_EQ(Real("file_bin_read_byte", {vt::Real(r)}), 3.0);
    // Checked before the read past the end, so it shows that the refused write made no report.
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    // The last read left the position at 3, which is the size, so nothing is left: the result is 0
    // and an error.
    EXPECT_EQ(Real("file_bin_read_byte", {vt::Real(r)}), 0.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Error reading byte.");
    Call("file_bin_close", {vt::Real(r)});
    EXPECT_FALSE(fs::exists(save / "b.dat"));

    // Mode 2 loads the content and saves the changed copy into the save area.
    const double rw = Real("file_bin_open", {Str("b.dat"), vt::Real(2)});
    Call("file_bin_seek", {vt::Real(rw), vt::Real(1)});
    // Only the low byte is written: 0x1FF becomes 0xFF. The bytes on either side keep their loaded
    // values.
    Call("file_bin_write_byte", {vt::Real(rw), vt::Real(0x1FF)});
    Call("file_bin_close", {vt::Real(rw)});
    EXPECT_EQ(fa::ReadAll(save / "b.dat"), std::string("\x01\xFF\x03", 3));
    EXPECT_EQ(fa::ReadAll(game / "b.dat"), std::string("\x01\x02\x03", 3));

    // Mode 1 starts empty and replaces the file at close; it cannot be read.
    const double w = Real("file_bin_open", {Str("b.dat"), vt::Real(1)});
    // The save area already holds three bytes from the mode 2 pass, yet the size starts at 0.
    EXPECT_EQ(Real("file_bin_size", {vt::Real(w)}), 0.0);
    Call("file_bin_write_byte", {vt::Real(w), vt::Real(65)});
    // The mode 0 part left the same message behind, which would satisfy the check below by itself.
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Real("file_bin_read_byte", {vt::Real(w)}), 0.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Error reading byte.");
    Call("file_bin_close", {vt::Real(w)});
    EXPECT_EQ(fa::ReadAll(save / "b.dat"), "A");
}

TEST_F(FileBinary, RewriteEmptiesAndMisuseIsReported)
{
    const double id = Real("file_bin_open", {Str("sub/r.dat"), vt::Real(1)});
    Call("file_bin_write_byte", {vt::Real(id), vt::Real(1)});
    // Drops the byte 1 and returns to the start, so the file ends up holding only the 2. The
    // folder "sub" is created along the way.
    Call("file_bin_rewrite", {vt::Real(id)});
    Call("file_bin_write_byte", {vt::Real(id), vt::Real(2)});
    Call("file_bin_close", {vt::Real(id)});
    EXPECT_EQ(fa::ReadAll(save / "sub" / "r.dat"), "\x02");

    struct Misuse {
        const char* builtin;
        const char* message;
    };
    // The number is used after its file was closed. These calls then return undefined and not a
    // number, each with its own message.
    const Misuse misuses[] = {
        {"file_bin_rewrite", "Trying to rewrite unopened file."},
        {"file_bin_close", "Trying to close unopened file."},
        {"file_bin_size", "File is not opened."},
        {"file_bin_read_byte", "File is not opened."},
    };
    for (const Misuse& m : misuses) {
        Error_ClearLastRuntimeMessage();
        EXPECT_TRUE(IsUndefined(m.builtin, {vt::Real(id)})) << m.builtin;
        EXPECT_STREQ(Error_LastRuntimeMessage(), m.message) << m.builtin;
    }

    // The console text accumulates, and the comparison below is for the whole text.
    console.text.clear();
    EXPECT_EQ(Real("file_bin_open", {Str("missing.dat"), vt::Real(0)}), -1.0);
    EXPECT_EQ(console.text, "Error opening binary file missing.dat\n");
}

TEST_F(FileBinary, ShutdownSavesFilesStillOpen)
{
    const double id = Real("file_bin_open", {Str("open.dat"), vt::Real(1)});
    Call("file_bin_write_byte", {vt::Real(id), vt::Real(66)});
    File_CloseAllBinary();
    EXPECT_EQ(fa::ReadAll(save / "open.dat"), "B");
    // Slot 1 belongs to the first file opened, so a null here means that the shutdown also
    // released it.
    EXPECT_EQ(File_BinarySlotInUse(1), nullptr);
}

using FileLegacy = FileAreaTest;

TEST_F(FileLegacy, WritesIntoTheSaveAreaAndReadsBack)
{
    Call("file_open_write", {Str("legacy.txt")});
    Call("file_write_string", {Str("first")});
    Call("file_writeln", {});
    Call("file_write_real", {vt::Real(2.5)});
    Call("file_writeln", {});
    Call("file_write_string", {Str("last")});
    Call("file_close", {});
    // A line end is written as CR LF, and a real right-aligned in ten characters with four
    // decimals.
    EXPECT_EQ(fa::ReadAll(save / "legacy.txt"), "first\r\n    2.5000\r\nlast");

    Call("file_open_read", {Str("legacy.txt")});
    // Reading a string stops before the line end without consuming it. The real that follows skips
    // that line end and the padding, so no file_readln is needed between them.
    EXPECT_EQ(Text("file_read_string", {}), "first");
    EXPECT_EQ(Real("file_read_real", {}), 2.5);
    // Returns what is left of the line after the number, with its CR LF given as a single "\n".
    EXPECT_EQ(Text("file_readln", {}), "\n");
    EXPECT_EQ(Text("file_read_string", {}), "last");
    EXPECT_EQ(Real("file_eof", {}), 1.0);
    Call("file_close", {});

    Error_ClearLastRuntimeMessage();
    EXPECT_TRUE(IsUndefined("file_read_string", {}));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "File not opened for reading.");
    EXPECT_TRUE(IsUndefined("file_eof", {}));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "File is not opened for reading.");
    Call("file_write_string", {Str("x")});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "File not opened for writing.");

    // Writes outside the save area are refused like every other write.
    Call("file_open_write", {Str("../../escape.txt")});
    // Two levels up from the save area is the parent of the test root.
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.txt"));
    EXPECT_NE(console.text.find("Error! not allowing save with filename"), std::string::npos);
}

// file_open_read takes the name as given; a name only the save area holds
// (what file_open_write made) is read from there.
TEST_F(FileLegacy, ReadsTheNameAsGivenBeforeTheSaveAreaCopy)
{
    // The order is the reverse of load_csv and the file digests, which look in the save area
    // first. Each copy holds the name of its area, so the text read tells where it came from.
    const struct {
        const char* name;
        const char* inGame; // null: absent
        const char* inSave;
        const char* read;   // null: nothing opens
    } cases[] = {
        {"both.txt", "game", "save", "game"},
        {"saved.txt", nullptr, "save", "save"},
        {"shipped.txt", "game", nullptr, "game"},
        {"none.txt", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inGame) fa::WriteAll(game / c.name, c.inGame);
        if (c.inSave) fa::WriteAll(save / c.name, c.inSave);
        Error_ClearLastRuntimeMessage();
        Call("file_open_read", {Str(c.name)});
        if (c.read) {
            EXPECT_EQ(Text("file_read_string", {}), c.read);
        } else {
            EXPECT_TRUE(IsUndefined("file_read_string", {}));
            EXPECT_STREQ(Error_LastRuntimeMessage(), "File not opened for reading.");
        }
        // Also runs when nothing was opened, so each row starts without an open file.
        Call("file_close", {});
    }
    // Not mapped: a full path outside both areas is read as it is.
    fa::WriteAll(root / "elsewhere.txt", "outside");
    Call("file_open_read", {Str((root / "elsewhere.txt").string().c_str())});
    EXPECT_EQ(Text("file_read_string", {}), "outside");
    Call("file_close", {});
}

} // namespace

}  // namespace Function_File_Binary_test

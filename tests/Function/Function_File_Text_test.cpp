/*
 * Checks the text file builtins and the BufferFile under them by laying files in the game folder
 * or the save area and comparing results, messages and the bytes left on disk. An open returns an
 * id, counted from 1, that the other calls take until the close frees it for reuse. Written text
 * stays in memory and reaches the save area only at the close. Misuse is reported through the last
 * runtime error message, which the tests clear before each case that reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IO/BufferFile.h"
#include "IO/FileAreaFixture.h"

namespace Function_File_Text_test {

namespace {

using fa::FileAreaTest;
using vt::Real;
using vt::Str;
namespace fs = std::filesystem;

using FileText = FileAreaTest;

TEST_F(FileText, ReadsStringsLinesAndEnd)
{
    fa::WriteAll(game / "t.txt", "abc\r\ndef");
    const double id = this->Real("file_text_open_read", {Str("t.txt")});
    ASSERT_EQ(id, 1.0);
    // Reading a string stops in front of the line end without taking it, which is why eoln is true
    // next and readln still returns the \r\n.
    EXPECT_EQ(Text("file_text_read_string", {vt::Real(id)}), "abc");
    EXPECT_EQ(this->Real("file_text_eoln", {vt::Real(id)}), 1.0);
    EXPECT_EQ(Text("file_text_readln", {vt::Real(id)}), "\r\n");
    EXPECT_EQ(Text("file_text_read_string", {vt::Real(id)}), "def");
    EXPECT_EQ(this->Real("file_text_eof", {vt::Real(id)}), 1.0);
    EXPECT_EQ(Text("file_text_readln", {vt::Real(id)}), "");
    // Reading past the end gives empty strings and is no error, as the message count at the end
    // confirms.
    EXPECT_EQ(Text("file_text_read_string", {vt::Real(id)}), "");
    EXPECT_TRUE(IsUndefined("file_text_close", {vt::Real(id)}));
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(FileText, SaveAreaWinsAndByteOrderMarkIsSkipped)
{
    fa::WriteAll(game / "t.txt", "bundle");
    // The text after \xBF must not begin with a hex digit, or the compiler would take it as part
    // of the escape.
    fa::WriteAll(save / "t.txt", "\xEF\xBB\xBFsaved 2.5e1 x");
    const double id = this->Real("file_text_open_read", {Str("t.txt")});
    EXPECT_EQ(Text("file_text_read_string", {vt::Real(id)}), "saved 2.5e1 x");
    Call("file_text_close", {vt::Real(id)});

    const double again = this->Real("file_text_open_read", {Str("t.txt")});
    EXPECT_EQ(again, 1.0);  // the closed id is free again
    // The file has no line end, so one readln consumes all of it and reaches the end.
    Text("file_text_readln", {vt::Real(again)});
    EXPECT_EQ(this->Real("file_text_eof", {vt::Real(again)}), 1.0);

    fa::WriteAll(save / "bom", "\xEF\xBB\xBF");
    const double bom = this->Real("file_text_open_read", {Str("bom")});
    // A file that holds nothing but the mark counts as empty, so it is at its end as soon as it is
    // opened.
    EXPECT_EQ(this->Real("file_text_eof", {vt::Real(bom)}), 1.0);

    fa::WriteAll(save / "n.txt", "  2.5e1 7");
    const double n = this->Real("file_text_open_read", {Str("n.txt")});
    // Leading spaces are skipped and the exponent is read, so 2.5e1 gives 25. With no number left,
    // the third read gives 0.
    EXPECT_EQ(this->Real("file_text_read_real", {vt::Real(n)}), 25.0);
    EXPECT_EQ(this->Real("file_text_read_real", {vt::Real(n)}), 7.0);  // runs to the very end
    EXPECT_EQ(this->Real("file_text_read_real", {vt::Real(n)}), 0.0);
}

TEST_F(FileText, WritesCrLfAndSavesOnlyAtClose)
{
    const double id = this->Real("file_text_open_write", {Str("out\\w.txt")});
    ASSERT_EQ(id, 1.0);
    // The lone \n is written as \r\n, while the \r\n already in the text is not doubled.
    Call("file_text_write_string", {vt::Real(id), Str("a\nb\r\nc")});
    Call("file_text_writeln", {vt::Real(id)});
    Call("file_text_write_real", {vt::Real(id), vt::Real(0.5)});
    EXPECT_FALSE(fs::exists(save / "out" / "w.txt"));
    Call("file_text_close", {vt::Real(id)});
    // The real is followed by one space, which keeps a number written after it apart.
    EXPECT_EQ(fa::ReadAll(save / "out" / "w.txt"), "a\r\nb\r\nc\r\n0.5 ");
    EXPECT_FALSE(fs::exists(game / "out"));
}

TEST_F(FileText, AppendToAShippedFileContinuesACopyInTheSaveArea)
{
    fa::WriteAll(game / "log.txt", "one\r\n");
    // The shipped text has to be carried over first, as the save area has no log.txt yet to append
    // to.
    const double id = this->Real("file_text_open_append", {Str("log.txt")});
    Call("file_text_write_string", {vt::Real(id), Str("two")});
    Call("file_text_close", {vt::Real(id)});
    EXPECT_EQ(fa::ReadAll(save / "log.txt"), "one\r\ntwo");
    EXPECT_EQ(fa::ReadAll(game / "log.txt"), "one\r\n");
}

TEST_F(FileText, FromStringAndFailures)
{
    const double id = this->Real("file_text_open_from_string", {Str("x\ny")});
    EXPECT_EQ(Text("file_text_read_string", {vt::Real(id)}), "x");
    // A real in place of the string is refused with -1 and a console line.
    EXPECT_EQ(this->Real("file_text_open_from_string", {vt::Real(3)}), -1.0);
    EXPECT_EQ(console.text, "ERROR!!! :: wrong type for filename\n");

    console.text.clear();
    EXPECT_EQ(this->Real("file_text_open_read", {Str("missing.txt")}), -1.0);
    EXPECT_EQ(console.text, "ERROR!!! :: Failed to open file: missing.txt\n");

    struct Misuse {
        const char* builtin;
        double id;
        const char* message;
    };
    // Three kinds of bad id: 7 is in range but not open, 0 lies below the first id, and 40 lies
    // above the 31 that can be open at once.
    const Misuse misuses[] = {
        {"file_text_read_string", 7, "File is not opened for reading."},
        {"file_text_eof", 0, "File is not opened for reading."},
        {"file_text_writeln", 7, "File not opened for writing."},
        {"file_text_close", 40, "Trying to close text file that has not been opened."},
    };
    for (const Misuse& m : misuses) {
        Error_ClearLastRuntimeMessage();
        EXPECT_TRUE(IsUndefined(m.builtin, {vt::Real(m.id)})) << m.builtin;
        EXPECT_STREQ(Error_LastRuntimeMessage(), m.message) << m.builtin;
    }
    // Writing to a file open for reading is misuse too.
    Error_ClearLastRuntimeMessage();
    // id still belongs to the string opened for reading at the top of this test.
    Call("file_text_write_string", {vt::Real(id), Str("z")});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "File not opened for writing.");
}

TEST_F(FileText, The32ndOpenFileIsRefused)
{
    fa::WriteAll(save / "t.txt", "x");
    // Ids run from 1 to 31 with none closed in between, and the same file may be open for reading
    // many times.
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(this->Real("file_text_open_read", {Str("t.txt")}), double(i));
    EXPECT_EQ(this->Real("file_text_open_read", {Str("t.txt")}), -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Cannot open another file (maximum exceeded).");
}

TEST(BufferFile, SeekGetCharAndGaps)
{
    BufferFile* f = BufferFile_OpenFromMemory("abc", 3);
    EXPECT_EQ(BufferFile_Seek(f, -5, 0), 0u);
    // Origin 2 counts back from the end: 3 - 1 is 2. The next seek, 3 - 9, would be negative and
    // stops at 0, as the first one did.
    EXPECT_EQ(BufferFile_Seek(f, 1, 2), 2u);
    EXPECT_EQ(BufferFile_Seek(f, 9, 2), 0u);
    EXPECT_EQ(BufferFile_Seek(f, 10, 1), 10u);  // not bounded above
    EXPECT_EQ(BufferFile_Seek(f, 1, 7), 10u);   // unknown origin leaves it
    // Position 10 is past the three bytes, so 0xFF comes back, yet the position still moves on to
    // 11.
    EXPECT_EQ(BufferFile_GetChar(f), 0xFF);
    EXPECT_EQ(BufferFile_Tell(f), 11u);
    // Writing past the end fills the gap with zeros.
    BufferFile_Seek(f, 5, 0);
    BufferFile_Write("Z", 1, 1, f);
    ASSERT_EQ(f->length, 6u);
    // Bytes 3 and 4 are the filled gap. Both strings are built with a length of 6, since they
    // would otherwise end at the first zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f->data), 6), std::string("abc\0\0Z", 6));
    BufferFile_Close(f);
}

} // namespace

}  // namespace Function_File_Text_test

/*
 * Checks INI handling at two levels: the parser and writer on text in memory or a file given by
 * its path, then the script functions that work on one current INI. Those functions share state:
 * opening makes an INI current, reads and writes go to it in memory, and closing it or opening
 * another puts changes on disk. The fixture supplies separate game and save folders, so the tests
 * can tell which copy is read and that only the save copy is written. Files are compared byte for
 * byte, which makes key order, quotes and line ends part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "IO/FileAreaFixture.h"
#include "IO/IniFile.h"
#include "IO/Ini_Current.h"
#include "Platform/MemoryManager.h"

namespace IniFile_test {

namespace {

using fa::FileAreaTest;
using vt::Str;
namespace fs = std::filesystem;

std::string Serialised(IniFile& ini)
{
    // The caller owns the serialised buffer and must return it to the memory manager, so the text
    // is copied out before the free.
    char* text = ini.Serialise();
    std::string s = text;
    MemoryManager_Free(text);
    return s;
}

TEST(IniFile, ParsingRules)
{
    IniFile ini;
    const std::string text =
        "\xEF\xBB\xBFignored=1\n[A]\n  key  =  spaced value  \n"
        "q=\"a # b\" trailing\nu=a # b\nempty=\ncommented=; nothing\n"
        "# comment\nafter=1\n[B]\nk=1\nk=2\nsq='x\n[ C ]\nlast=end";
    ini.Parse(text.data(), text.size());
    // A key before the first section header belongs to no section. A key with nothing after its
    // equals sign, or only a comment there, is not found at all, so callers get their default
    // rather than an empty string.
    EXPECT_EQ(ini.FindKey("A", "ignored"), nullptr);
    EXPECT_STREQ(ini.FindKey("A", "key"), "spaced value");
    EXPECT_STREQ(ini.FindKey("A", "q"), "a # b");
    EXPECT_STREQ(ini.FindKey("A", "u"), "a");
    EXPECT_EQ(ini.FindKey("A", "empty"), nullptr);
    EXPECT_EQ(ini.FindKey("A", "commented"), nullptr);
    EXPECT_STREQ(ini.FindKey("A", "after"), "1");
    EXPECT_STREQ(ini.FindKey("B", "k"), "2");  // the last of duplicates
    EXPECT_STREQ(ini.FindKey("B", "sq"), "x");
    EXPECT_STREQ(ini.FindKey(" C ", "last"), "end");  // names are not trimmed
    EXPECT_EQ(ini.FindKey("b", "k"), nullptr);
    EXPECT_EQ(ini.FindKey(nullptr, "k"), nullptr);
    EXPECT_EQ(ini.ReadInt("B", "k", 9), 2);
    EXPECT_EQ(ini.ReadInt("B", "none", 9), 9);
}

TEST(IniFile, WrittenBackInReverseOrderWithWritesInFront)
{
    IniFile ini;
    const std::string text = "[A]\nx=1\ny=2\n[B]\nx=3\ny=4\n";
    ini.Parse(text.data(), text.size());
    ini.Write("A", "z", "5");
    // New sections and keys go in front of older ones, so x, y, then the written z come out as z,
    // y, x. Parsing that output reverses it once more, which is why a second round trip restores
    // the first order.
    EXPECT_EQ(Serialised(ini), "[B]\r\ny=\"4\"\r\nx=\"3\"\r\n[A]\r\nz=\"5\"\r\ny=\"2\"\r\nx=\"1\"\r\n");

    // Read again, the first order returns.
    IniFile again;
    const std::string first = Serialised(ini);
    again.Parse(first.data(), first.size());
    EXPECT_EQ(Serialised(again), "[A]\r\nx=\"1\"\r\ny=\"2\"\r\nz=\"5\"\r\n[B]\r\nx=\"3\"\r\ny=\"4\"\r\n");

    EXPECT_TRUE(ini.DeleteKey("A", "y"));
    EXPECT_FALSE(ini.DeleteKey("A", "y"));
    EXPECT_TRUE(ini.DeleteSection("B"));
    EXPECT_FALSE(ini.Write(nullptr, "k", "v"));
    EXPECT_EQ(Serialised(ini), "[A]\r\nz=\"5\"\r\nx=\"1\"\r\n");
}

TEST(IniFile, OptionsFileByFullPath)
{
    const std::string path = ::testing::TempDir() + "inifile_test.ini";
    {
        std::ofstream f(path, std::ios::binary);
        f << "[Windows]\nSleepMargin=8";  // no final line end
    }
    IniFile ini(path, false);
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_STREQ(ini.FindKey("Windows", "SleepMargin"), "8");
    IniFile missing(path + ".none", false);
    EXPECT_FALSE(missing.IsLoaded());
    std::remove(path.c_str());
}

// The options file is read up to 4 MB: a file of exactly that size is read
// whole and silently; one byte more cuts it, drops the line the cut fell in
// and says so.
TEST(IniFile, OptionsFileIsReadUpToACap)
{
    const std::string path = ::testing::TempDir() + "inifile_cap_test.ini";
    const size_t cap = size_t(4) << 20;
    const struct {
        const char* last;
        bool cut;
    } cases[] = {{"last=2", false}, {"last=22", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const std::string head = "[S]\nfirst=1\n#";
        const size_t tail = std::strlen(c.last) + 1;  // "\n" before it
        // The filler is one long comment line, so it adds no key. 13 bytes of head, the filler, a
        // line end and the 6 bytes of "last=2" make exactly 4,194,304; "last=22" makes one more.
        const size_t lengthWithoutCut = cap - head.size() - std::strlen("last=2") - 1;
        {
            std::ofstream f(path, std::ios::binary);
            f << head << std::string(lengthWithoutCut, 'x') << '\n' << c.last;
        }
        ASSERT_EQ(fs::file_size(path), cap - 6 - 1 + tail);
        fa::RecordingConsole console;
        tagIConsole* old = Console_Output();
        Console_SetOutput(&console);
        IniFile ini(path, false);
        // The recorder is local to this loop pass, so the old console is put back before anything
        // can leave the test and keep a pointer to it.
        Console_SetOutput(old);
        EXPECT_STREQ(ini.FindKey("S", "first"), "1");
        if (c.cut) {
            // The cut leaves "last=2", which looks like a whole line with a wrong value. That is
            // why the last line is dropped and not parsed.
            EXPECT_EQ(ini.FindKey("S", "last"), nullptr);
            EXPECT_NE(console.text.find("only its first 4 MB are read"), std::string::npos) << console.text;
        } else {
            EXPECT_STREQ(ini.FindKey("S", "last"), "2");
            EXPECT_EQ(console.text, "");
        }
    }
    std::remove(path.c_str());
}

TEST(IniFile, BinaryDataAndUnclosedHeadersDoNotCrash)
{
    std::string junk;
    // 131 is odd, so the low byte runs through all 256 values, 16 times over, including zeros,
    // line ends, quotes and brackets.
    for (int i = 0; i < 4096; ++i) junk.push_back(char((i * 131) & 0xFF));
    IniFile ini;
    ini.Parse(junk.data(), junk.size());
    const std::string cut = "[A]\nk=\"open";
    ini.Parse(cut.data(), cut.size());
    EXPECT_STREQ(ini.FindKey("A", "k"), "open");
    const std::string unclosed = "[A]\nk=1\n[B";
    ini.Parse(unclosed.data(), unclosed.size());
    EXPECT_STREQ(ini.FindKey("A", "k"), "1");
    // Each Parse replaces what was there before, and null text counts as empty whatever length
    // comes with it, so no section remains.
    ini.Parse(nullptr, 10);
    EXPECT_EQ(ini.Sections(), nullptr);
}

using IniBuiltins = FileAreaTest;

TEST_F(IniBuiltins, NewFileWrittenExactlyAtClose)
{
    Call("ini_open", {Str("cfg\\new.ini")});
    Call("ini_write_string", {Str("s"), Str("k"), Str("v")});
    EXPECT_FALSE(fs::exists(save / "cfg" / "new.ini"));
    EXPECT_EQ(Text("ini_close", {}), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(fa::ReadAll(save / "cfg" / "new.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_FALSE(fs::exists(game / "cfg"));  // the folder is made in the save area only

    Call("ini_open", {Str("cfg/new.ini")});
    Call("ini_write_real", {Str("s"), Str("n"), vt::Real(1)});
    // A real is stored as text with six decimals, while a real given as the default, as in the 5
    // below, comes back without them.
    EXPECT_EQ(Text("ini_read_string", {Str("s"), Str("n"), Str("")}), "1.000000");
    EXPECT_EQ(Real("ini_read_real", {Str("s"), Str("n"), vt::Real(0)}), 1.0);
    EXPECT_EQ(Text("ini_read_string", {Str("s"), Str("none"), vt::Real(5)}), "5");
    EXPECT_EQ(Real("ini_key_exists", {Str("s"), Str("k")}), 1.0);
    EXPECT_EQ(Real("ini_section_exists", {Str("t")}), 0.0);
    // Opening another writes this one back.
    Call("ini_open_from_string", {Str("[x]\ny=2\n")});
    // The file held k when it was opened, so the n written later stands in front of it.
    EXPECT_EQ(fa::ReadAll(save / "cfg" / "new.ini"), "[s]\r\nn=\"1.000000\"\r\nk=\"v\"\r\n");
    EXPECT_EQ(Text("ini_read_string", {Str("x"), Str("y"), Str("")}), "2");
    Call("ini_write_string", {Str("x"), Str("y"), Str("3")});
    EXPECT_EQ(Text("ini_close", {}), "[x]\r\ny=\"3\"\r\n");
    EXPECT_EQ(Text("ini_close", {}), "");
}

TEST_F(IniBuiltins, SaveCopyWinsAndUnchangedFilesAreNotWritten)
{
    fa::WriteAll(game / "s.ini", "[a]\nk=bundle\n");
    fa::WriteAll(save / "s.ini", "[a]\nk=save\n");
    Call("ini_open", {Str("s.ini")});
    EXPECT_EQ(Text("ini_read_string", {Str("a"), Str("k"), Str("")}), "save");
    Call("ini_close", {});
    // A rewrite would have brought quotes and CR LF line ends; the old bytes show that closing an
    // unchanged INI writes nothing.
    EXPECT_EQ(fa::ReadAll(save / "s.ini"), "[a]\nk=save\n");

    fa::WriteAll(game / "only.ini", "[a]\nk=1\n");
    Call("ini_open", {Str("only.ini")});
    // This section, key and value together are a command: the INI is written out at once, though
    // nothing changed, and the section is not stored. The output goes to the save folder even
    // though the file was read from the game folder.
    Call("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("NOW")});
    EXPECT_EQ(fa::ReadAll(save / "only.ini"), "[a]\r\nk=\"1\"\r\n");
    EXPECT_EQ(Real("ini_section_exists", {Str("SYSTEM_COMMAND")}), 0.0);
    EXPECT_EQ(fa::ReadAll(game / "only.ini"), "[a]\nk=1\n");
}

TEST_F(IniBuiltins, NoCurrentIniIsMisuse)
{
    struct Misuse {
        const char* builtin;
        int argc;
        const char* message;
    };
    const Misuse misuses[] = {
        {"ini_read_string", 3, "Trying to read from undefined INI file"},
        {"ini_write_string", 3, "Trying to read from undefined INI file"},
        {"ini_key_exists", 2, "Trying to read from undefined INI file"},
        {"ini_key_delete", 2, "Trying to change undefined INI file"},
        {"ini_section_delete", 1, "Trying to change undefined INI file"},
    };
    for (const Misuse& m : misuses) {
        // Clearing before each call also restarts the message count, so the check for 1 below
        // means one report per call.
        Error_ClearLastRuntimeMessage();
        RValue r = m.argc == 3   ? CallRaw(m.builtin, {Str("s"), Str("k"), Str("d")})
                   : m.argc == 2 ? CallRaw(m.builtin, {Str("s"), Str("k")})
                                 : CallRaw(m.builtin, {Str("s")});
        EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED) << m.builtin;
        RValue_Release(&r);
        EXPECT_STREQ(Error_LastRuntimeMessage(), m.message) << m.builtin;
        EXPECT_EQ(Error_RuntimeMessageCount(), 1) << m.builtin;
    }
    // Reading a real without a current INI just gives the default, both from script and through
    // the C++ function, so it is not in the table above.
    EXPECT_EQ(Real("ini_read_real", {Str("s"), Str("k"), vt::Real(4)}), 4.0);
    EXPECT_EQ(Ini_ReadReal("s", "k", 6), 6.0);
}

} // namespace

}  // namespace IniFile_test

// zip_unzip over archives written here with libzip.
#include <zip.h>

#include <cstring>

#include "IO/FileAreaFixture.h"
#include "Run/Zip_Extract.h"

namespace Zip_Extract_test {

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    std::string data;  // a name ending in "/" makes a folder entry
};

// A failed ASSERT leaves only this function; the calling test goes on and fails at its own checks.
void WriteZip(const fs::path& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip keeps a pointer to these bytes and reads them in zip_close, so the entries have
        // to live until then. The 0 tells it not to free them.
        zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

class ZipTest : public fa::FileAreaTest {};

} // namespace

TEST_F(ZipTest, UnpacksEntriesIntoSubFoldersAndCountsFolderEntriesWithoutWritingThem)
{
    WriteZip(save / "pack.zip", {{"a.txt", "alpha"}, {"sub/", ""}, {"sub/deeper/b.txt", "beta"}, {"empty.txt", ""}});
    // All four entries count, the folder and the empty file among them. out/sub exists because
    // b.txt needs it as a parent.
    EXPECT_EQ(Real("zip_unzip", {vt::Str("pack.zip"), vt::Str("out")}), 4.0);
    EXPECT_EQ(fa::ReadAll(save / "out" / "a.txt"), "alpha");
    EXPECT_EQ(fa::ReadAll(save / "out" / "sub" / "deeper" / "b.txt"), "beta");
    EXPECT_TRUE(fs::is_directory(save / "out" / "sub"));
    // An entry of size 0 writes nothing.
    EXPECT_FALSE(fs::exists(save / "out" / "empty.txt"));
}

TEST_F(ZipTest, ArchiveInTheBundleIsReadWhenTheSaveAreaLacksIt)
{
    WriteZip(game / "bundled.zip", {{"c.txt", "gamma"}});
    // The archive comes from the game folder, but the relative target still lands in the save
    // area.
    EXPECT_EQ(Real("zip_unzip", {vt::Str("bundled.zip"), vt::Str("out")}), 1.0);
    EXPECT_EQ(fa::ReadAll(save / "out" / "c.txt"), "gamma");
}

TEST_F(ZipTest, EntriesNeverLeaveTheTargetFolder)
{
    WriteZip(save / "evil.zip", {{"../../x", "one"}, {"/abs.txt", "two"}, {"a/../../../y", "three"}, {"../", ""}});
    // Entries are renamed, not skipped: "a/../../../y" loses its ".." parts and becomes a/y. "../"
    // has no name left, yet it is still counted.
    EXPECT_EQ(Real("zip_unzip", {vt::Str("evil.zip"), vt::Str("out")}), 4.0);
    EXPECT_EQ(fa::ReadAll(save / "out" / "x"), "one");
    EXPECT_EQ(fa::ReadAll(save / "out" / "abs.txt"), "two");
    EXPECT_EQ(fa::ReadAll(save / "out" / "a" / "y"), "three");
    EXPECT_FALSE(fs::exists(root / "x"));
    EXPECT_FALSE(fs::exists(save / "x"));
    EXPECT_FALSE(fs::exists(root / "y"));
    EXPECT_NE(console.text.find("UNZIP: entry ../../x is unpacked as x\n"), std::string::npos) << console.text;
}

TEST_F(ZipTest, SafeEntryNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.txt", "a/b.txt"}, {"../../x", "x"}, {"/etc/passwd", "etc/passwd"}, {"./a//b", "a/b"},
        {"a/../b", "a/b"},      {"..", ""},       {"...", "..."},                {"", ""},
    };
    // A ".." part is dropped without cancelling the folder before it, so "a/../b" gives "a/b" and
    // not "b". Three dots are an ordinary name and stay.
    for (const auto& [in, out] : cases) EXPECT_EQ(Zip_SafeEntryName(in), out) << in;
}

TEST_F(ZipTest, ArchivesThatDoNotOpenGiveZero)
{
    fa::WriteAll(save / "broken.zip", "PK\x03\x04 not really");
    EXPECT_EQ(Real("zip_unzip", {vt::Str("broken.zip"), vt::Str("out")}), 0.0);
    EXPECT_NE(console.text.find("Unable to open "), std::string::npos);
    EXPECT_NE(console.text.find("broken.zip for decompression\n"), std::string::npos);
    EXPECT_EQ(Real("zip_unzip", {vt::Str("missing.zip"), vt::Str("out")}), 0.0);
    // Neither failed call may leave a target folder behind.
    EXPECT_FALSE(fs::exists(save / "out"));
}

TEST_F(ZipTest, NamesGoIntoTheirSlots)
{
    WriteZip(save / "n.zip", {{"a.txt", "1"}, {"bb.txt", "2"}, {"c.txt", "3"}});
    char names[2 * 8];
    // The filler makes a missing terminator visible, as the string read from a slot would then run
    // on past its 7 characters.
    std::memset(names, '#', sizeof names);
    // There are 2 slots of 8 bytes for 3 entries. All three are unpacked and counted, but the
    // third name is not stored, since it would fall outside the 16 bytes. Each stored name is the
    // full target path, cut to 7 characters plus a zero.
    EXPECT_EQ(Zip_ExtractAll((save / "n.zip").string(), (save / "o").string(), 2, 8, names), 3);
    const std::string first = (save / "o" / "a.txt").string().substr(0, 7);
    EXPECT_EQ(std::string(names), first);
    EXPECT_EQ(std::string(names + 8), (save / "o" / "bb.txt").string().substr(0, 7));
}

// Entries whose names differ only in case are different files here: each
// one is unpacked with its own bytes (a look-up by name ignoring case would
// write the first one's bytes under both names).
TEST_F(ZipTest, NamesThatDifferOnlyInCaseKeepTheirOwnBytes)
{
    WriteZip(save / "cases.zip", {{"Data.TXT", "upper"}, {"data.txt", "lower"}, {"SUB/Name.bin", "x"}});
    EXPECT_EQ(Real("zip_unzip", {vt::Str("cases.zip"), vt::Str("out")}), 3.0);
    // Needs a disk that tells letter case apart; otherwise both names would be one file.
    EXPECT_EQ(fa::ReadAll(save / "out" / "Data.TXT"), "upper");
    EXPECT_EQ(fa::ReadAll(save / "out" / "data.txt"), "lower");
    EXPECT_EQ(fa::ReadAll(save / "out" / "SUB" / "Name.bin"), "x");
}

}  // namespace Zip_Extract_test

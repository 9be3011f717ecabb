// The high-score table: ordering, its file layout and reading files that
// are cut short or lie about their length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "IO/HighScore.h"

namespace HighScore_test {

namespace {

// Each test gets a directory named after itself, so tests running at the same time do not
// overwrite each other's files. Call this only inside a test body: elsewhere gtest has no current
// test info.
std::string TempFile(const char* name)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / (std::string("highscore_test") + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed when this statement ends, before a
    // caller opens the file for reading.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string U32(uint32_t v)
{
    std::string out;
    // Lowest byte first, whatever the host's own order: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    return out;
}

TEST(HighScoreTable, AddKeepsOlderEqualScoresFirstAndZeroChangesNothing)
{
    HighScore_Clear();
    HighScore_Add("zero", 0);
    EXPECT_FALSE(HighScore_Changed());
    EXPECT_EQ(HighScore_GetName(1), "<nobody>");
    HighScore_Add("first", 50);
    HighScore_Add("best", 70);
    HighScore_Add("second", 50);
    EXPECT_TRUE(HighScore_Changed());
    EXPECT_EQ(HighScore_GetScore(1), 70);
    EXPECT_EQ(HighScore_GetName(2), "first");
    EXPECT_EQ(HighScore_GetName(3), "second");
    EXPECT_EQ(HighScore_GetScore(4), 0);
    // Outside the table: 0 and an empty name.
    for (int position : {0, 11, -1}) {
        EXPECT_EQ(HighScore_GetScore(position), 0);
        EXPECT_EQ(HighScore_GetName(position), "");
    }
}

TEST(HighScoreTable, TenthEntryDropsOutAndLowScoresDoNotEnterAFullTable)
{
    HighScore_Clear();
    // Scores 10 to 100 fill the table. 5 is below the tenth and is turned away; 1000 goes in first
    // and pushes out the 10, so 20 becomes tenth.
    for (int i = 1; i <= 10; ++i) HighScore_Add(std::to_string(i).c_str(), i * 10);
    HighScore_Add("low", 5);
    EXPECT_EQ(HighScore_GetScore(10), 10);
    HighScore_Add("top", 1000);
    EXPECT_EQ(HighScore_GetName(1), "top");
    EXPECT_EQ(HighScore_GetScore(10), 20);
}

TEST(HighScoreFile, NamesArePaddedWithF0AndTheLengthIsRecorded)
{
    // The size check below needs Reset, which leaves entries nameless; after Clear the unused
    // entries would be named "<nobody>" and lengthen the image.
    HighScore_Reset();
    HighScore_Add("abcde", 7);
    const std::string image = HighScore_Encode();
    EXPECT_EQ(image.substr(0, 4), "HISC");
    EXPECT_EQ(image.substr(4, 4), U32(uint32_t(image.size())));
    // Names are filled up to a multiple of four bytes, but the stored length stays 5: 4 + 8 + 4
    // makes a 16-byte entry.
    EXPECT_EQ(image.substr(8, 4 + 5 + 3 + 4), U32(5) + "abcde" + "\xF0\xF0\xF0" + U32(7));
    // The nine entries without names are two zero words each.
    EXPECT_EQ(image.size(), 8 + 16 + 9 * 8u);

    const std::string path = TempFile("roundtrip.dat");
    HighScore_WriteFile(path);
    EXPECT_FALSE(HighScore_Changed());
    // With "<nobody>" everywhere first, the values below must come from the file, and entry 2
    // shows that reading a nameless entry removes the old name.
    HighScore_Clear();
    HighScore_ReadFile(path);
    EXPECT_EQ(HighScore_GetName(1), "abcde");
    EXPECT_EQ(HighScore_GetScore(1), 7);
    EXPECT_FALSE(HighScore_HasName(2));
}

TEST(HighScoreFile, DamagedFilesNeverReadPastTheirEnd)
{
    HighScore_Clear();
    HighScore_Add("kept", 9);
    const std::string good = HighScore_Encode();
    struct Case {
        const char* what;
        std::string bytes;
        bool tableKept;  // else reading began and stopped
    } cases[] = {
        {"recorded length beyond the file", good.substr(0, 4) + U32(uint32_t(good.size() + 1)) + good.substr(8), true},
        {"wrong tag", "HISX" + good.substr(4), true},
        {"shorter than the header", "HIS", true},
        {"a name running past the end", "HISC" + U32(16) + U32(200) + "abcd", false},
        {"a name longer than 256 bytes", "HISC" + U32(12) + U32(300), false},
        {"a score cut off", "HISC" + U32(14) + U32(1) + "x\xF0\xF0" + "\x01\x02", false},
    };
    for (const Case& c : cases) {
        HighScore_Clear();
        HighScore_Add("kept", 9);
        const std::string path = TempFile("damaged.dat");
        WriteBytes(path, c.bytes);
        HighScore_ReadFile(path);
        // Add turned the flag on, so reading turns it off even for a rejected file. Where reading
        // began, entry 1 has lost its name but still has its 9.
        EXPECT_FALSE(HighScore_Changed()) << c.what;
        EXPECT_EQ(HighScore_GetScore(1), 9) << c.what;
        EXPECT_EQ(HighScore_HasName(1), c.tableKept) << c.what;
        EXPECT_EQ(HighScore_GetName(2), "<nobody>") << c.what;  // later entries keep theirs
    }
}

} // namespace

}  // namespace HighScore_test

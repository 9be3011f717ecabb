#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "IO/IniFile.h"

TEST(IniFile, SectionsKeysAndMalformedLines)
{
    IniFile ini;
    const std::string text =
        "\xEF\xBB\xBFtop=1\n[A]\n  key  =  spaced value  \nnoequals\n=novalue\n# c\n[B\nk=2\n"
        "[B]\nk=3\nk=4\nempty=\n";
    ini.Parse(text.data(), text.size());
    EXPECT_STREQ(ini.FindKey("", "top"), "1");
    EXPECT_STREQ(ini.FindKey("A", "key"), "spaced value");
    EXPECT_EQ(ini.FindKey("A", "noequals"), nullptr);
    EXPECT_STREQ(ini.FindKey("A", "k"), "2");  // an unclosed header changes nothing
    EXPECT_STREQ(ini.FindKey("B", "k"), "3");  // the first entry wins
    EXPECT_STREQ(ini.FindKey("B", "empty"), "");
    EXPECT_EQ(ini.FindKey("b", "k"), nullptr);
    EXPECT_EQ(ini.FindKey(nullptr, "k"), nullptr);
}

TEST(IniFile, ReadsAFileAndToleratesAMissingOne)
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
    EXPECT_EQ(missing.FindKey("Windows", "SleepMargin"), nullptr);
}

TEST(IniFile, BinaryDataDoesNotCrash)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk.push_back(char((i * 131) & 0xFF));
    IniFile ini;
    ini.Parse(junk.data(), junk.size());
    ini.Parse(nullptr, 10);
    EXPECT_EQ(ini.FindKey("Windows", "SleepMargin"), nullptr);
}

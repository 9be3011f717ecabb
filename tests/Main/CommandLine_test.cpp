/*
 * Checks how a command line is cut into words, how the words set switches, and how the sections of
 * an options file combine with them. The results land in state shared by the whole process: the
 * switches, the game file path and the sleep margin. Order matters, since the options file is read
 * after the command line and gives way to settings already made there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IO/IniFile.h"
#include "Main/CommandLine.h"
#include "Option/Runner_State.h"
#include "Platform/Timer.h"
#include "Run/Options.h"

namespace CommandLine_test {

namespace {

// Resets the shared state on both sides of each test, so none inherits or leaves a setting. The
// margin of 10 differs from the 4, 8 and 0 expected later, so those values can only come from a
// real change.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Switches_Get() = CommandLineSwitches{};
        Runner_SetGameFilePath("");
        Timer_SetSleepMargin(10);
    }
    void TearDown() override
    {
        Switches_Get() = CommandLineSwitches{};
        Runner_SetGameFilePath("");
        Timer_SetSleepMargin(10);
    }
};

std::vector<std::string> Words()
{
    std::vector<std::string> out;
    for (int i = 0; i < CommandLine_GetWordCount(); ++i) out.emplace_back(CommandLine_GetWord(i));
    return out;
}

} // namespace

TEST_F(CommandLineTest, TokeniserGroupsQuotesAndSkipsBlanks)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes group characters without ending a word, so ab"c d"ef is the single word "abc def",
    // and a bare pair of quotes still counts as an empty word.
    const Case cases[] = {
        {"prog -game \"/my games/data.win\"", {"prog", "-game", "/my games/data.win"}},
        {"  a\tb\r\nc", {"a", "b", "c"}},
        {"ab\"c d\"ef", {"abc def"}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases) {
        CommandLine_ParseText(c.text);
        EXPECT_EQ(Words(), c.words) << c.text;
    }
    // The returned position is the one just behind the word: "one" ends at 3. Starting at the end
    // of the text, 7, gives an empty word and the same position back.
    size_t pos = CommandLine_NextToken(0, "one two");
    EXPECT_STREQ(CommandLine_Word(), "one");
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(CommandLine_NextToken(7, "one two"), 7u);
    EXPECT_STREQ(CommandLine_Word(), "");
}

TEST_F(CommandLineTest, LongWordIsCutAtTheBuffer)
{
    std::string longWord(5000, 'x');
    CommandLine_Parse({"prog", longWord});
    ASSERT_EQ(CommandLine_GetWordCount(), 2);
    // The 5000 characters are cut to 4095, which with the closing zero makes 4096.
    EXPECT_EQ(std::string(CommandLine_GetWord(1)).size(), 4095u);
}

TEST_F(CommandLineTest, SwitchesAndTheirArguments)
{
    // The later -game wins, -profiledump takes both a file and a frame count, and an unknown
    // switch is passed over. The launch argument loses its scheme and slashes. Arguments count as
    // words too, which gives 18.
    CommandLine_Parse({"prog", "-game", "first.win", "-game", "second.win", "-noaudio", "-headless",
                       "-output", "out.txt", "-debugoutput", "dbg.txt", "-profiledump", "p.txt", "12",
                       "brplayer://abc/", "-manualvsync", "-unknown", "-exit"});
    EXPECT_EQ(Runner_GameFilePath(), "second.win");
    EXPECT_TRUE(Switches_Get().noAudio);
    EXPECT_TRUE(Switches_Get().headless);
    EXPECT_EQ(Switches_Get().outputFile, "out.txt");
    EXPECT_EQ(Switches_Get().debugOutputFile, "dbg.txt");
    EXPECT_EQ(Switches_Get().profileDumpFile, "p.txt");
    EXPECT_EQ(Switches_Get().profileFrames, 12);
    EXPECT_EQ(Switches_Get().launchArgument, "abc");
    EXPECT_TRUE(Switches_Get().manualVsync);
    EXPECT_EQ(Switches_Get().exitGame, "");  // a switch at the end takes an empty argument
    EXPECT_EQ(CommandLine_GetWordCount(), 18);

    CommandLine_Parse({"prog", "brplayer:xyz"});
    EXPECT_EQ(Switches_Get().launchArgument, "xyz");
    EXPECT_FALSE(Switches_Get().noAudio);             // reset by every parse
    EXPECT_EQ(Switches_Get().outputFile, "out.txt");  // texts are kept
}

TEST_F(CommandLineTest, DebugOnlyWithoutAGameFile)
{
    // The fixture has emptied the game file path, so -debug works here. Once a path is set the
    // same switch leaves the overlay at 0, while -audiodebug still takes effect.
    CommandLine_Parse({"prog", "-debug"});
    EXPECT_EQ(Switches_Get().debugOverlay, 2);
    Runner_SetGameFilePath("/dir/data.win");
    CommandLine_Parse({"prog", "-debug"});
    EXPECT_EQ(Switches_Get().debugOverlay, 0);
    CommandLine_Parse({"prog", "-audiodebug"});
    EXPECT_EQ(Switches_Get().debugOverlay, 0x10);
}

TEST_F(CommandLineTest, MoreThanAHundredWordsAreAppliedButListedToAHundred)
{
    std::vector<std::string> args{"prog"};
    // With "prog" in front and -noaudio behind, there are 152 words. Only the first 100 can be
    // asked for, so index 99 is "w98", but -noaudio at index 151 is still obeyed.
    for (int i = 0; i < 150; ++i) args.push_back(std::string(1, 'w').append(std::to_string(i)));
    args.push_back("-noaudio");
    CommandLine_Parse(args);
    EXPECT_EQ(CommandLine_GetWordCount(), 100);
    EXPECT_TRUE(Switches_Get().noAudio);
    EXPECT_STREQ(CommandLine_GetWord(99), "w98");
    EXPECT_EQ(CommandLine_GetWord(100), nullptr);
}

TEST_F(CommandLineTest, SleepMarginOfTheCommandLineBeatsTheOptionsFile)
{
    IniFile ini;
    const std::string text = "[Windows]\nSleepMargin=8\n";
    ini.Parse(text.data(), text.size());

    CommandLine_Parse({"prog", "-sleepmargin", "4"});
    Options_ReadWindowsSection(&ini);
    EXPECT_EQ(Timer_GetSleepMargin(), 4);

    // Clears the switches so the earlier -sleepmargin no longer counts and the file's 8 gets
    // through.
    Switches_Get() = CommandLineSwitches{};
    CommandLine_Parse({"prog"});
    Options_ReadWindowsSection(&ini);
    EXPECT_EQ(Timer_GetSleepMargin(), 8);

    // A negative margin is raised to 0.
    const std::string negative = "[Windows]\nSleepMargin=-3\n";
    ini.Parse(negative.data(), negative.size());
    Options_ReadWindowsSection(&ini);
    EXPECT_EQ(Timer_GetSleepMargin(), 0);
}

TEST_F(CommandLineTest, OptionsFileSections)
{
    IniFile ini;
    // Mixes a comment line, blanks around the equals sign and both kinds of line ending, all of
    // which the parser has to accept.
    const std::string text =
        "; comment\n[DEFAULT]\nDebug = 1\nTrace=0\n[Windows]\r\nVertexBufferMethod=2\r\n"
        "AlternateSyncMethod=1\n";
    ini.Parse(text.data(), text.size());
    // Set beforehand, so that the false below proves Trace=0 in the file switches it off.
    Switches_Get().trace = true;
    Options_ReadDefaultSection(&ini);
    EXPECT_EQ(Switches_Get().debugOverlay, 2);
    EXPECT_FALSE(Switches_Get().trace);

    Options_ReadWindowsSection(&ini);
    EXPECT_FALSE(Switches_Get().singleVertexBuffer);
    EXPECT_TRUE(Switches_Get().noVertexBuffer);
    EXPECT_TRUE(Switches_Get().manualVsync);

    // "-multivb" wins over the options file.
    Switches_Get() = CommandLineSwitches{};
    CommandLine_Parse({"prog", "-multivb"});
    Options_ReadWindowsSection(&ini);
    EXPECT_FALSE(Switches_Get().singleVertexBuffer);
    EXPECT_FALSE(Switches_Get().noVertexBuffer);
}

}  // namespace CommandLine_test

// The set-up room as a player meets it: the first run's files, a damaged
// settings file, the display-dependent size table, and the logos leading to
// the main menu.
#include <cmath>
#include <filesystem>
#include <string>

#include "Code/ValueArray.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "kit/Kit.h"

namespace Setup_test {

namespace {

using vg::CVarnholtGame;

// Fixture for starting the game with chosen save files, display size or system language and
// comparing the globals and ini files that result. Tests that need several starts call TearDown
// and SetUp between them.
class VarnholtSetup : public CVarnholtGame {
protected:
    // Reads one cell of a global two-dimensional array. A missing global is recorded as a failure
    // and read as 0, so the test goes on instead of dereferencing null.
    double Cell(const std::string& global, int row, int column)
    {
        RValue* table = GlobalSlot(global);
        EXPECT_TRUE(table);
        return table ? kit::Num(kit::ElementOf(*table, kit::Index2(row, column)).v) : 0;
    }
};

TEST_F(VarnholtSetup, FirstRunWritesTheStartValuesAndReadsThemBack)
{
    Start();
    const auto settings = vg::IniSection(save / "settings.ini", "settings");
    // The whole map is compared, so an extra key fails as much as a missing one. The values are
    // compared as text, six decimals included.
    const std::map<std::string, std::string> expected = {
        {"language", "0.000000"},   {"volume", "1.000000"},     {"voice", "1.000000"},
        {"notifications", "1.000000"}, {"fullscreen", "1.000000"}, {"resolution", "3.000000"},
        {"survival", "0.000000"},   {"best", "0.000000"}};
    EXPECT_EQ(settings, expected);
    const auto achievements = vg::IniSection(save / "achievments.ini", "achievments");
    // Stops here when the count is off, because at() below throws on a key that is absent.
    ASSERT_EQ(achievements.size(), 17u) << "keys 0 to 16";
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(achievements.at(std::to_string(k)), "0.000000") << k;
    // On Linux the platform is neither a console nor a pad-only system.
    EXPECT_EQ(GlobalReal("controler"), 0);
    EXPECT_EQ(GlobalReal("console"), 0);
    EXPECT_EQ(GlobalReal("difficulty"), 2);
    EXPECT_EQ(std::fmod(GlobalReal("scrn_num"), 100), 0) << "the date followed by two zeros";
}

TEST_F(VarnholtSetup, EarnedAchievementsIncludingTheLastAreReadBackAndQueued)
{
    vg::GameOptions o;
    // Only keys 3 and 16 are in the file. Flag 4, checked below, shows that a key left out reads
    // as 0.
    o.saveFiles["achievments.ini"] = "[achievments]\n3=\"1.000000\"\n16=\"1.000000\"\n";
    Start(o);
    RValue* flags = GlobalSlot("achievment");
    ASSERT_TRUE(flags);
    EXPECT_EQ(kit::Num(kit::ElementOf(*flags, 3).v), 1);
    EXPECT_EQ(kit::Num(kit::ElementOf(*flags, 16).v), 1) << "achievement 16 survives a restart";
    EXPECT_EQ(kit::Num(kit::ElementOf(*flags, 4).v), 0);
}

// Each damaged file reaches the menu; the keys it damages keep their start
// values, the others are read.
TEST_F(VarnholtSetup, DamagedSettingsFilesReachTheMenuWithStartValues)
{
    // The junk goes between the section header and language=1, so that value is found only if
    // reading gets past all 100,000 lines.
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "junk" + std::to_string(i) + "=x\n";
    struct Case {
        const char* what;
        std::string file;
        // Expected values after loading. A negative language or volume means that the exact value
        // is not checked; resolution is compared in every case.
        double language, volume, resolution;
    } cases[] = {
        {"empty", "", 0, 1, 3},
        {"binary", std::string("\x00\xff\xfe[set\x01tings]\x00=\x80", 14), 0, 1, 3},
        {"language 99", "[settings]\nlanguage=99\nvolume=0.5\n", 0, 0.5, 3},
        {"language -1", "[settings]\nlanguage=-1\n", 0, 1, 3},
        {"language 2.5", "[settings]\nlanguage=2.5\nresolution=1\n", 0, 1, 1},
        {"resolution 9", "[settings]\nresolution=9\nlanguage=4\n", 4, 1, 3},
        {"volume nan", "[settings]\nvolume=nan\n", 0, 1, 3},
        {"volume inf", "[settings]\nvolume=inf\n", 0, 1, 3},
        {"100,000 lines", "[settings]\n" + lines + "language=1\n", 1, 1, 3},
        {"repeated keys", "[settings]\nlanguage=2\nlanguage=3\nvolume=0.2\nvolume=0.3\n", -1, -1, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The framework has already called SetUp for the test and will call TearDown after it.
        // Closing first and then reopening keeps the calls paired and gives each case its own
        // game.
        TearDown();
        SetUp();
        vg::GameOptions o;
        o.saveFiles["settings.ini"] = k.file;
        // Every language whole: a value is refused for its range alone.
        o.prepareGameFolder = [](const std::filesystem::path& game) {
            vg::CopyEnglishTablesAs(game, {"pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"});
        };
        Start(o);
        // An ASSERT leaves the whole test, so the cases after a failing one do not run.
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        Frames(2);
        EXPECT_EQ(Room(), 1);
        // With repeated keys either language=2 or language=3 may win, so that case relies on the
        // range check below.
        if (k.language >= 0) {
            EXPECT_EQ(GlobalReal("language"), k.language);
        }
        if (k.volume >= 0) {
            EXPECT_NEAR(GlobalReal("volume"), k.volume, 1e-9);
        }
        EXPECT_EQ(GlobalReal("resolution"), k.resolution);
        const double language = GlobalReal("language");
        // Holds for every case: the language must be a whole number from 0 to 12, whatever the
        // file said.
        EXPECT_TRUE(language >= 0 && language <= 12 && language == std::floor(language));
    }
}

TEST_F(VarnholtSetup, SizeTableEndsAtTheFirstPresetAsWideAsTheDisplay)
{
    struct Case {
        int width, height;
        int windowNumber;
        // The row's height is its width at 16:9, while the label carries the display's own height.
        // For 1366 x 768 the row holds 1366 * 9 / 16 = 768.375 and the label 768.
        double rowWidth, rowHeight, labelHeight;
    } cases[] = {
        {1920, 1080, 3, 1920, 1080, 1080},
        {1366, 768, 2, 1366, 768.375, 768},
        {1280, 1024, 1, 1280, 720, 1024},
        {8000, 4500, 7, 8000, 4500, 4500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        TearDown();
        SetUp();
        vg::GameOptions o;
        o.displayWidth = k.width;
        o.displayHeight = k.height;
        Start(o);
        // The game's own number picks the row that is read, so a wrong number tends to show up in
        // the cell checks as well.
        const int n = int(GlobalReal("windowNumber"));
        EXPECT_EQ(n, k.windowNumber);
        EXPECT_EQ(Cell("window", n, 0), k.rowWidth);
        EXPECT_EQ(Cell("window", n, 1), k.rowHeight);
        EXPECT_EQ(Cell("windowName", n, 1), k.labelHeight);
        EXPECT_EQ(GlobalReal("resolution"), 3) << "the stored row is applied whatever the display";
    }
}

TEST_F(VarnholtSetup, PolishSystemChoosesPolishOnTheFirstRunOnly)
{
    // Not while the game lacks Polish tables.
    {
        vg::GameOptions o;
        o.systemLanguage = "pl";
        o.prepareGameFolder = [](const std::filesystem::path& game) {
            // One missing table out of the Polish set is enough to keep the language at 0.
            std::filesystem::remove(game / "Texts" / "Help" / "help_pl.csv");
        };
        Start(o);
        EXPECT_EQ(GlobalReal("language"), 0);
        // The second start must be a first run again, so the fixture is rebuilt before it.
        TearDown();
        SetUp();
    }
    vg::GameOptions o;
    o.systemLanguage = "pl";
    o.prepareGameFolder = [](const std::filesystem::path& game) { vg::CopyEnglishTablesAs(game, {"pl"}); };
    Start(o);
    EXPECT_EQ(GlobalReal("language"), 1);
    // The choice must also reach the settings file, not just the global.
    EXPECT_EQ(vg::IniSection(save / "settings.ini", "settings").at("language"), "1.000000");
}

TEST_F(VarnholtSetup, LogosPlayTheGlitchOnceAndGoToTheMenuOnce)
{
    Start();
    // previous keeps the starting room through the wait below, so the arrival in the menu is
    // counted by the first pass of the later loop.
    int frames = 0, menuEntries = 0, previous = Room();
    // The limit of 1000 frames ends the wait if the menu never comes.
    while (frames < 1000 && Room() != 1) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Room(), 1) << Log();
    // 140 + 140 + 140 + 120 frames of fading, give or take the rounding.
    EXPECT_GT(frames, 500);
    EXPECT_LT(frames, 600);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        menuEntries += Room() != previous;
        previous = Room();
    }
    // The arrival itself uses up the one change allowed; leaving the menu or entering it again
    // within the 30 frames would exceed it.
    EXPECT_LE(menuEntries, 1);
    int glitches = 0;
    for (int s : SoundsStarted()) glitches += s == varnholt::snd_glitch_logo;
    EXPECT_EQ(glitches, 1);
}

} // namespace

}  // namespace Setup_test
